// The program killed at every point where it changes the profile on disk: the crashing
// program runs a command once to count those points, then once per point on a copy of the
// same profile, and each profile it leaves must read back whole and hold what the command
// writes either wholly or not at all — a race paid and counted, a car or a part paid and
// given — as `chicane profile` shows it and as the game's next start loads it.
//
// One short race by default; CHICANE_CRASH_RACES="track:laps:seed ..." sweeps others
// (scripts/crash-sweep runs many). The sanitizer build, ten times slower, tries every
// CHICANE_CRASH_STRIDE-th point and the last one; the release build tries them all.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CrashingVfs.h"
#include "ProgramRun.h"
#include "app/DataFolder.h"
#include "engine/SqlitePreferences.h"
#include "platform/Analytics.h"
#include "progress/PlayerMoney.h"
#include "progress/ProgressContext.h"
#include "progress/SystemLocalClock.h"

extern char** environ;

namespace chicane::test {
namespace {

namespace fs = std::filesystem;

#ifndef CHICANE_CRASH_STRIDE
#define CHICANE_CRASH_STRIDE 1
#endif
constexpr std::int64_t kStride = CHICANE_CRASH_STRIDE;

// What the commands swept pay, count and give, by name: the verified coins, the race and
// win counters, and the stored text of each key in `keys`.
using Progress = std::map<std::string, std::string>;

std::string Show(const Progress& p) {
  std::string out;
  for (const auto& [name, value] : p) out += (out.empty() ? "" : ", ") + name + " " + value;
  return out;
}

// The profile in `folder` as the store opened with `access` reads it, or why it is damaged:
// a store that does not open, a skipped row, a balance that fails its digest, or a progress
// value that does not read without repair.
struct Reading {
  std::optional<Progress> progress;
  std::string damage;
};

Reading Read(const fs::path& folder, SqlitePreferences::Access access, const std::vector<std::string>& keys) {
  Reading out;
  try {
    SqlitePreferences prefs(app::PrefsFile(folder), access,
                            [&](const std::string& line) { out.damage += line + "\n"; });
    Analytics analytics;
    ProgressContext context(prefs, analytics, ProgressSettings{}, std::make_unique<SystemLocalClock>());
    SecureValues& values = context.secureValues();
    const auto coins = PlayerMoney::VerifiedBalance(prefs, context.utilities());
    if (!coins) out.damage += "the balance fails its digest\n";
    Progress progress{{"coins", std::to_string(coins.value_or(0))},
                      {"races", std::to_string(values.GetRaceCount())},
                      {"wins", std::to_string(values.GetWinCount())}};
    (void)values.GetMileage();
    for (const std::string& key : keys) {
      progress[key] = prefs.HasKey(key) ? prefs.GetString(key, std::to_string(prefs.GetInt(key))) : "absent";
    }
    for (const std::string& event : analytics.Events()) out.damage += "repaired: " + event + "\n";
    if (out.damage.empty()) out.progress = progress;
  } catch (const StoreError& e) {
    // A read-only store refuses the repair a damaged value asks for.
    out.damage += std::string(e.what()) + "\n";
  }
  return out;
}

// A new player has no store yet, and looking must not make one.
Reading ReadBefore(const fs::path& folder, const std::vector<std::string>& keys) {
  if (fs::exists(app::PrefsFile(folder))) return Read(folder, SqlitePreferences::Access::ReadOnly, keys);
  Progress none{{"coins", "0"}, {"races", "0"}, {"wins", "0"}};
  for (const std::string& key : keys) none[key] = "absent";
  return {none, {}};
}

// One race of the sweep.
struct Race {
  std::int32_t track = 0, laps = 1;
  std::uint64_t seed = 5;
};

std::vector<Race> RacesToSweep() {
  const char* list = std::getenv("CHICANE_CRASH_RACES");
  if (!list) return {Race{}};
  std::vector<Race> races;
  std::istringstream in(list);
  std::string item;
  while (in >> item) {
    Race r;
    char colon1 = 0, colon2 = 0;
    std::istringstream fields(item);
    if (!(fields >> r.track >> colon1 >> r.laps >> colon2 >> r.seed) || colon1 != ':' || colon2 != ':') {
      ADD_FAILURE() << "CHICANE_CRASH_RACES wants track:laps:seed items, not \"" << item << "\"";
      return {};
    }
    races.push_back(r);
  }
  return races;
}

std::vector<std::string> RaceArgs(const Race& race) {
  return {"race", "--seed", std::to_string(race.seed), "--track", std::to_string(race.track), "--laps",
          std::to_string(race.laps)};
}

void CopyFolder(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  fs::copy(from, to, fs::copy_options::recursive);
}

class ProfileCrashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("chicane-crash-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(root);
  }

  // Starts `command` of the crashing program on the profile in `folder`, its stderr into
  // `folder`.err.
  static pid_t Start(std::int64_t crashAt, const fs::path& folder, const std::vector<std::string>& command) {
    std::vector<std::string> words{CRASHING_CHICANE, std::to_string(crashAt)};
    words.insert(words.end(), command.begin(), command.end());
    // The data folder is an option of the command, or of its parent when it has subcommands.
    words.insert(words.begin() + 3, {"--data", folder.string()});
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const std::string err = folder.string() + ".err";
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, CRASHING_CHICANE, &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    return rc == 0 ? pid : -1;
  }
  static int Wait(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  // Runs `command` on `folder` to its end; it must succeed.
  static void Play(const fs::path& folder, const std::vector<std::string>& command) {
    ASSERT_EQ(Wait(Start(0, folder, command)), 0) << Slurp(folder.string() + ".err");
  }

  // Every crash point of `command` from the profile in `base`, with the reading of `keys`
  // beside the coins and counters; `what` names the command in the figures printed.
  void Sweep(const fs::path& base, const std::vector<std::string>& command, const std::vector<std::string>& keys,
             const std::string& what) {
    SCOPED_TRACE(what);
    const fs::path folder = root / what;
    const Reading before = ReadBefore(base, keys);
    ASSERT_TRUE(before.progress) << before.damage;

    const fs::path reference = folder / "reference";
    CopyFolder(base, reference);
    Play(reference, command);
    const std::string err = Slurp(reference.string() + ".err");
    const std::size_t at = err.rfind("crash points: ");
    ASSERT_NE(at, std::string::npos) << err;
    const std::int64_t points = std::stoll(err.substr(at + 14));
    ASSERT_GT(points, 0) << "the command wrote nothing";
    const Reading after = Read(reference, SqlitePreferences::Access::ReadWrite, keys);
    ASSERT_TRUE(after.progress) << after.damage;
    ASSERT_NE(*after.progress, *before.progress) << "the command changed nothing: " << Show(*after.progress);

    // Each crash on its own copy, a few at a time.
    std::vector<std::int64_t> tried;
    for (std::int64_t n = 1; n <= points; n += kStride) tried.push_back(n);
    if (tried.back() != points) tried.push_back(points);
    const std::size_t parallel = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::map<pid_t, std::int64_t> running;
    std::map<std::int64_t, int> status;
    auto folderOf = [&](std::int64_t n) { return folder / ("crash-" + std::to_string(n)); };
    auto reap = [&] {
      int raw = 0;
      const pid_t pid = ::waitpid(-1, &raw, 0);
      ASSERT_GT(pid, 0);
      status[running.at(pid)] = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
      running.erase(pid);
    };
    for (const std::int64_t n : tried) {
      CopyFolder(base, folderOf(n));
      const pid_t pid = Start(n, folderOf(n), command);
      ASSERT_GT(pid, 0);
      running[pid] = n;
      while (running.size() >= parallel) reap();
    }
    while (!running.empty()) reap();

    std::int64_t damaged = 0;
    for (const std::int64_t n : tried) {
      SCOPED_TRACE("crash point " + std::to_string(n) + " of " + std::to_string(points));
      // A run that ended before its crash point took another course than the reference.
      EXPECT_EQ(status[n], kCrashedExitStatus) << Slurp(folderOf(n).string() + ".err");
      bool whole = true;
      for (const auto access : {SqlitePreferences::Access::ReadOnly, SqlitePreferences::Access::ReadWrite}) {
        const Reading r = Read(folderOf(n), access, keys);
        const bool ok = r.progress && (*r.progress == *before.progress || *r.progress == *after.progress);
        EXPECT_TRUE(ok) << (access == SqlitePreferences::Access::ReadOnly ? "read-only: " : "reopened: ")
                        << (r.progress ? Show(*r.progress) : r.damage) << "\nbefore: " << Show(*before.progress)
                        << "\nafter:  " << Show(*after.progress);
        whole = whole && ok;
      }
      damaged += whole ? 0 : 1;
    }
    std::printf("%s: %zu of %lld crash points tried, %lld profiles damaged\n", what.c_str(), tried.size(),
                static_cast<long long>(points), static_cast<long long>(damaged));
  }

  // Every race to sweep, from the profile in `base`.
  void SweepRaces(const fs::path& base) {
    for (const Race& race : RacesToSweep()) {
      Sweep(base, RaceArgs(race), {},
            "race track " + std::to_string(race.track) + " laps " + std::to_string(race.laps) + " seed " +
                std::to_string(race.seed));
    }
  }

  fs::path root;
};

TEST_F(ProfileCrashTest, FirstRaceOfANewPlayer) {
  fs::create_directories(root / "base");
  SweepRaces(root / "base");
}

// The player has coins and counts from an earlier race: a balance that loses its digest
// would read as 0.
TEST_F(ProfileCrashTest, RaceOfAReturningPlayer) {
  Play(root / "base", RaceArgs(Race{.track = 1, .laps = 1, .seed = 8}));
  SweepRaces(root / "base");
}

// After a race the player is given the coins for car 1 and for a part, stored as the game
// stores them, so that the sweep does not hang on what a race pays. What a part purchase
// gives is the unlock; installing it is saved with the car's look when the garage lets the
// car go, as every tuning change is.
TEST_F(ProfileCrashTest, PurchasesInTheGarage) {
  Play(root / "base", RaceArgs(Race{.track = 1, .laps = 1, .seed = 8}));
  {
    SqlitePreferences prefs(app::PrefsFile(root / "base"));
    Analytics analytics;
    ProgressContext context(prefs, analytics, ProgressSettings{}, std::make_unique<SystemLocalClock>());
    Preferences::Batch batch(prefs);
    prefs.SetInt("money", 20000);
    prefs.SetString(context.utilities().moneyVerifyField(), context.utilities().Md5Sum("20000"));
  }
  Sweep(root / "base", {"garage", "buy", "1"}, {"Car1Open"}, "buying car 1");
  Sweep(root / "base", {"garage", "tune", "0", "RearLights", "2", "--buy"}, {"LockedParts04"},
        "buying rear lights 2 for car 0");
}

}  // namespace
}  // namespace chicane::test
