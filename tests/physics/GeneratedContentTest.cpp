// The generated track content under content/ is exactly what the generator writes now, so
// that a hand edit or a generator change without a new run shows here.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>

#include "engine/ContentLibrary.h"

namespace chicane::test {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Paths below `root` of the files that make up the tracks.
std::set<std::string> TrackFiles(const fs::path& root) {
  std::set<std::string> files;
  for (const char* folder : {"templates", "scenes"}) {
    if (!fs::is_directory(root / folder)) continue;
    for (const auto& entry : fs::directory_iterator(root / folder)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("TrackN") || name.starts_with("RaceN")) files.insert(std::string(folder) + "/" + name);
    }
  }
  return files;
}

TEST(GeneratedContent, TrackTemplatesAndRaceScenesAreTheGeneratorsOutput) {
  const fs::path fresh = fs::path(testing::TempDir()) / ("trackgen-" + std::to_string(::getpid()));
  fs::remove_all(fresh);
  const std::string command = std::string(CHICANE_TRACKGEN) + " --out '" + fresh.string() + "' > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  const fs::path content = ContentLibrary::DefaultFolder();
  const std::set<std::string> written = TrackFiles(fresh);
  EXPECT_EQ(written.size(), 12u) << "four race tracks and the arena, each a template and a scene, and the scenes of "
                                    "the race without bots and of the tuned cars";
  EXPECT_EQ(TrackFiles(content), written) << "content/ holds other track files than the generator writes";
  for (const std::string& file : written) {
    EXPECT_TRUE(ReadAll(content / file) == ReadAll(fresh / file))
        << file << " differs from the generator's output; run: trackgen --out content";
  }
  fs::remove_all(fresh);
}

}  // namespace
}  // namespace chicane::test
