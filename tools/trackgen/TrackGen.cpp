// trackgen: writes the race tracks, built from the centre lines of TrackShapes, and the
// free-ride arena into a content folder: the track templates templates/TrackN<i>.json and the
// scenes scenes/RaceN<i>.json, the race tracks' first, then the arena's and the other modes'.
// The files are compact, one object per line, so that a change of the generator shows as a
// readable difference.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "Arena.h"
#include "ModeScenes.h"
#include "TrackContent.h"

namespace chicane::trackgen {
namespace {

using json = nlohmann::ordered_json;

// An object entry on one line, its children one per line below it, a space deeper each.
void WriteObject(std::ostream& out, const json& object, int depth) {
  const std::string indent(static_cast<std::size_t>(depth), ' ');
  json head = object;
  head.erase("children");
  std::string text = head.dump();
  if (!object.contains("children")) {
    out << indent << text;
    return;
  }
  text.pop_back();
  out << indent << text << ",\"children\":[\n";
  const json& children = object["children"];
  for (std::size_t i = 0; i < children.size(); ++i) {
    WriteObject(out, children[i], depth + 1);
    out << (i + 1 < children.size() ? ",\n" : "]}");
  }
}

void WriteFile(const std::filesystem::path& path, const json& doc) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream file(path);
  file << "{\"generator\":" << doc["generator"].dump() << ",";
  if (doc.contains("object")) {
    file << "\"object\":\n";
    WriteObject(file, doc["object"], 1);
  } else {
    file << "\"objects\":[\n";
    const json& objects = doc["objects"];
    for (std::size_t i = 0; i < objects.size(); ++i) {
      WriteObject(file, objects[i], 1);
      file << (i + 1 < objects.size() ? ",\n" : "]");
    }
  }
  file << "}\n";
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace
}  // namespace chicane::trackgen

int main(int argc, char** argv) {
  using namespace chicane::trackgen;
  CLI::App app{"Writes the race tracks and the arena: templates/TrackN<i>.json and scenes/RaceN<i>.json"};
  std::filesystem::path out;
  app.add_option("--out", out, "content folder to write into (content)")->required();
  CLI11_PARSE(app, argc, argv);
  try {
    for (const TrackShape& shape : TrackShapes()) {
      const std::string index = std::to_string(shape.index);
      WriteFile(out / "templates" / ("TrackN" + index + ".json"), TrackTemplate(shape, std::cout));
      WriteFile(out / "scenes" / ("RaceN" + index + ".json"), RaceScene(shape));
    }
    const std::string arena = std::to_string(kArenaIndex);
    WriteFile(out / "templates" / ("TrackN" + arena + ".json"), ArenaTemplate(std::cout));
    WriteFile(out / "scenes" / ("RaceN" + arena + ".json"), ArenaScene());
    WriteFile(out / "scenes" / ("RaceN" + std::to_string(kFreeRaceIndex) + ".json"), FreeRaceScene());
    WriteFile(out / "scenes" / ("RaceN" + std::to_string(kTunedRideIndex) + ".json"), TunedRideScene());
  } catch (const std::exception& e) {
    std::cerr << "trackgen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
