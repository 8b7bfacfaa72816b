// `chicane race --repeat` as its own process: races one after another from the lobby on one
// Device, with the adverts the races asked for printed as they end, and the ads delay
// carried from one race into the next.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace chicane::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> LinesStartingWith(const std::string& text, const std::vector<std::string>& prefixes) {
  std::vector<std::string> found;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    for (const std::string& p : prefixes) {
      if (line.starts_with(p)) found.push_back(line);
    }
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return found;
}

TEST(RaceRepeat, RacesAgainFromTheLobbyAndPrintsTheAdvertsShown) {
  const fs::path root = fs::temp_directory_path() / ("chicane-repeat-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  // Answers in a second, never empty, never failing: a race of one lap takes under a minute,
  // so the first race's advert comes after half the delay and the second race's within the
  // delay that the first one restarted.
  const std::string command = "'" CHICANE_BINARY "' race --laps 1 --seed 3 --repeat 2 --ads "
                              "fill=1,failure=0,latency=1,length=3 --data '" +
                              (root / "data").string() + "' >'" + (root / "out").string() + "' 2>'" +
                              (root / "err").string() + "'";
  const int raw = std::system(command.c_str());
  std::ifstream in(root / "out");
  const std::string out{std::istreambuf_iterator<char>(in), {}};
  ASSERT_TRUE(WIFEXITED(raw));
  ASSERT_EQ(WEXITSTATUS(raw), 0) << out;
  EXPECT_EQ(LinesStartingWith(out, {"Race 1 of", "Race 2 of", "Advert:", "Results:"}),
            (std::vector<std::string>{"Race 1 of 2", "Results:",
                                      "Advert: network A, interstitial, placement video, completed", "Race 2 of 2",
                                      "Results:"}))
      << out;
  EXPECT_NE(out.find(", races 2, "), std::string::npos) << out;
  fs::remove_all(root);
}

}  // namespace
}  // namespace chicane::test
