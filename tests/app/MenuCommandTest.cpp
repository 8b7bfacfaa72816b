// `chicane menu` and `chicane garage showroom` run as their own processes over one profile,
// the way a script would use them: what each prints, what the profile keeps, and the day
// counter moved by --clock.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ProgramRun.h"

namespace chicane {
namespace {

namespace fs = std::filesystem;

using Outcome = test::ProgramOutcome;

// Runs a table of menu and garage commands in order, each as a process of its own, and compares
// the status and the printed text with what its row expects. The rows share one data folder, so
// settings, coins and the day counter carry over from row to row, and moving a row can change what
// later ones print. Chicane adds that folder to a command, while Program runs one without it,
// which is enough for the help texts.
class MenuCommand : public ::testing::Test {
 protected:
  fs::path root;

  void SetUp() override {
    root = fs::temp_directory_path() / ("chicane-menu-cli-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "data");
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(root);
  }
  Outcome Chicane(const std::string& command, const std::string& args) const {
    return Program(command + " --data '" + (root / "data").string() + "' " + args);
  }
  Outcome Program(const std::string& args) const { return test::RunChicane(root, args); }
};

TEST_F(MenuCommand, TheMenuAndTheShowroomAsAScriptUsesThem) {
  struct Run {
    const char* command;
    std::string args;
    int status;
    std::vector<std::string> printed;    // lines that must appear
    std::vector<std::string> notPrinted;  // texts that must not
  };
  // The first settings row changes the switch without --ok, so the stored value stays off until
  // the next row confirms it. The dated rows follow the gift counted at 10:00:00 on the first day:
  // exactly 24 hours later it is still day 1, and one second more makes it day 2.
  const Run runs[] = {
      {"menu", "", 0, {"scene Splash", "panel Canvas/Logo", "scene MainMenu", "panel Canvas/MenuPanel"}, {"opened"}},
      {"menu",
       "play --nickname '  Ann  '",
       0,
       {"pressed Canvas/MenuPanel/Play", "panel Canvas/LoginPanel", "scene Garage", "nickname \"Ann\""},
       {}},
      {"menu", "settings --shadows on", 0, {"panel Canvas/SettingsPanel", "shadows on  stored off"}, {}},
      {"menu", "settings --shadows on --ok", 0, {"shadows on  stored on"}, {}},
      {"menu", "rate", 0, {"opened https://play.google.com/store/apps/details?id=game.chicane"}, {}},
      {"menu", "press Canvas/MenuPanel/Vk", 0, {"log Social Group Link not defined"}, {"opened"}},
      {"menu", "exit --ok", 0, {"panel Canvas/ExitPanel", "pressed Canvas/ExitPanel/Yes", "quit"}, {}},
      {"menu", "press Canvas/NoSuchButton", 1, {}, {}},
      {"menu", "--clock 2026-13-01 play", 1, {}, {}},
      // Play stops at the garage's load: its first gift is counted on the first visit here.
      {"garage", "--clock '2100-01-01 10:00:00' showroom", 0,
       {"showroom SpoilerBonus0", "showroom RimBonusL0", "coins 100", "day 1"}, {}},
      {"garage", "--clock '2100-01-02 10:00:00' show", 0, {"day 1"}, {"dialog Canvas/DailyGift"}},
      {"garage", "--clock '2100-01-02 10:00:01' show", 0, {"day 2", "dialog Canvas/DailyGift"}, {}},
      {"garage", "--clock '2100-01-03 10:00:00' showroom", 0, {"showroom SpoilerBonus1", "showroom RimBonusL1"}, {}},
      {"garage", "press Escape", 0, {"coins 100"}, {}},
  };
  for (const Run& r : runs) {
    const std::string what = std::string(r.command) + " " + r.args;
    const Outcome o = Chicane(r.command, r.args);
    EXPECT_EQ(o.status, r.status) << what << "\n" << o.out << o.err;
    if (r.status) {
      EXPECT_FALSE(o.err.empty()) << what;
    }
    for (const std::string& line : r.printed) {
      // The added newline ties the text to the end of a line, so "day 1" is not found in "day 12".
      EXPECT_NE(o.out.find(line + "\n"), std::string::npos) << what << "\n" << o.out;
    }
    for (const std::string& text : r.notPrinted) {
      // No newline here: the text must not appear anywhere, even in the middle of a line.
      EXPECT_EQ(o.out.find(text), std::string::npos) << what << "\n" << o.out;
    }
  }
}

TEST_F(MenuCommand, EverySubcommandHasHelp) {
  for (const char* sub : {"", "play", "settings", "rate", "more", "exit", "press"}) {
    // The empty name asks for the help of `menu` itself.
    const Outcome o = Program(std::string("menu ") + sub + " --help");
    EXPECT_EQ(o.status, 0) << sub;
    EXPECT_NE(o.out.find("Usage"), std::string::npos) << sub << "\n" << o.out;
  }
  const Outcome showroom = Program("garage showroom --help");
  EXPECT_NE(showroom.out.find("showroom"), std::string::npos) << showroom.out;
}

}  // namespace
}  // namespace chicane
