// Content files become objects with their fields and references set before anything wakes;
// a damaged file fails with a message naming the file, the object and the field.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/ContentError.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Renderer.h"
#include "platform/TextLabel.h"
#include "support/TestDevice.h"

namespace chicane::test {
namespace {

// A component with one field of each kind that content sets.
class Panel : public Component {
 public:
  int count = 0;
  float speed = 0;
  std::string title;
  Vector3 offset;
  Color tint;
  std::vector<TextLabel*> labels;
  GameObject* target = nullptr;
  Ref<Image> picture;
  TemplateRef car;
  Sprite icon;
  // Set by Awake itself, because a check made after loading could not tell whether the labels were
  // there before Awake ran or only later.
  bool awakeSawLabels = false;

  // Ties the names used under "fields" in the JSON to the members. The same names come back in
  // error messages as 'Panel.count', so renaming one here means changing the scenes and the
  // expected messages below.
  static void Fields(auto& f) {
    f.Field("count", &Panel::count);
    f.Field("speed", &Panel::speed);
    f.Field("title", &Panel::title);
    f.Field("offset", &Panel::offset);
    f.Field("tint", &Panel::tint);
    f.Field("labels", &Panel::labels);
    f.Field("target", &Panel::target);
    f.Field("picture", &Panel::picture);
    f.Field("car", &Panel::car);
    f.Field("icon", &Panel::icon);
  }
  // Looking at the second label's text, and not just its pointer, also proves that the fields of
  // other objects are set before this Awake. The null check comes first so that an unset label
  // gives false instead of a crash.
  void Awake() override { awakeSawLabels = labels.size() == 2 && labels[1] && labels[1]->text == "two"; }
};

// Prepares the content that the scenes below refer to but does not start the device: each test
// calls t.Start() itself, so it can add its own scene before or after that.
class Loading : public ::testing::Test {
 protected:
  TestDevice t;
  void SetUp() override {
    // Content finds the component by this name; a "type" that is not registered ends the load with
    // an "unknown component" error, as a row of the table below shows.
    t.registry.Register<Panel>("Panel");
    t.content.AddSprite("icon0");
    // The Panel sits on the child Plate, yet its target "." is expected to mean the root of the
    // copied template, not Plate. The scene test checks this on the object called Parked.
    t.content.AddTemplate("Car0", Doc("templates/Car0.json", R"({"object": {
        "name": "Car0", "components": [{"type": "Renderer", "fields": {
          "material": {"name": "body", "colors": {"_Color": [1, 0, 0]}}}}],
        "children": [{"name": "Plate", "components": [
          {"type": "Panel", "fields": {"target": "."}}]}]}})"));
  }
};

TEST_F(Loading, SetsEveryFieldAndReferenceBeforeAwake) {
  // One path can serve fields of different types: "Canvas/B" gives the TextLabel of B to labels
  // and its Image to picture, as the member's type decides which component is taken. The Image is
  // disabled, to show that a reference reaches it all the same.
  t.content.AddScene("S", Doc("scenes/S.json", R"({"objects": [
      {"name": "Canvas", "children": [
         {"name": "A", "components": [{"type": "TextLabel", "fields": {"text": "one"}}]},
         {"name": "B", "components": [{"type": "TextLabel", "fields": {"text": "two"}},
                                      {"type": "Image", "enabled": false}]}]},
      {"name": "Manager", "tag": "MAIN", "position": [1, 2, 3], "rotation": [0, 90, 0],
       "components": [{"type": "Panel", "fields": {
         "count": 4, "speed": 2.5, "title": "Go", "offset": [0, 1, 0], "tint": [0, 1, 0, 0.5],
         "labels": ["Canvas/A", "Canvas/B"], "target": "Canvas", "picture": "Canvas/B",
         "car": "Car0", "icon": "icon0"}}]},
      {"name": "Parked", "template": "Car0", "position": [5, 0, 0]}]})"));
  Device& d = t.Start();
  d.LoadSceneNow("S");

  GameObject* manager = d.scene().FindWithTag("MAIN");
  ASSERT_NE(manager, nullptr);
  const Panel& p = *manager->GetComponent<Panel>();
  EXPECT_TRUE(p.awakeSawLabels);
  EXPECT_EQ(p.count, 4);
  EXPECT_FLOAT_EQ(p.speed, 2.5f);
  EXPECT_EQ(p.title, "Go");
  EXPECT_EQ(p.tint, (Color{0, 1, 0, 0.5f}));
  EXPECT_EQ(p.target, d.scene().Find("Canvas"));
  ASSERT_TRUE(p.picture);
  EXPECT_FALSE(p.picture->enabled());
  EXPECT_EQ(p.car.name, "Car0");
  EXPECT_EQ(p.icon.name, "icon0");
  // A turn of 90 degrees about y takes forward to the right. The comparison allows a small
  // distance because the rotation is worked out in floating point.
  EXPECT_NEAR(Distance(manager->transform().forward(), Vector3::Right()), 0, 1e-5);

  // A template copied into a scene keeps its own references, relative to its root.
  GameObject* parked = d.scene().Find("Parked");
  ASSERT_NE(parked, nullptr);
  EXPECT_EQ(parked->GetComponentInChildren<Panel>()->target, parked);
  // The template gives _Color three numbers, without an alpha, and the result must still equal
  // Color::Red(). The tint above has four, the last being its alpha.
  EXPECT_EQ(parked->GetComponent<Renderer>()->material.color(), Color::Red());
}

TEST_F(Loading, InstantiatedTemplatesGetTheirOwnMaterialInstances) {
  Device& d = t.Start();
  GameObject* a = d.Instantiate("Car0", {0, 0, 0}, Quaternion::Identity());
  GameObject* b = d.Instantiate("Car0", {3, 0, 0}, Quaternion::Identity());
  ASSERT_TRUE(a && b);
  // Only the first car is painted black. If both copies shared one material, the second would turn
  // black with it and the next check would fail.
  a->GetComponent<Renderer>()->material.SetColor(Color::Black());
  EXPECT_EQ(b->GetComponent<Renderer>()->material.color(), Color::Red());
  EXPECT_EQ(b->transform().position(), (Vector3{3, 0, 0}));
  // At run time an unknown template gives a null pointer and a line in the log, not an exception.
  // A scene whose field names a missing template fails to load instead, as the table below shows.
  EXPECT_EQ(d.Instantiate("Nope", {}, {}), nullptr);
  EXPECT_TRUE(d.log().Contains("No template 'Nope'"));
}

// One row of the table. The text in what becomes the test's name and also picks the way through
// the test: "bad JSON" is compared literally, so rewording it in only one place would send that
// row down the scene path.
struct BrokenFile {
  const char* what;
  const char* json;
  const char* message;  // the exact start of the error
};

// Loading is already a gtest Test, so the parameter comes from WithParamInterface; TestWithParam
// would bring in a second Test base.
class BrokenScenes : public Loading, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenScenes, FailNamingFileObjectAndFieldAndLeaveNothingBehind) {
  const BrokenFile& c = GetParam();
  Device& d = t.Start();
  // Gives the old scene something to lose, so that the count of zero at the end proves it was
  // unloaded and not merely empty from the start.
  d.scene().CreateObject("survivor");
  // This row goes through a real folder: the error is expected from FromFolder, while the library
  // is being read and before any scene is loaded. Its message starts with the file's full path,
  // where the other rows have the short "scenes/S.json".
  if (std::string(c.what) == "bad JSON") {
    const std::string dir = ::testing::TempDir() + "/broken-content";
    std::filesystem::create_directories(dir + "/scenes");
    std::ofstream(dir + "/scenes/S.json") << c.json;
    try {
      (void)ContentLibrary::FromFolder(dir);
      FAIL() << "expected a ContentError";
    } catch (const ContentError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(dir + "/scenes/S.json: " + c.message, 0), 0u) << e.what();
    }
    return;
  }
  t.content.AddScene("S", Doc("scenes/S.json", c.json));
  try {
    d.LoadSceneNow("S");
    FAIL() << "expected a ContentError";
  } catch (const ContentError& e) {
    // Calling rfind with position 0 looks only at the start of the text, so the result is 0 just
    // when the message begins with the expected words. Further detail after them is allowed.
    EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
  }
  // The device survives the failed load with an empty scene: neither the survivor nor any object
  // built before the error was met may remain.
  ASSERT_EQ(d.scene().objects().size(), 0u) << "the old scene was unloaded, and the broken one must not stay";
}

// Each row breaks one thing and pins down how the place is named. Nested objects appear as a path,
// 'M/K', and list elements count from 0, so the 3 in ["M", 3] is labels[1]. An object without a
// name is reported under its parent. 4294967296 is 2 to the 32nd, which would turn into 0 if it
// were cut to 32 bits instead of being refused.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenScenes,
    ::testing::Values(
        BrokenFile{"bad JSON", R"({"objects": [)", "not valid JSON"},
        BrokenFile{"unknown component", R"({"objects": [{"name": "M", "components": [{"type": "Nope"}]}]})",
                   "scenes/S.json: object 'M': unknown component 'Nope'"},
        BrokenFile{"unknown field", R"({"objects": [{"name": "M", "children": [{"name": "K",
                   "components": [{"type": "Panel", "fields": {"cuont": 1}}]}]}]})",
                   "scenes/S.json: object 'M/K': field 'Panel.cuont': unknown field of Panel"},
        BrokenFile{"wrong value type", R"({"objects": [{"name": "M", "components": [
                   {"type": "Panel", "fields": {"count": "four"}}]}]})",
                   "scenes/S.json: object 'M': field 'Panel.count': expected a 32-bit integer"},
        BrokenFile{"integer out of range", R"({"objects": [{"name": "M", "components": [
                   {"type": "Panel", "fields": {"count": 4294967296}}]}]})",
                   "scenes/S.json: object 'M': field 'Panel.count': expected a 32-bit integer"},
        BrokenFile{"wrong list element", R"({"objects": [{"name": "M", "components": [
                   {"type": "Panel", "fields": {"labels": ["M", 3]}}]}]})",
                   "scenes/S.json: object 'M': field 'Panel.labels[1]': expected an object path or null"},
        BrokenFile{"dangling reference", R"({"objects": [{"name": "M", "components": [
                   {"type": "Panel", "fields": {"target": "Canvas/Missing"}}]}]})",
                   "scenes/S.json: object 'M': field 'Panel.target': no object 'Canvas/Missing' in this file"},
        BrokenFile{"reference to the wrong kind", R"({"objects": [{"name": "M", "components": [
                   {"type": "Panel", "fields": {"labels": ["M"]}}]}]})",
                   "scenes/S.json: object 'M': field 'Panel.labels[0]': object 'M' has no TextLabel"},
        BrokenFile{"missing template", R"({"objects": [{"name": "M", "components": [
                   {"type": "Panel", "fields": {"car": "Car9"}}]}]})",
                   "scenes/S.json: object 'M': field 'Panel.car': no template 'Car9'"},
        BrokenFile{"missing picture", R"({"objects": [{"name": "M", "components": [
                   {"type": "Panel", "fields": {"icon": "icon7"}}]}]})",
                   "scenes/S.json: object 'M': field 'Panel.icon': no picture 'icon7'"},
        BrokenFile{"misspelt object key", R"({"objects": [{"name": "M", "postion": [0, 0, 0]}]})",
                   "scenes/S.json: unknown key 'postion'"},
        BrokenFile{"bad vector", R"({"objects": [{"name": "M", "position": [0, 0]}]})",
                   "scenes/S.json: object 'M': field 'position': expected [x, y, z]"},
        BrokenFile{"nameless object", R"({"objects": [{"name": "M", "children": [{"tag": "x"}]}]})",
                   "scenes/S.json: object 'M': every object needs a 'name'"}),
    [](const auto& info) {
      std::string n = info.param.what;
      // gtest accepts only letters, digits and underscores in a test name, so "bad JSON" becomes
      // bad_JSON. The cast is needed because isalnum is undefined for negative char values.
      for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return n;
    });

}  // namespace
}  // namespace chicane::test
