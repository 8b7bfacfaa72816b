/*
 * Turns a JSON document into scene objects with one Build per document and one more per nested
 * template. Object walks the entries depth first, making staged objects and reading properties,
 * components and children, while references are only queued. Once every object exists, Resolve
 * connects the references, and Finish then activates the roots. The current node and its place are
 * shared state: the Read overloads take their value from node_ and report faults at place_, so
 * both must be set before a read.
 */
#include "engine/SceneLoader.h"

#include <cxxabi.h>

#include <functional>
#include <limits>
#include <memory>
#include <string_view>

#include "engine/ContentError.h"
#include "platform/FieldReader.h"
#include "platform/Material.h"

namespace chicane {
namespace {

using nlohmann::json;

// Gives a type name fit for messages, such as "Camera" for chicane::Camera, and falls back to the
// raw name if demangling fails. The demangler allocates its result with malloc, hence the
// std::free deleter.
std::string Demangle(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string s = status == 0 && name ? name.get() : type.name();
  if (s.starts_with("chicane::")) s.erase(0, 9);
  return s;
}

// Where a value sits, for messages: "file: object 'A/B': Type.field[2]".
struct Place {
  std::string file;
  std::string object;
  std::string field;  // "Type.field" plus list indexes and members

  // Empty parts are left out, so a fault in the document as a whole names just the file.
  [[nodiscard]] std::string Describe() const {
    std::string s = file;
    if (!object.empty()) s += ": object '" + object + "'";
    if (!field.empty()) s += ": field '" + field + "'";
    return s;
  }
  [[noreturn]] void Fail(const std::string& problem) const { throw ContentError(Describe() + ": " + problem); }
};

// A reference waiting for its target. It keeps its own copy of the place, since the reader has
// moved on by the time a fault can be reported. `assign` returns false when the target lacks the
// expected type.
struct PendingReference {
  Place place;
  std::string path;
  const std::type_info* expected;
  std::function<bool(GameObject&)> assign;
};

}  // namespace

// One document being built: its objects, their references, and the reader of its fields.
class SceneLoader::Build final : public FieldReader {
 public:
  Build(SceneLoader& loader, const ContentLibrary::Document& doc)
      : loader_(loader), doc_(doc) {}

  ~Build() override {
    // A failed build must not leave staged objects in the scene.
    if (!done_) {
      for (GameObject* o : made_) loader_.scene_.Destroy(*o);
      loader_.scene_.RemoveDestroyed();
    }
  }

  // Roots get no parent and an empty path, which is how Object knows to list them in roots_.
  std::vector<GameObject*> Scene() {
    const json& objects = Member(doc_.root, "objects", "the scene's object list");
    if (!objects.is_array()) Place{doc_.file, "", ""}.Fail("'objects' must be a list");
    for (const json& node : objects) Object(node, nullptr, "");
    Finish();
    return roots_;
  }

  GameObject& Template(Vector3 position, Quaternion rotation, const BeforeWake& beforeWake) {
    GameObject& root = Object(Member(doc_.root, "object", "the template's object"), nullptr, "");
    // Set after the object is built, so the caller's pose replaces any position and rotation in
    // the document. The root has no parent, so its local pose is its world pose.
    root.transform().SetLocalPosition(position);
    root.transform().SetLocalRotation(rotation);
    Finish(beforeWake);
    return root;
  }

  // Resolves references and stages nested templates, without waking anything.
  GameObject& Nested(Transform* parent, const std::string& pathPrefix) {
    // Used for messages only; references inside the template are looked up without it.
    pathPrefix_ = pathPrefix;
    GameObject& root = Object(Member(doc_.root, "object", "the template's object"), parent, "");
    Resolve();
    // From here the outer build answers for the copy: it lists the root in its own made_ and wakes
    // it with the rest.
    done_ = true;
    return root;
  }

  // FieldReader
  void Read(bool& v) override { v = Expect(node_->is_boolean(), "expected true or false").get<bool>(); }
  // The range is checked on 64 bits before narrowing, so 2147483648 is refused. So is 3.0, which
  // JSON parsing keeps as a floating-point number.
  void Read(std::int32_t& v) override {
    const bool ok = node_->is_number_integer() &&
                    node_->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                    node_->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
    v = static_cast<std::int32_t>(Expect(ok, "expected a 32-bit integer").get<std::int64_t>());
  }
  void Read(float& v) override { v = Expect(node_->is_number(), "expected a number").get<float>(); }
  void Read(double& v) override { v = Expect(node_->is_number(), "expected a number").get<double>(); }
  void Read(std::string& v) override { v = Expect(node_->is_string(), "expected a text").get<std::string>(); }
  void Read(Vector2& v) override {
    const auto n = Numbers(2, 2, "expected [x, y]");
    v = {n[0], n[1]};
  }
  void Read(Vector3& v) override {
    const auto n = Numbers(3, 3, "expected [x, y, z]");
    v = {n[0], n[1], n[2]};
  }
  void Read(Quaternion& v) override {
    const auto n = Numbers(3, 3, "expected Euler angles [x, y, z] in degrees");
    v = Quaternion::Euler(n[0], n[1], n[2]);
  }
  void Read(Color& v) override {
    const auto n = Numbers(3, 4, "expected a colour [r, g, b] or [r, g, b, a]");
    // Three numbers give an opaque colour: [1, 0, 0] becomes 1, 0, 0 with alpha 1.
    v = {n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
  }
  void Read(Sprite& v) override {
    v.name = Expect(node_->is_string(), "expected a picture name").get<std::string>();
    // An empty name is accepted and means no lookup; any other must exist in the content.
    if (!v.name.empty() && !loader_.content_.HasSprite(v.name)) place_.Fail("no picture '" + v.name + "'");
  }
  void Read(Texture& v) override {
    v.name = Expect(node_->is_string(), "expected a texture name").get<std::string>();
  }
  void Read(TemplateRef& v) override {
    v.name = Expect(node_->is_string(), "expected a template name").get<std::string>();
    // An empty name passes here, so code that needs a template must check for it, as Object does.
    if (!v.name.empty() && !loader_.content_.Template(v.name)) place_.Fail("no template '" + v.name + "'");
  }
  // Members that are absent leave the material as it was, and the keys under "colors" and
  // "textures" are the property names.
  void Read(Material& m) override {
    Expect(node_->is_object(), "expected a material {\"name\", \"colors\", \"textures\"}");
    ReadMember("name", [&] { Read(m.name); });
    ForEachMember("colors", [&](const std::string& property) {
      Color c;
      Read(c);
      m.SetColor(property, c);
    });
    ForEachMember("textures", [&](const std::string& property) {
      Texture t;
      Read(t);
      m.SetTexture(property, t);
    });
  }
  void Read(Value& v) override {
    const json& n = *node_;
    if (n.is_null()) v = std::monostate{};
    else if (n.is_boolean()) v = n.get<bool>();
    else if (n.is_number_integer()) {
      std::int32_t i = 0;
      Read(i);
      v = i;
    } else if (n.is_number()) v = n.get<float>();
    else if (n.is_string()) v = n.get<std::string>();
    else place_.Fail("expected true, false, a number or a text");
  }
  void ReadReference(const std::type_info& expected, std::function<bool(GameObject&)> assign) override {
    // Null leaves the field at the value it already has, as `assign` is not called.
    if (node_->is_null()) return;
    const std::string path = Expect(node_->is_string(), "expected an object path or null").get<std::string>();
    // The target may come later in the document, so the path is only resolved once all objects
    // exist.
    pending_.push_back({place_, path, &expected, std::move(assign)});
  }
  std::size_t ReadList() override { return Expect(node_->is_array(), "expected a list").size(); }
  // The index must be below the size that ReadList returned for the same node.
  void ReadElement(std::size_t index, const std::function<void()>& read) override {
    Descend((*node_)[index], "[" + std::to_string(index) + "]", read);
  }
  void ReadMember(std::string_view name, const std::function<void()>& read) override {
    Expect(node_->is_object(), "expected an object");
    const auto it = node_->find(name);
    // An absent member is no fault: `read` is not run and the value keeps its default.
    if (it != node_->end()) Descend(*it, "." + std::string(name), read);
  }

 private:
  const json& Member(const json& node, const char* key, const char* what) const {
    if (!node.is_object() || !node.contains(key)) {
      Place{doc_.file, "", ""}.Fail(std::string("missing '") + key + "' (" + what + ")");
    }
    return node.at(key);
  }

  // Returns the current node so that a check and its conversion fit in one expression; the
  // conversion is reached only if the check held.
  const json& Expect(bool ok, const char* problem) const {
    if (!ok) place_.Fail(problem);
    return *node_;
  }

  // Both bounds are inclusive, and a single entry that is not a number fails the whole list.
  std::vector<float> Numbers(std::size_t min, std::size_t max, const char* problem) const {
    const json& n = *node_;
    if (!n.is_array() || n.size() < min || n.size() > max) place_.Fail(problem);
    std::vector<float> out;
    for (const json& e : n) {
      if (!e.is_number()) place_.Fail(problem);
      out.push_back(e.get<float>());
    }
    return out;
  }

  // Runs `read` with a child as the current node, then restores node and field so that siblings
  // start from the same place. At "Type.field", the suffix "[2]" gives "Type.field[2]" for the
  // duration of the call. A throw skips the restoring, which is harmless only because it ends the
  // build.
  void Descend(const json& child, const std::string& suffix, const std::function<void()>& read) {
    const json* savedNode = node_;
    const std::string savedField = place_.field;
    node_ = &child;
    place_.field += suffix;
    read();
    node_ = savedNode;
    place_.field = savedField;
  }

  // Calls `each` with a member's key while that member's value is the current node, so `each` can
  // call Read directly.
  template <typename Each>
  void ForEachMember(std::string_view name, Each each) {
    ReadMember(name, [&] {
      Expect(node_->is_object(), "expected an object of named values");
      for (auto it = node_->begin(); it != node_->end(); ++it) {
        Descend(it.value(), "." + it.key(), [&] { each(it.key()); });
      }
    });
  }

  // Builds one entry and, by recursion, its children. The order matters: the object or template
  // copy comes first, then the entry's own properties on top of it, then components and children.
  GameObject& Object(const json& node, Transform* parent, const std::string& parentPath) {
    Place here{doc_.file, parentPath, ""};
    if (!node.is_object()) here.Fail("an object entry must be a JSON object");
    static constexpr std::string_view kKeys[] = {"name", "tag", "layer", "active", "position", "rotation",
                                                 "scale", "template", "components", "children"};
    // Unknown keys are refused so that a misspelt one is reported instead of silently having no
    // effect.
    for (auto it = node.begin(); it != node.end(); ++it) {
      if (std::find(std::begin(kKeys), std::end(kKeys), it.key()) == std::end(kKeys)) {
        here.Fail("unknown key '" + it.key() + "'");
      }
    }
    const std::string name = node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>() : "";
    // The slash separates names in reference paths, so a name containing one could not be
    // addressed.
    if (name.empty() || name.find('/') != std::string::npos) here.Fail("every object needs a 'name' without '/'");
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    place_ = {doc_.file, pathPrefix_ + path, ""};

    GameObject* object = nullptr;
    if (node.contains("template") && !node["template"].is_null()) {
      node_ = &node["template"];
      place_.field = "template";
      TemplateRef t;
      Read(t);
      const ContentLibrary::Document* inner = loader_.content_.Template(t.name);
      if (!inner) place_.Fail("the template name must not be empty");
      // A Build of its own keeps the template's references within the template, whatever the outer
      // document calls its objects.
      auto nested = std::make_unique<Build>(loader_, *inner);
      // With the entry "Grid/Slot" and template "Car0", a fault in the template's root "Car" is
      // reported at "Grid/Slot (from Car0)/Car".
      object = &nested->Nested(parent, pathPrefix_ + path + " (from " + t.name + ")/");
      // The entry's name replaces the template root's, so the outer document's references find the
      // copy by the name written there.
      object->name = name;
      // Clears the field "template", so later faults are not blamed on it.
      place_ = {doc_.file, pathPrefix_ + path, ""};
    } else {
      object = &loader_.scene_.CreateStagedObject(name, parent);
    }
    made_.push_back(object);
    // Goes by path, not parent: a nested template's root has a parent in the scene but is still
    // the root of its own document, which Lookup relies on.
    if (parentPath.empty()) roots_.push_back(object);

    // Only keys present in the entry are applied, so a template copy keeps its own values for the
    // rest.
    Property(node, "tag", [&] { Read(object->tag); });
    Property(node, "layer", [&] { Read(object->layer); });
    Property(node, "position", [&] {
      Vector3 position;
      Read(position);
      object->transform().SetLocalPosition(position);
    });
    Property(node, "rotation", [&] {
      Quaternion rotation;
      Read(rotation);
      object->transform().SetLocalRotation(rotation);
    });
    Property(node, "scale", [&] {
      Vector3 scale;
      Read(scale);
      object->transform().SetLocalScale(scale);
    });
    Property(node, "active", [&] {
      bool active = true;
      Read(active);
      object->SetActive(active);
    });

    if (node.contains("components")) {
      const json& list = node["components"];
      if (!list.is_array()) place_.Fail("'components' must be a list");
      // For a template copy these are added to the components it already has.
      for (const json& entry : list) Component(entry, *object);
    }
    if (node.contains("children")) {
      const json& list = node["children"];
      if (!list.is_array()) place_.Fail("'children' must be a list");
      for (const json& child : list) Object(child, &object->transform(), path);
    }
    return *object;
  }

  // Points the reader at one of the entry's own keys for the length of `set`; an absent key does
  // nothing.
  template <typename Set>
  void Property(const json& node, const char* key, Set set) {
    if (!node.contains(key)) return;
    node_ = &node[key];
    place_.field = key;
    set();
    place_.field.clear();
  }

  void Component(const json& entry, GameObject& object) {
    place_.field.clear();
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
      place_.Fail("a component entry needs a 'type'");
    }
    const std::string typeName = entry["type"].get<std::string>();
    const ComponentRegistry::Type* type = loader_.registry_.Find(typeName);
    if (!type) place_.Fail("unknown component '" + typeName + "'");
    // A field written beside "type" instead of under "fields" is caught here.
    for (auto it = entry.begin(); it != entry.end(); ++it) {
      if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields") {
        place_.Fail(typeName + ": unknown key '" + it.key() + "' (fields go under \"fields\")");
      }
    }
    // The type needs its namespace because this method, also called Component, hides it inside the
    // class.
    chicane::Component& c = object.AddComponent(type->make());
    if (entry.contains("enabled")) {
      node_ = &entry["enabled"];
      place_.field = typeName + ".enabled";
      bool enabled = true;
      Read(enabled);
      c.SetEnabled(enabled);
    }
    if (!entry.contains("fields")) return;
    const json& fields = entry["fields"];
    place_.field = typeName;
    if (!fields.is_object()) place_.Fail("'fields' must be an object");
    for (auto it = fields.begin(); it != fields.end(); ++it) {
      place_.field = typeName + "." + it.key();
      const FieldEntry* field = type->FindField(it.key());
      if (!field) place_.Fail("unknown field of " + typeName);
      node_ = &it.value();
      // The field's reader calls back into this object's Read methods, which use the node and
      // place set just above.
      field->read(c, *this);
    }
    place_.field.clear();
  }

  // Template paths start below the root, with "." for the root itself; scene paths start with a
  // root's name. "Track/Gate/Light" splits at index 5 into the root "Track" and the remaining path
  // "Gate/Light". If several roots share the name, the search goes on until one contains the rest.
  // Returns null when nothing matches.
  GameObject* Lookup(const std::string& path) const {
    if (isTemplate()) {
      GameObject* root = roots_.front();
      if (path == ".") return root;
      Transform* t = root->transform().Find(path);
      return t ? &t->gameObject() : nullptr;
    }
    const std::size_t slash = path.find('/');
    const std::string_view first = std::string_view(path).substr(0, slash);
    for (GameObject* root : roots_) {
      if (root->name != first) continue;
      if (slash == std::string::npos) return root;
      if (Transform* t = root->transform().Find(std::string_view(path).substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
  }

  [[nodiscard]] bool isTemplate() const { return doc_.root.contains("object"); }

  // Needs the whole object tree in place. The first reference that fails ends the build.
  void Resolve() {
    for (PendingReference& p : pending_) {
      GameObject* target = Lookup(p.path);
      if (!target) p.place.Fail("no object '" + p.path + "' in this file");
      if (!p.assign(*target)) p.place.Fail("object '" + p.path + "' has no " + Demangle(*p.expected));
    }
    pending_.clear();
  }

  void Finish(const BeforeWake& beforeWake = {}) {
    Resolve();
    // Set before anything wakes: from here on the destructor leaves the objects in the scene.
    done_ = true;
    // Only a template build passes a callback, and it has exactly one root; for a scene, even an
    // empty one, front() is not reached.
    if (beforeWake) beforeWake(*roots_.front());
    for (GameObject* root : roots_) loader_.scene_.Activate(*root);
  }

  SceneLoader& loader_;
  // Node pointers lead into this document, so it must outlive the build.
  const ContentLibrary::Document& doc_;
  std::vector<GameObject*> roots_;
  std::vector<GameObject*> made_;  // every object this document made, nested copies included
  std::vector<PendingReference> pending_;
  std::string pathPrefix_;
  const json* node_ = nullptr;
  Place place_;
  bool done_ = false;
};

std::vector<GameObject*> SceneLoader::LoadScene(const ContentLibrary::Document& doc) {
  // If building throws, the destructor of this local removes what was made before the error
  // reaches the caller.
  Build build(*this, doc);
  return build.Scene();
}

GameObject& SceneLoader::Instantiate(const ContentLibrary::Document& doc, Vector3 position, Quaternion rotation,
                                     const BeforeWake& beforeWake) {
  Build build(*this, doc);
  return build.Template(position, rotation, beforeWake);
}

}  // namespace chicane
