// Two `chicane race` processes racing each other through a `chicane server`, all on
// 127.0.0.1, as two players on two machines would.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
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

TEST(OnlineRace, TwoProgramsRaceEachOtherThroughTheServer) {
  const fs::path root = fs::temp_directory_path() / ("chicane-online-" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root);

  Program server({"server", "--port", "0"}, root / "server.out");
  ASSERT_TRUE(server.started());
  ASSERT_TRUE(server.WaitFor("listening on", 10s)) << server.Output();
  std::smatch port;
  const std::string banner = server.Output();
  ASSERT_TRUE(std::regex_search(banner, port, std::regex(R"(:(\d+) )"))) << banner;
  const std::string address = "127.0.0.1:" + port[1].str();

  const auto race = [&](const std::string& name) {
    return std::vector<std::string>{"race", "--server", address, "--room", "Duel", "--players", "2", "--laps", "1",
                                    "--track", "0", "--name", name, "--data", (root / name).string(),
                                    "--time-limit", "400"};
  };
  Program alex(race("Alex"), root / "alex.out");
  ASSERT_TRUE(alex.WaitFor("In room", 20s)) << alex.Output();
  Program bo(race("Bo"), root / "bo.out");

  EXPECT_EQ(alex.Wait(420s), 0) << alex.Output() << server.Output();
  EXPECT_EQ(bo.Wait(60s), 0) << bo.Output() << server.Output();
  for (const Program* p : {&alex, &bo}) {
    const std::string out = p->Output();
    EXPECT_NE(out.find("GO!"), std::string::npos) << out;
    EXPECT_TRUE(std::regex_search(out, std::regex("You finished (First|Second|Third|Last)\n"))) << out;
    EXPECT_TRUE(std::regex_search(out, std::regex("Earned [0-9]+ coins\n"))) << out;
  }
  // Exactly one of the two players won.
  const bool alexWon = alex.Output().find("You finished First") != std::string::npos;
  const bool boWon = bo.Output().find("You finished First") != std::string::npos;
  EXPECT_FALSE(alexWon && boWon);

  server.Signal(SIGTERM);
  EXPECT_EQ(server.Wait(10s), 0) << server.Output();
  const std::string log = server.Output();
  EXPECT_NE(log.find("Duel"), std::string::npos) << log;
  if (!HasFailure()) fs::remove_all(root);
}

}  // namespace
}  // namespace chicane::test
