// cargen: writes the car templates templates/Car<i>.json and the bonus part templates
// templates/Parts/*.json into a content folder, or checks that a folder holds exactly what it
// would write. The layout keeps one object, one component and one tuning field per line, so
// that a change of the car models shows as a readable difference.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <CLI/CLI.hpp>

#include "CarContent.h"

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

std::string Text(const json& document) {
  std::ostringstream out;
  out << "{\"generator\":" << document["generator"].dump() << ",\"object\":\n";
  WriteObject(out, document["object"], 1);
  out << "}\n";
  return out.str();
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The number of files that differ from what would be written, each named on `report`.
int Check(const std::filesystem::path& folder, std::ostream& report) {
  int stale = 0;
  for (const ContentFile& file : CarContent(folder)) {
    const std::filesystem::path path = folder / file.path;
    if (!std::filesystem::exists(path) || ReadFile(path) != Text(file.document)) {
      report << "cargen: " << path.string() << " differs from a fresh run\n";
      ++stale;
    }
  }
  return stale;
}

void Write(const std::filesystem::path& folder) {
  for (const ContentFile& file : CarContent(folder)) {
    const std::filesystem::path path = folder / file.path;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path);
    out << Text(file.document);
    if (!out) throw std::runtime_error("cannot write " + path.string());
  }
}

}  // namespace
}  // namespace chicane::cargen

int main(int argc, char** argv) {
  using namespace chicane::cargen;
  CLI::App app{"Writes the car templates templates/Car<i>.json and templates/Parts/*.json"};
  std::filesystem::path out;
  std::filesystem::path check;
  auto* outOption = app.add_option("--out", out, "content folder to write into; it holds the physical cars CarBody<i>");
  app.add_option("--check", check, "content folder to compare with a fresh run")->excludes(outOption);
  CLI11_PARSE(app, argc, argv);
  if (out.empty() && check.empty()) {
    std::cerr << "cargen: give --out or --check\n";
    return 2;
  }
  try {
    if (!check.empty()) return Check(check, std::cerr) == 0 ? 0 : 1;
    Write(out);
  } catch (const std::exception& e) {
    std::cerr << "cargen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
