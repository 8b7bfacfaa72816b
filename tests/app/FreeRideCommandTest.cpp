// `chicane freeride` as a player runs it: two players ride the arena in one process, and the
// first one's profile keeps the distance driven.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace chicane::test {
namespace {

namespace fs = std::filesystem;

std::string RunRide(const fs::path& root, int& status) {
  const std::string command = "'" CHICANE_BINARY "' freeride --devices 2 --seconds 12 --seed 4 --data '" +
                              (root / "data").string() + "' >'" + (root / "out").string() + "' 2>&1";
  const int raw = std::system(command.c_str());
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream in(root / "out");
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(FreeRideCommand, PrintsEachPlayersStartAndATableAndKeepsTheMileage) {
  const fs::path root = fs::temp_directory_path() / ("chicane-freeride-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  int status = 0;
  const std::string first = RunRide(root, status);
  ASSERT_EQ(status, 0) << first;
  for (const char* line : {"Free ride, mode arena, 2 players, seed 4\n", "Player: Loading RaceN4\n", "Player: start\n",
                           "Rider2: start\n"}) {
    EXPECT_NE(first.find(line), std::string::npos) << line << " in\n" << first;
  }
  std::smatch m;
  ASSERT_TRUE(std::regex_search(first, m, std::regex(R"(\nPlayer +0 +([0-9]+\.[0-9]) km +-\n)"))) << first;
  const double ridden = std::stod(m[1]);
  EXPECT_GT(ridden, 0.0) << first;
  EXPECT_TRUE(std::regex_search(first, std::regex(R"(\nRider2 +0 +[0-9]+\.[0-9] km +-\n)"))) << first;

  // The odometer stored what it counted; the second ride goes on from there.
  const std::string second = RunRide(root, status);
  ASSERT_EQ(status, 0) << second;
  ASSERT_TRUE(std::regex_search(second, m, std::regex(R"(\nPlayer +0 +([0-9]+\.[0-9]) km +-\n)"))) << second;
  EXPECT_GT(std::stod(m[1]), ridden) << second;
  fs::remove_all(root);
}

}  // namespace
}  // namespace chicane::test
