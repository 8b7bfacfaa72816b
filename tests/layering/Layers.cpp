/*
 * Collects the quoted includes of a source tree and judges them against a table that assigns
 * folders to layers. ReadIncludes yields sorted pairs of file and header; CheckLayers reduces each
 * pair to two folders, reports unplaced folders and forbidden pairs as it goes, and keeps the
 * permitted crossings between game folders as graph edges. Only after the last include does Cycles
 * search that graph, so cycle lines follow the others.
 */
#include "Layers.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>

namespace chicane::test {
namespace {

enum class Layer {
  Platform,        // what game code sees
  Implementation,  // the engine, physics, room service, services and front end behind it
  Game,            // one folder per subsystem
  Programs,        // app/: wires a Device together, may see everything
  Unknown,         // a folder nobody has placed yet
};

// A folder without a row becomes Unknown, so a new folder is reported by CheckLayers until it is
// given a layer here.
Layer LayerOf(const std::string& folder) {
  static const std::map<std::string, Layer> kLayers = {
      {"platform", Layer::Platform},      {"engine", Layer::Implementation}, {"physics", Layer::Implementation},
      {"rooms", Layer::Implementation},   {"services", Layer::Implementation}, {"front", Layer::Implementation},
      {"race", Layer::Game},              {"tuning", Layer::Game},           {"network", Layer::Game},
      {"combat", Layer::Game},            {"handling", Layer::Game},         {"progress", Layer::Game},
      {"menus", Layer::Game},             {"ads", Layer::Game},              {"social", Layer::Game},
      {"app", Layer::Programs},
  };
  const auto it = kLayers.find(folder);
  return it == kLayers.end() ? Layer::Unknown : it->second;
}

// Only the first path part counts. A path without a slash gives an empty string, which has no row
// in LayerOf.
std::string FolderOf(const std::string& path) {
  const auto slash = path.find('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Unknown is refused as a target too, even for Programs.
bool MaySee(Layer from, Layer to) {
  switch (from) {
    case Layer::Platform: return to == Layer::Platform;
    case Layer::Implementation: return to == Layer::Platform || to == Layer::Implementation;
    case Layer::Game: return to == Layer::Platform || to == Layer::Game;
    case Layer::Programs: return to != Layer::Unknown;
    case Layer::Unknown: return false;
  }
  return false;
}

// The folder cycles among the edges, each written "a -> b -> a", one per strongly connected
// group so that a knot of folders is reported once.
std::vector<std::string> Cycles(const std::map<std::string, std::set<std::string>>& edges) {
  std::vector<std::string> found;
  // Folders of a loop already found are not used as starts again, so a -> b -> a does not return
  // as b -> a -> b.
  std::set<std::string> reported;
  for (const auto& [start, _] : edges) {
    if (reported.count(start)) continue;
    // Breadth-first from start, remembering the way back, until start comes round again.
    std::map<std::string, std::string> cameFrom;
    std::vector<std::string> frontier{start};
    bool closed = false;
    while (!frontier.empty() && !closed) {
      std::vector<std::string> next;
      for (const std::string& at : frontier) {
        const auto out = edges.find(at);
        if (out == edges.end()) continue;
        for (const std::string& to : out->second) {
          if (to == start) {
            std::vector<std::string> loop{start};
            // Walks back from the last folder, putting each one right behind start. With network
            // -> race -> social -> network, social goes in first and race then lands before it,
            // which restores the forward order.
            for (std::string back = at; back != start; back = cameFrom[back]) loop.insert(loop.begin() + 1, back);
            std::string text;
            for (const std::string& f : loop) {
              text += f + " -> ";
              reported.insert(f);
            }
            found.push_back("include cycle between game folders: " + text + start);
            closed = true;
            break;
          }
          // The first way to a folder is the shortest and is kept. Entering each folder once also
          // ends the search when a loop bypasses start.
          if (!cameFrom.count(to)) {
            cameFrom[to] = at;
            next.push_back(to);
          }
        }
        if (closed) break;
      }
      frontier = std::move(next);
    }
  }
  return found;
}

}  // namespace

std::vector<Include> ReadIncludes(const std::filesystem::path& srcRoot) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<Include> includes;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(srcRoot)) {
    const auto ext = entry.path().extension();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    // FolderOf splits at '/', so the path needs forward slashes on each platform.
    const std::string file = std::filesystem::relative(entry.path(), srcRoot).generic_string();
    std::ifstream in(entry.path());
    std::string line;
    std::smatch match;
    while (std::getline(in, line)) {
      if (std::regex_search(line, match, kInclude)) includes.push_back({file, match[1].str()});
    }
  }
  // Directory iteration has no fixed order; sorting makes the report repeatable.
  std::sort(includes.begin(), includes.end(),
            [](const Include& a, const Include& b) { return std::tie(a.file, a.header) < std::tie(b.file, b.header); });
  return includes;
}

std::vector<std::string> CheckLayers(const std::vector<Include>& includes) {
  std::vector<std::string> broken;
  std::map<std::string, std::set<std::string>> gameEdges;
  for (const Include& include : includes) {
    const std::string from = FolderOf(include.file);
    // A header named without a folder is the including file's own neighbour.
    const std::string to = include.header.find('/') == std::string::npos ? from : FolderOf(include.header);
    const Layer fromLayer = LayerOf(from);
    const Layer toLayer = LayerOf(to);
    // Tested before MaySee, which would also refuse but with a message that hides the missing row.
    if (fromLayer == Layer::Unknown) {
      broken.push_back(include.file + ": folder '" + from + "' has no layer; place it in the layering test");
      continue;
    }
    if (!MaySee(fromLayer, toLayer)) {
      broken.push_back(include.file + " includes " + include.header + ": '" + from + "' may not see '" + to + "'");
      continue;
    }
    // Includes within one folder are left out, as they would form a loop of one.
    if (fromLayer == Layer::Game && toLayer == Layer::Game && from != to) gameEdges[from].insert(to);
  }
  for (std::string& cycle : Cycles(gameEdges)) broken.push_back(std::move(cycle));
  return broken;
}

}  // namespace chicane::test
