// `chicane menu`: the splash and the main menu as a player uses them, headless. Each run
// starts the game's road at the splash over the player's profile, lets it lead into the main
// menu, presses the controls that the subcommand names one frame apart, and prints what each
// step showed: the panels, the addresses opened, the log lines, the scene loaded and the
// quitting. Exit status: 0 done, 2 the menu refused a press (with a one-line reason), 1 bad
// usage or an unusable data folder.

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ClockOption.h"
#include "app/Commands.h"
#include "app/GarageDevice.h"
#include "app/MenuSession.h"
#include "engine/ContentError.h"
#include "engine/SqlitePreferences.h"
#include "progress/FixedLocalClock.h"

namespace chicane::app {
namespace {

enum class MenuAction : std::uint8_t {
  Show,      // the splash and the main menu as they come up
  Play,      // play, with the nickname prompt when it asks
  Settings,  // the settings panel: shadows, confirmed or not
  Rate,      // the store page of the game
  More,      // more games
  Exit,      // the exit confirmation, and quitting with --ok
  Press,     // any controls by path
};

struct MenuOptions {
  MenuAction action = MenuAction::Show;
  std::string data;
  std::string clock;
  std::optional<std::string> nickname;
  std::string shadows;  // "on", "off" or empty: leave the toggle
  bool ok = false;
  std::vector<std::string> buttons;
};

constexpr const char* kPanel = "Canvas/MenuPanel/";

constexpr const char* kMenuProgram = "chicane menu";

class MenuRun {
 public:
  explicit MenuRun(MenuSession& s) : s_(s) { Print(); }

  bool Press(const std::string& path) {
    if (!s_.Press(path)) return false;
    std::printf("pressed %s\n", path.c_str());
    Print();
    return true;
  }
  void Print() {
    for (const std::string& line : s_.Take()) std::printf("%s\n", line.c_str());
  }

 private:
  MenuSession& s_;
};

bool Play(MenuSession& s, MenuRun& run, const MenuOptions& o) {
  if (!run.Press(std::string(kPanel) + "Play")) return false;
  if (!s.Showing("Canvas/LoginPanel")) return true;
  if (o.nickname && !s.Type("Canvas/LoginPanel/Nickname", *o.nickname)) return false;
  if (!run.Press("Canvas/LoginPanel/Ok")) return false;
  std::printf("nickname \"%s\"\n", s.PlayerName().c_str());
  return true;
}

bool Settings(MenuSession& s, MenuRun& run, const MenuOptions& o) {
  const std::string toggle = "Canvas/SettingsPanel/Shadows";
  if (!run.Press(std::string(kPanel) + "Settings")) return false;
  if (!o.shadows.empty() && s.ToggleOn(toggle) != (o.shadows == "on") && !run.Press(toggle)) return false;
  if (!run.Press(o.ok ? "Canvas/SettingsPanel/Ok" : "Canvas/SettingsPanel/Back")) return false;
  const auto onOff = [](bool on) { return on ? "on" : "off"; };
  std::printf("shadows %s  stored %s\n", onOff(s.ShadowsDrawn()), onOff(s.ShadowsStored()));
  return true;
}

bool Exit(MenuRun& run, const MenuOptions& o) {
  if (!run.Press(std::string(kPanel) + "Exit")) return false;
  return run.Press(o.ok ? "Canvas/ExitPanel/Yes" : "Canvas/ExitPanel/No");
}

bool Act(MenuSession& s, MenuRun& run, const MenuOptions& o) {
  switch (o.action) {
    case MenuAction::Show: return true;
    case MenuAction::Play: return Play(s, run, o);
    case MenuAction::Settings: return Settings(s, run, o);
    case MenuAction::Rate: return run.Press(std::string(kPanel) + "Rate");
    case MenuAction::More: return run.Press(std::string(kPanel) + "More");
    case MenuAction::Exit: return Exit(run, o);
    case MenuAction::Press:
      for (const std::string& b : o.buttons) {
        if (!run.Press(b)) return false;
      }
      return true;
  }
  return true;
}

int RunMenu(const MenuOptions& o) {
  std::unique_ptr<GarageDevice> game;
  try {
    game = OpenGarageDevice(o.data, "chicane menu", [&o](PlayerDeviceOptions& d) {
      if (const auto at = ClockTime(o.clock)) d.clock = std::make_unique<FixedLocalClock>(*at);
    });
  } catch (const StoreError& e) {
    return Fail(kMenuProgram, 1, e.what());
  } catch (const ContentError& e) {
    return Fail(kMenuProgram, 1, e.what());
  }
  try {
    MenuSession session(*game->device);
    MenuRun run(session);
    if (!Act(session, run, o)) return Fail(kMenuProgram, session.missing() ? 1 : 2, session.failure());
    return 0;
  } catch (const ContentError& e) {
    return Fail(kMenuProgram, 1, e.what());
  } catch (const StoreError& e) {
    return Fail(kMenuProgram, 1, e.what());
  } catch (const std::runtime_error& e) {
    return Fail(kMenuProgram, 1, e.what());
  }
}

}  // namespace

void AddMenuCommand(CLI::App& app, int& exitStatus) {
  auto o = std::make_shared<MenuOptions>();
  CLI::App* menu = app.add_subcommand("menu", "The splash and the main menu, headless: play, settings, rate, exit");
  menu->add_option("--data", o->data,
                   "the profile's data folder (default: $XDG_DATA_HOME/chicane or ~/.local/share/chicane)");
  AddClockOption(*menu, o->clock);
  menu->footer("Prints a line per step: the scene, each panel shown, the addresses opened, the log, quitting.\n"
               "Exit status: 0 done, 2 the menu refused a press (the reason on stderr), 1 bad usage or data folder.");

  CLI::App* play = menu->add_subcommand("play", "Press play; type the nickname when the menu asks for one");
  play->add_option("--nickname", o->nickname, "the nickname to type into the prompt (default: type nothing)");
  play->callback([o] { o->action = MenuAction::Play; });

  CLI::App* settings = menu->add_subcommand("settings", "Open the settings, set the shadows, confirm with --ok");
  settings->add_option("--shadows", o->shadows, "turn the shadows toggle on or off")->check(CLI::IsMember({"on", "off"}));
  settings->add_flag("--ok", o->ok, "confirm, which stores the setting (default: leave by Back)");
  settings->callback([o] { o->action = MenuAction::Settings; });

  menu->add_subcommand("rate", "Press rate, which opens the game's store page")->callback([o] {
    o->action = MenuAction::Rate;
  });
  menu->add_subcommand("more", "Press more games, which opens their address")->callback([o] {
    o->action = MenuAction::More;
  });

  CLI::App* exit = menu->add_subcommand("exit", "Press exit; quit with --ok, or go back to the menu");
  exit->add_flag("--ok", o->ok, "confirm, which quits the game");
  exit->callback([o] { o->action = MenuAction::Exit; });

  CLI::App* press = menu->add_subcommand("press", "Press controls by their scene paths");
  press->add_option("buttons", o->buttons, "e.g. Canvas/MenuPanel/Vk Canvas/MenuPanel/Exit")->required();
  press->callback([o] { o->action = MenuAction::Press; });

  menu->final_callback([o, &exitStatus] { exitStatus = RunMenu(*o); });
}

}  // namespace chicane::app
