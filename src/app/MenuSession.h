#pragma once
// The splash and the main menu as a player uses them, headless: starts the game's road at
// the scene "Splash" on a Device, lets it run on virtual time into the main menu, presses the
// menu's controls by their scene paths one frame apart, and tells what each step showed: the
// panels, the addresses opened, the log lines, the scene loaded and the quitting. No menu
// rule lives here; every change is made by pressing.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "app/ScreenControls.h"
#include "engine/Device.h"

namespace chicane::app {

class MenuSession {
 public:
  static constexpr std::string_view kMainMenu = "MainMenu";

  // Loads the splash and runs it until the main menu is up; throws std::runtime_error when
  // the content has no splash or it never leads to the main menu.
  explicit MenuSession(Device& device);

  // Presses the control at `path`; false with the reason in failure().
  bool Press(std::string_view path);
  bool Type(std::string_view path, std::string_view text) { return controls_.Type(path, text); }
  [[nodiscard]] bool Showing(std::string_view path) const { return controls_.Showing(path); }
  [[nodiscard]] bool ToggleOn(std::string_view path) const;
  // The shadows as the Device draws them, and as the profile stores the setting.
  [[nodiscard]] bool ShadowsDrawn() const;
  [[nodiscard]] bool ShadowsStored() const;
  // The nickname the profile stores.
  [[nodiscard]] std::string PlayerName() const;
  // Whether the main menu is still the scene: false once a press loaded another or quit.
  [[nodiscard]] bool InMenu() const;

  // What happened since the last call, one line each: "scene NAME", "panel PATH" for each
  // panel of the splash's or the menu's canvas that shows, "opened ADDRESS", "log LINE", "quit".
  [[nodiscard]] std::vector<std::string> Take();

  [[nodiscard]] const std::string& failure() const { return controls_.failure(); }
  [[nodiscard]] bool missing() const { return controls_.missing(); }

 private:
  Device& device_;
  ScreenControls controls_;
  std::vector<std::string> pending_;  // what the splash showed, until the first Take
  std::string lastScene_;
  std::vector<std::string> lastPanels_;
  std::size_t urlsSeen_ = 0;
  std::size_t logSeen_ = 0;
  bool quitSeen_ = false;
};

}  // namespace chicane::app
