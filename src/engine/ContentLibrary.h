#pragma once
// The scenes, object templates and picture resources of the game, read from a content
// folder: scenes/<Name>.json, templates/<Path>.json ("GUI/RoomGUI" is
// templates/GUI/RoomGUI.json) and resources.json, which lists the picture names. Parsed
// once and read-only afterwards, so any number of Devices can share one.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace chicane {

class ContentLibrary {
 public:
  struct Document {
    std::string file;     // path as shown in messages
    nlohmann::json root;
  };

  // Reads every file of `folder`; a file that does not parse throws ContentError.
  static ContentLibrary FromFolder(const std::filesystem::path& folder);
  // The folder that ships with the game: $CHICANE_CONTENT, else the source tree's content/.
  static std::filesystem::path DefaultFolder();

  void AddScene(std::string name, Document doc) { scenes_[std::move(name)] = std::move(doc); }
  void AddTemplate(std::string name, Document doc) { templates_[std::move(name)] = std::move(doc); }
  void AddSprite(std::string name) { sprites_.insert(std::move(name)); }

  [[nodiscard]] const Document* Scene(std::string_view name) const;
  [[nodiscard]] const Document* Template(std::string_view name) const;
  [[nodiscard]] bool HasSprite(std::string_view name) const { return sprites_.contains(name); }
  [[nodiscard]] const std::map<std::string, Document, std::less<>>& scenes() const { return scenes_; }
  [[nodiscard]] const std::map<std::string, Document, std::less<>>& templates() const { return templates_; }

 private:
  std::map<std::string, Document, std::less<>> scenes_;
  std::map<std::string, Document, std::less<>> templates_;
  std::set<std::string, std::less<>> sprites_;
};

}  // namespace chicane
