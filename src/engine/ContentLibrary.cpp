/*
 * Loads a content folder into memory and answers lookups by name. FromFolder() walks the scene and
 * template folders with ReadAll(), which names each JSON file by its path and parses it, and then
 * reads the sprite list. A broken file ends the whole load with a ContentError, so no half-filled
 * library is returned. Scene() and Template() return nullptr for an unknown name.
 */
#include "engine/ContentLibrary.h"

#include <cstdlib>
#include <fstream>

#include "engine/ContentError.h"

#ifndef CHICANE_SOURCE_CONTENT
#define CHICANE_SOURCE_CONTENT "content"
#endif

namespace chicane {
namespace {

ContentLibrary::Document Parse(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw ContentError(file.string() + ": cannot be read");
  try {
    return {file.string(), nlohmann::json::parse(in)};
  } catch (const nlohmann::json::parse_error& e) {
    throw ContentError(file.string() + ": not valid JSON: " + e.what());
  }
}

// "templates/GUI/RoomGUI.json" under `base` becomes "GUI/RoomGUI".
std::string NameOf(const std::filesystem::path& file, const std::filesystem::path& base) {
  std::filesystem::path rel = std::filesystem::relative(file, base);
  rel.replace_extension();
  // Gives forward slashes on Windows too, so a name is the same on any platform.
  return rel.generic_string();
}

template <typename Add>
void ReadAll(const std::filesystem::path& dir, Add add) {
  // A missing folder adds nothing; the iterator would throw on it.
  if (!std::filesystem::is_directory(dir)) return;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (entry.is_regular_file() && entry.path().extension() == ".json") {
      add(NameOf(entry.path(), dir), Parse(entry.path()));
    }
  }
}

}  // namespace

ContentLibrary ContentLibrary::FromFolder(const std::filesystem::path& folder) {
  if (!std::filesystem::is_directory(folder)) {
    throw ContentError(folder.string() + ": no content folder here");
  }
  ContentLibrary lib;
  ReadAll(folder / "scenes", [&](std::string name, Document d) { lib.AddScene(std::move(name), std::move(d)); });
  ReadAll(folder / "templates", [&](std::string name, Document d) { lib.AddTemplate(std::move(name), std::move(d)); });
  const std::filesystem::path resources = folder / "resources.json";
  // The file may be absent, leaving no sprites, but once present it must hold the list.
  if (std::filesystem::exists(resources)) {
    const Document doc = Parse(resources);
    const auto& sprites = doc.root.find("sprites");
    // Also catches a root that is no object, for which find() returns end().
    if (sprites == doc.root.end() || !sprites->is_array()) {
      throw ContentError(doc.file + ": field 'sprites': expected a list of names");
    }
    for (const auto& s : *sprites) {
      if (!s.is_string()) throw ContentError(doc.file + ": field 'sprites': expected a list of names");
      lib.AddSprite(s.get<std::string>());
    }
  }
  return lib;
}

std::filesystem::path ContentLibrary::DefaultFolder() {
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("CHICANE_CONTENT"); env && *env) return env;
  return CHICANE_SOURCE_CONTENT;
}

const ContentLibrary::Document* ContentLibrary::Scene(std::string_view name) const {
  const auto it = scenes_.find(name);
  return it == scenes_.end() ? nullptr : &it->second;
}

const ContentLibrary::Document* ContentLibrary::Template(std::string_view name) const {
  const auto it = templates_.find(name);
  return it == templates_.end() ? nullptr : &it->second;
}

}  // namespace chicane
