// `chicane race`, `chicane freeride`, `chicane controls` and `chicane server` refuse what they cannot do, at once
// and in plain words, before any profile is touched.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "app/DataFolder.h"

namespace chicane::test {
namespace {

namespace fs = std::filesystem;

// One refused command line. `title` does three jobs: it is the case's name in the test list, the
// tail of its scratch folder's name and what a failure prints. It must therefore be unique in the
// list and hold only letters, digits or underscores, as GoogleTest demands of parameter names.
struct Refusal {
  const char* title;
  std::string args;
  std::string message;  // part of what the program prints on its error stream
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Refusal.
// Without it a failing case would be shown as raw bytes.
void PrintTo(const Refusal& r, std::ostream* out) { *out << r.title; }

class CommandLine : public ::testing::TestWithParam<Refusal> {};

TEST_P(CommandLine, RefusesWithAPlainReason) {
  const Refusal& r = GetParam();
  // Process id and title together keep cases apart when several test processes run at once. The
  // folder is emptied first because a process id can come round again.
  const fs::path root = fs::temp_directory_path() / ("chicane-cli-" + std::to_string(::getpid()) + "-" + r.title);
  fs::remove_all(root);
  fs::create_directories(root);
  // Only these three commands are given `--data`; the `track render` case runs without it.
  const bool plays = r.args.starts_with("race") || r.args.starts_with("freeride") || r.args.starts_with("controls");
  const std::string data = plays ? " --data '" + (root / "data").string() + "'" : "";
  // `r.args` goes in unquoted so that the shell splits it and takes off its quotes: `--server ''`
  // arrives as an empty argument and `--name ' '` as a single blank.
  const std::string command = "'" CHICANE_BINARY "' " + r.args + data + " >'" + (root / "out").string() + "' 2>'" +
                              (root / "err").string() + "'";
  const int raw = std::system(command.c_str());
  std::ifstream in(root / "err");
  const std::string err{std::istreambuf_iterator<char>(in), {}};
  // The exit status has a meaning only if the program ended by itself, so a crash stops the case
  // here.
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_NE(WEXITSTATUS(raw), 0) << err;
  EXPECT_NE(err.find(r.message), std::string::npos) << err;
  // The program was pointed at this data folder, so a preferences file in it would mean that it
  // stored something before refusing.
  EXPECT_FALSE(fs::exists(app::PrefsFile(root / "data"))) << "nothing stored for a refused race";
  fs::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(
    Race, CommandLine,
    ::testing::Values(
        Refusal{"EmptyServer", "race --server ''", "--server wants HOST:PORT; leave it out to race offline"},
        Refusal{"UnknownHost", "race --server nohost.invalid:5055", "unknown host \"nohost.invalid\""},
        Refusal{"NegativeSeed", "race --seed -3", "--seed: must be a number of 0 or more, not -3"},
        Refusal{"PlayersOffline", "race --players 2", "--players 2 is for online races"},
        Refusal{"BlankName", "race --name ' '", "--name must not be blank"},
        Refusal{"ZeroTimeLimit", "race --time-limit 0", "--time-limit: must be a number above 0, not 0"},
        Refusal{"TrackOutOfRange", "race --track 9", "--track: Value 9 not in range 0 to 3"},
        Refusal{"UnknownTrackName", "track render Nope --out nope.png",
                "no race scene or track template named 'Nope'; the race scenes are RaceN0, RaceN1, RaceN2, RaceN3, "
                "RaceN4, RaceN5, RaceN6"},
        Refusal{"FreeRideEmptyServer", "freeride --server ''", "--server wants HOST:PORT; leave it out to ride offline"},
        Refusal{"FreeRideUnknownMode", "freeride --mode drift", "--mode: drift not in"},
        Refusal{"FreeRideTooManyDevices", "freeride --devices 5", "--devices: Value 5 not in range 1 to 4"},
        Refusal{"FreeRideZeroSeconds", "freeride --seconds 0", "--seconds: must be a number above 0, not 0"},
        Refusal{"ControlsUnknownScheme", "controls --set joystick", "--set: joystick not in {tilt,arrows,wheel}"}),
    [](const auto& info) { return std::string(info.param.title); });

// Every race track with its laps and length, and the other scenes with their kind of ride, as
// the lobby numbers them.
TEST(TrackList, ListsEveryRaceSceneWithItsLapsAndLength) {
  const fs::path out = fs::temp_directory_path() / ("chicane-track-list-" + std::to_string(::getpid()));
  const int raw = std::system(("'" CHICANE_BINARY "' track list >'" + out.string() + "'").c_str());
  std::ifstream in(out);
  const std::string listed{std::istreambuf_iterator<char>(in), {}};
  // Removed before the checks, so a failed one leaves no file behind.
  fs::remove(out);
  ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << listed;
  // The length must have three digits or more and no leading zero, so 100 passes while 99 and 012
  // do not. The closing newline ties it to the end of the line.
  for (int track = 0; track < 4; ++track) {
    const std::regex line("RaceN" + std::to_string(track) + "  track " + std::to_string(track) +
                          "  3 laps  [1-9][0-9]{2,} m a lap\n");
    EXPECT_TRUE(std::regex_search(listed, line)) << listed;
  }
  // These three scenes show a kind of ride where the race tracks show their laps.
  for (const char* other : {"RaceN4  track 4  free ride  ", "RaceN5  track 5  race without bots  ",
                            "RaceN6  track 6  tuned cars  "}) {
    EXPECT_TRUE(std::regex_search(listed, std::regex(std::string(other) + "[1-9][0-9]{2,} m a lap\n"))) << listed;
  }
}

}  // namespace
}  // namespace chicane::test
