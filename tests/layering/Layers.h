#pragma once
// The layering of src/ as a checked rule. Game folders see platform/ and each other, never
// the engine, physics, room service or programs behind platform/; platform/ sees only itself;
// the implementations behind platform/ see neither the game nor the programs; and no chain
// of includes between game folders comes back to where it started.

#include <filesystem>
#include <string>
#include <vector>

namespace chicane::test {

// One quoted include: `file` and `header` both relative to src/ ("race/RaceManager.cpp",
// "platform/Runtime.h").
struct Include {
  std::string file;
  std::string header;
};

// Every quoted include of every header and source under `srcRoot`.
[[nodiscard]] std::vector<Include> ReadIncludes(const std::filesystem::path& srcRoot);

// One line per broken rule, naming the file and the header, or the folders of a cycle;
// empty when the includes keep to the layers.
[[nodiscard]] std::vector<std::string> CheckLayers(const std::vector<Include>& includes);

}  // namespace chicane::test
