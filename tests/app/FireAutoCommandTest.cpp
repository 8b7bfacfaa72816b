// `chicane freeride --fire auto`: the computer drivers fire in the arena, every shot, hit and
// pickup is printed as it happens, and the table at the end counts exactly what was printed.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>

namespace chicane::test {
namespace {

namespace fs = std::filesystem;

// Starts the real program through the shell, reads what it printed from a file in a temporary
// folder, and compares the final table with the event lines above it. RunFreeRide returns the text
// and the exit status, and Count finds how often a pattern occurs. The test cuts the text at the
// table's heading, so that table rows are not counted as events. Both runs use the same folder,
// and the second overwrites the first one's output file.
std::string RunFreeRide(const fs::path& root, const std::string& arguments, int& status) {
  const std::string command = "'" CHICANE_BINARY "' freeride " + arguments + " --data '" + (root / "data").string() +
                              "' >'" + (root / "out").string() + "' 2>&1";
  const int raw = std::system(command.c_str());
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream in(root / "out");
  return {std::istreambuf_iterator<char>(in), {}};
}

int Count(const std::string& text, const std::regex& pattern) {
  return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), pattern), std::sregex_iterator()));
}

TEST(FireAutoCommand, TheTableCountsEveryShotHitAndPickupThatWasPrinted) {
  const fs::path root = fs::temp_directory_path() / ("chicane-fire-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  int status = 0;
  const std::string out = RunFreeRide(root, "--devices 3 --seconds 40 --seed 3 --fire auto", status);
  ASSERT_EQ(status, 0) << out;
  // The newline before the heading keeps "car " inside an event line from being taken for the
  // table.
  const auto table = out.find("\ncar ");
  ASSERT_NE(table, std::string::npos) << out;
  const std::string lines = out.substr(0, table);
  EXPECT_GT(Count(lines, std::regex(R"(: Shot: )")), 0) << out;
  std::istringstream rows(out.substr(table + 1));
  std::string row;
  std::getline(rows, row);  // the heading
  int cars = 0;
  while (std::getline(rows, row)) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(row, m, std::regex(R"((\S+) +(\d+) +(\d+) +(\d+) +(\d+))"))) << row;
    const std::string car = m[1];
    SCOPED_TRACE(car);
    EXPECT_EQ(std::stoi(m[2]), Count(lines, std::regex(": Shot: " + car + " fired ")));
    // The firing car ends a hit line and the struck car begins it. The newline keeps one name from
    // matching a longer one.
    EXPECT_EQ(std::stoi(m[3]), Count(lines, std::regex(": Hit: .* from " + car + "\n")));
    EXPECT_EQ(std::stoi(m[4]), Count(lines, std::regex(": Hit: " + car + " by ")));
    EXPECT_EQ(std::stoi(m[5]), Count(lines, std::regex(": Pickup: " + car + " collected ")));
    ++cars;
  }
  // Without this count an empty table would pass, as the loop would check nothing.
  EXPECT_EQ(cars, 3) << out;
  const std::string refused = RunFreeRide(root, "--fire sometimes", status);
  EXPECT_NE(status, 0);
  EXPECT_NE(refused.find("--fire"), std::string::npos) << refused;
  fs::remove_all(root);
}

}  // namespace
}  // namespace chicane::test
