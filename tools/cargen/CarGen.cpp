// cargen: writes the car templates templates/Car<i>.json, their garage copies
// templates/GarageCar<i>.json, the bonus part templates templates/Parts/*.json and the garage
// scene scenes/Garage.json, the component-tuned cars templates/TunedCar<i>.json, their
// part templates templates/TunedParts/*.json and their garage scenes/TunedGarage.json, and the
// armed cars templates/ArmedCar<i>.json with their projectiles, pickups and explosion, into a
// content folder, or (--check) tells whether the folder holds
// exactly what it would write. The layout keeps one object, one component and one tuning field per line, so
// that a change of the car models shows as a readable difference.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <CLI/CLI.hpp>

#include "ArmedContent.h"
#include "CarContent.h"
#include "TunedCarContent.h"

namespace chicane::cargen {
namespace {

using json = nlohmann::ordered_json;

// Fields of a component with more entries than this go one per line.
constexpr std::size_t kInlineFields = 4;

std::string Indent(int depth) { return std::string(static_cast<std::size_t>(depth), ' '); }

void WriteComponent(std::ostream& out, const json& component, int depth) {
  const auto fields = component.find("fields");
  if (fields == component.end() || fields->size() <= kInlineFields) {
    out << Indent(depth) << component.dump();
    return;
  }
  json head = component;
  head.erase("fields");
  std::string text = head.dump();
  text.pop_back();
  out << Indent(depth) << text << ",\"fields\":{\n";
  std::size_t i = 0;
  for (auto it = fields->begin(); it != fields->end(); ++it, ++i) {
    out << Indent(depth + 1) << json(it.key()).dump() << ":" << it.value().dump()
        << (i + 1 < fields->size() ? ",\n" : "}}");
  }
}

void WriteObject(std::ostream& out, const json& object, int depth) {
  json head = object;
  head.erase("components");
  head.erase("children");
  std::string text = head.dump();
  text.pop_back();
  out << Indent(depth) << text;
  for (const char* key : {"components", "children"}) {
    const auto list = object.find(key);
    if (list == object.end()) continue;
    out << ",\"" << key << "\":[\n";
    for (std::size_t i = 0; i < list->size(); ++i) {
      if (std::string_view(key) == "components") WriteComponent(out, (*list)[i], depth + 1);
      else WriteObject(out, (*list)[i], depth + 1);
      out << (i + 1 < list->size() ? ",\n" : "]");
    }
  }
  out << "}";
}

// A template holds one object; a scene a list of them, one root object after another.
std::string Text(const json& document) {
  std::ostringstream out;
  out << "{\"generator\":" << document["generator"].dump();
  if (document.contains("objects")) {
    out << ",\"objects\":[\n";
    const json& objects = document["objects"];
    for (std::size_t i = 0; i < objects.size(); ++i) {
      WriteObject(out, objects[i], 1);
      out << (i + 1 < objects.size() ? ",\n" : "]");
    }
  } else {
    out << ",\"object\":\n";
    WriteObject(out, document["object"], 1);
  }
  out << "}\n";
  return out.str();
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Writes every file, or with `check` only compares them and names each stale one on
// `report`; the exit status: 1 when a compared file is stale.
int Generate(const std::filesystem::path& folder, bool check, std::ostream& report) {
  int status = 0;
  std::vector<ContentFile> files = CarContent(folder);
  for (ContentFile& file : TunedCarContent(folder)) files.push_back(std::move(file));
  for (ContentFile& file : ArmedContent()) files.push_back(std::move(file));
  for (const ContentFile& file : files) {
    const std::filesystem::path path = folder / file.path;
    const std::string text = Text(file.document);
    if (check) {
      if (std::filesystem::exists(path) && ReadFile(path) == text) continue;
      report << "cargen: " << path.string() << " differs from a fresh run\n";
      status = 1;
      continue;
    }
    std::filesystem::create_directories(path.parent_path());
    if (!(std::ofstream(path) << text)) throw std::runtime_error("cannot write " + path.string());
  }
  return status;
}

}  // namespace
}  // namespace chicane::cargen

int main(int argc, char** argv) {
  CLI::App app{"Writes the car templates, their garage copies, the bonus parts, the garage scenes and the armed cars"};
  std::filesystem::path folder;
  bool check = false;
  app.add_option("folder", folder, "the content folder; it holds the physical cars CarBody<i>")->required();
  app.add_flag("--check", check, "compare with a fresh run instead of writing");
  CLI11_PARSE(app, argc, argv);
  try {
    return chicane::cargen::Generate(folder, check, std::cerr);
  } catch (const std::exception& e) {
    std::cerr << "cargen: " << e.what() << "\n";
    return 1;
  }
}
