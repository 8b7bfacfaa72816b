// `chicane race` programs racing each other through a `chicane server`, all on 127.0.0.1,
// as players on several machines would: some quit with Ctrl-C, one is killed. They are
// compared by what each printed.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace chicane::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A child process of the chicane program with its output in a file; killed when dropped.
class Program {
 public:
  Program(const std::vector<std::string>& args, fs::path output) : output_(std::move(output)) {
    std::vector<std::string> all{CHICANE_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, output_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    if (posix_spawn(&pid_, argv[0], &files, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&files);
  }
  ~Program() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  [[nodiscard]] std::string Output() const {
    std::ifstream in(output_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Polls until `text` shows in the output or the time is up.
  [[nodiscard]] bool WaitFor(const std::string& text, std::chrono::seconds limit) const {
    for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
      if (Output().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }
  // The exit status, or -1 when the process has not ended within `limit`.
  int Wait(std::chrono::seconds limit) {
    for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(50ms);
    }
    return -1;
  }
  void Signal(int signal) const { kill(pid_, signal); }
  [[nodiscard]] bool started() const { return pid_ > 0; }

 private:
  fs::path output_;
  pid_t pid_ = -1;
  bool exited_ = false;
};

// Every program of a room runs its clock this many times faster than the wall clock, so a
// one-lap race takes seconds; the race itself is the same, measured in game seconds.
constexpr int kTimeRate = 4;
constexpr auto kRaceWall = 120s;  // wall-clock bound on one online race, a busy machine included
const std::vector<std::string> kNames{"Alex", "Bo", "Cy", "Di"};

// The rows of the results table in a program's output.
std::vector<std::string> Table(const std::string& out) {
  std::vector<std::string> rows;
  const auto at = out.find("Results:\n");
  if (at == std::string::npos) return rows;
  std::istringstream lines(out.substr(at + 9));
  for (std::string line; std::getline(lines, line) && std::regex_match(line, std::regex(R"(  \d\.  .*)"));) {
    rows.push_back(line);
  }
  return rows;
}

// Seconds of a "mm:ss:mmm" time.
double Seconds(const std::string& time) {
  return std::stoi(time.substr(0, 2)) * 60 + std::stoi(time.substr(3, 2)) + std::stoi(time.substr(6, 3)) / 1000.0;
}

// The time of `name` in a results table, or a negative number when the name is not there.
double TimeOf(const std::vector<std::string>& rows, const std::string& name) {
  std::smatch m;
  for (const std::string& row : rows) {
    if (std::regex_match(row, m, std::regex(R"(  \d\.  (.+) - (\d\d:\d\d:\d\d\d))")) && m[1] == name) {
      return Seconds(m[2]);
    }
  }
  return -1;
}

// A room server on 127.0.0.1 and the players of one room, all real programs, each with its
// own profile; and the same race offline, whose slowest car gives the time bound.
class OnlineRace : public ::testing::Test {
 protected:
  fs::path root;
  std::unique_ptr<Program> server;
  std::string address;
  std::vector<std::unique_ptr<Program>> players;
  double offlineSlowest = 0;

  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    root = fs::temp_directory_path() / ("chicane-online-" + std::to_string(getpid()) + "-" + test->name());
    fs::remove_all(root);
    fs::create_directories(root);
    server = std::make_unique<Program>(
        std::vector<std::string>{"server", "--bind", "127.0.0.1", "--port", "0", "--time-rate",
                                 std::to_string(kTimeRate), "--data", (root / "server").string()},
        root / "server.out");
    ASSERT_TRUE(server->started());
    ASSERT_TRUE(server->WaitFor("listening on", 10s)) << server->Output();
    std::smatch port;
    const std::string banner = server->Output();
    ASSERT_TRUE(std::regex_search(banner, port, std::regex(R"(listening on 127\.0\.0\.1:(\d+) )"))) << banner;
    address = "127.0.0.1:" + port[1].str();

    Program offline({"race", "--laps", "1", "--track", "0", "--seed", "1", "--data", (root / "offline").string()},
                    root / "offline.out");
    ASSERT_EQ(offline.Wait(60s), 0) << offline.Output();
    for (const std::string& row : Table(offline.Output())) {
      offlineSlowest = std::max(offlineSlowest, Seconds(row.substr(row.size() - 9)));
    }
    ASSERT_GT(offlineSlowest, 0) << offline.Output();
  }

  void TearDown() override {
    if (server) {
      server->Signal(SIGTERM);
      EXPECT_EQ(server->Wait(10s), 0) << server->Output();
    }
    if (!HasFailure()) fs::remove_all(root);
  }

  // `count` players in the room "R", the first its creator, who starts once all are in.
  void Seat(int count) {
    for (int i = 0; i < count; ++i) {
      const std::string& name = kNames[static_cast<std::size_t>(i)];
      players.push_back(std::make_unique<Program>(
          std::vector<std::string>{"race", "--server", address, "--room", "R", "--players", std::to_string(count),
                                   "--laps", "1", "--track", "0", "--seed", std::to_string(i + 1), "--name", name,
                                   "--data", (root / name).string(), "--time-rate", std::to_string(kTimeRate),
                                   "--time-limit", "600"},
          root / (name + ".out")));
      ASSERT_TRUE(players.back()->started()) << name;
      // The creator first, so that the others find the room.
      if (i == 0) {
        ASSERT_TRUE(players[0]->WaitFor("In room", 30s)) << players[0]->Output();
      }
    }
    for (auto& p : players) ASSERT_TRUE(p->WaitFor("GO!", 60s)) << p->Output() << server->Output();
  }

  // Every program in `finishers` ends well, each printed the same table of `cars` named and
  // timed rows with its own car in it, and each drove its lap in a time near the offline
  // race's. That time is the one its own lap line shows: counted on its own clock over its own
  // physics steps, it is the same however busy the machine is, and a car stuck or lost shows in
  // it. The table's times are the master's, counted on the master's clock while it watched the
  // others' cars; a machine that starves one program more than another slows that program's
  // game and so shifts those times, which the tables' agreement covers.
  void ExpectOneResult(const std::vector<int>& finishers, std::size_t cars) {
    std::vector<std::string> first;
    for (int i : finishers) {
      Program& p = *players[static_cast<std::size_t>(i)];
      ASSERT_EQ(p.Wait(kRaceWall), 0) << p.Output() << server->Output();
      const std::string out = p.Output();
      const std::vector<std::string> rows = Table(out);
      ASSERT_EQ(rows.size(), cars) << out;
      for (const std::string& row : rows) {
        EXPECT_TRUE(std::regex_match(row, std::regex(R"(  \d\.  \S.* - \d\d:\d\d:\d\d\d)"))) << row;
      }
      if (first.empty()) first = rows;
      EXPECT_EQ(rows, first) << out;
      EXPECT_GT(TimeOf(rows, kNames[static_cast<std::size_t>(i)]), 0) << out;
      std::smatch lap;
      ASSERT_TRUE(std::regex_search(
          out, lap, std::regex("\nLap 1/1  Position \\d/\\d  Lap time (\\d\\d:\\d\\d:\\d\\d\\d)  Finish\n")))
          << out;
      // Cars that start together touch, and on a starved machine a copy is placed from late states, so a
      // bump can cost a car seconds; twice the slowest offline car still shows a car stuck or lost.
      EXPECT_LT(Seconds(lap[1]), offlineSlowest * 2) << "offline, the slowest car took " << offlineSlowest << " s\n"
                                                     << out;
      EXPECT_TRUE(std::regex_search(out, std::regex("You finished (First|Second|Third|Last)\n"))) << out;
    }
  }

  // After one race of `count` players through the server's games service: its race-count
  // leaderboard holds every player with one race, and each player's name plate on every other
  // device showed the picture the service served for that player.
  void ExpectRankedAndPictured(int count) {
    std::vector<std::string> pictures;
    for (int i = 0; i < count; ++i) {
      const std::string& name = kNames[static_cast<std::size_t>(i)];
      const std::string out = players[static_cast<std::size_t>(i)]->Output();
      std::smatch m;
      ASSERT_TRUE(std::regex_search(out, m, std::regex("Signed in to the games service as " + name +
                                                        R"( \(account \d+, picture (games://127\.0\.0\.1:\d+/avatar/\d+)\))")))
          << out;
      pictures.push_back(m[1]);
    }
    for (int i = 0; i < count; ++i) {
      const std::string out = players[static_cast<std::size_t>(i)]->Output();
      for (int other = 0; other < count; ++other) {
        if (other == i) continue;
        const std::string line = "Name plate: " + kNames[static_cast<std::size_t>(other)] + " - picture " +
                                 pictures[static_cast<std::size_t>(other)] + "\n";
        EXPECT_NE(out.find(line), std::string::npos) << line << out;
      }
    }
    Program board({"games", "leaderboard", "leaderboard_race_count", "--server", address, "--data",
                   (root / kNames[0]).string()},
                  root / "board.out");
    ASSERT_EQ(board.Wait(30s), 0) << board.Output() << server->Output();
    const std::string table = board.Output();
    for (int i = 0; i < count; ++i) {
      const std::string row = R"(\n +\d  )" + kNames[static_cast<std::size_t>(i)] + R"( +1(  \(you\))?\n)";
      EXPECT_TRUE(std::regex_search(table, std::regex(row))) << row << "\n" << table;
    }
  }
};

class PlayersOnline : public OnlineRace, public ::testing::WithParamInterface<int> {};

// Two and four players (and bots on the free slots): one race, one table everywhere.
TEST_P(PlayersOnline, RaceOneRaceAndPrintOneTable) {
  ASSERT_NO_FATAL_FAILURE(Seat(GetParam()));
  std::vector<int> all;
  for (int i = 0; i < GetParam(); ++i) all.push_back(i);
  ASSERT_NO_FATAL_FAILURE(ExpectOneResult(all, 4));
  ASSERT_NO_FATAL_FAILURE(ExpectRankedAndPictured(GetParam()));
  for (int i = 1; i < GetParam(); ++i) {
    EXPECT_NE(players[static_cast<std::size_t>(i)]->Output().find("The room's creator chose track 0, 1 lap\n"),
              std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Counts, PlayersOnline, ::testing::Values(2, 4));

// Three players; one who is not the master presses Ctrl-C just after the start: it says
// goodbye (the server does not have to time it out), the others see it leave, and they
// finish among the cars still racing.
TEST_F(OnlineRace, AJoinerWhoPressesCtrlCLeavesAtOnce) {
  ASSERT_NO_FATAL_FAILURE(Seat(3));
  Program& bo = *players[1];
  bo.Signal(SIGINT);
  EXPECT_EQ(bo.Wait(20s), 130) << bo.Output();
  EXPECT_NE(bo.Output().find("chicane race: stopped by SIGINT; left the room\n"), std::string::npos) << bo.Output();
  EXPECT_EQ(bo.Output().find("Results:"), std::string::npos);
  ASSERT_TRUE(players[0]->WaitFor("Bo left the room", 20s)) << players[0]->Output();
  ASSERT_NO_FATAL_FAILURE(ExpectOneResult({0, 2}, 3));
  const std::string log = server->Output();
  EXPECT_TRUE(std::regex_search(log, std::regex("disconnected \"Bo\" \\([0-9.:]+\\): goodbye"))) << log;
}

// Three players; the master's program is killed mid-race. The next master drives its bots
// on, and both survivors finish with the same table: themselves and the bot.
TEST_F(OnlineRace, WhenTheMastersProgramIsKilledTheOthersFinishAlike) {
  ASSERT_NO_FATAL_FAILURE(Seat(3));
  players[0]->Signal(SIGKILL);
  EXPECT_EQ(players[0]->Wait(10s), 128 + SIGKILL);
  ASSERT_NO_FATAL_FAILURE(ExpectOneResult({1, 2}, 3));
  for (int i : {1, 2}) {
    const std::string out = players[static_cast<std::size_t>(i)]->Output();
    EXPECT_LT(TimeOf(Table(out), "Alex"), 0) << "the killed master's car is gone\n" << out;
  }
}

// Four players; the master's program is suspended for two seconds of the wall clock (eight
// of game time) just after the start, as a loaded machine can, and then goes on. Its view of
// the others' cars decides every result, and must still see each of them home.
TEST_F(OnlineRace, AMasterSuspendedForSecondsStillSeesEveryCarHome) {
  ASSERT_NO_FATAL_FAILURE(Seat(4));
  std::this_thread::sleep_for(1s);
  players[0]->Signal(SIGSTOP);
  std::this_thread::sleep_for(2s);
  players[0]->Signal(SIGCONT);
  ASSERT_NO_FATAL_FAILURE(ExpectOneResult({0, 1, 2, 3}, 4));
}

// SIGTERM in the lobby: the same goodbye, status 143, and the profile holds no race.
TEST_F(OnlineRace, SigtermInTheRoomLeavesWithStatus143) {
  Program alex({"race", "--server", address, "--room", "R", "--players", "2", "--name", "Alex", "--data",
                (root / "Alex").string(), "--time-rate", std::to_string(kTimeRate)},
               root / "Alex.out");
  ASSERT_TRUE(alex.WaitFor("In room", 30s)) << alex.Output();
  alex.Signal(SIGTERM);
  EXPECT_EQ(alex.Wait(20s), 143) << alex.Output();
  EXPECT_NE(alex.Output().find("chicane race: stopped by SIGTERM; left the room\n"), std::string::npos)
      << alex.Output();
  ASSERT_TRUE(server->WaitFor("\"Alex\"", 5s));
  EXPECT_TRUE(server->WaitFor("): goodbye", 10s)) << server->Output();
  Program profile({"profile", "--data", (root / "Alex").string()}, root / "profile.out");
  EXPECT_EQ(profile.Wait(20s), 0) << profile.Output();
  EXPECT_TRUE(std::regex_search(profile.Output(), std::regex("\nraces +0\n"))) << profile.Output();
}

}  // namespace
}  // namespace chicane::test
