/*
 * Runs the splash into the main menu, then passes on presses and reports what changed. Take()
 * compares the Device with what it last saw (scene, panels, and counts of log lines and
 * addresses), so each call advances that shared state. The constructor calls it too and parks the
 * lines in pending_ for the first outside caller.
 */
#include "app/MenuSession.h"

#include <stdexcept>
#include <utility>

#include "platform/PreferenceKeys.h"
#include "platform/Toggle.h"
#include "platform/Transform.h"

namespace chicane::app {
namespace {

constexpr std::string_view kSplash = "Splash";
// The splash holds its logo for seconds; one that has not left after this long never will.
constexpr double kSplashBound = 60;

}  // namespace

MenuSession::MenuSession(Device& device) : device_(device), controls_(device, "the main menu") {
  if (!device_.HasScene(kSplash)) throw std::runtime_error("the content has no scene \"Splash\"");
  device_.LoadSceneNow(kSplash);
  // Taken while the splash is still up, because its panels can no longer be read once the scene
  // changes.
  pending_ = Take();
  while (device_.sceneName() == kSplash && device_.time().time < kSplashBound) controls_.Frame();
  if (device_.sceneName() != kMainMenu) {
    throw std::runtime_error("the splash led to \"" + device_.sceneName() + "\", not to the main menu");
  }
  // The frame in which the menu's components start.
  controls_.Frame();
  // Take() hands back the parked splash lines first and empties pending_, so this refills it in
  // order without duplicates.
  for (std::string& line : Take()) pending_.push_back(std::move(line));
}

bool MenuSession::Press(std::string_view path) {
  if (!InMenu()) return controls_.Fail("the main menu has gone before \"" + std::string(path) + "\"", false);
  return controls_.Press(path);
}

bool MenuSession::ToggleOn(std::string_view path) const {
  const GameObject* o = controls_.FindAny(path);
  // A missing object, or one without a Toggle, reads the same as a toggle that is off.
  const Toggle* toggle = o ? o->GetComponent<Toggle>() : nullptr;
  return toggle && toggle->isOn;
}

bool MenuSession::ShadowsDrawn() const { return device_.shadowQuality() == ShadowQuality::HardOnly; }

bool MenuSession::ShadowsStored() const { return device_.prefs().GetInt(keys::Shadows, 0) == 1; }

std::string MenuSession::PlayerName() const { return device_.prefs().GetString(keys::PlayerName); }

bool MenuSession::InMenu() const { return device_.sceneName() == kMainMenu && !device_.quitRequested(); }

std::vector<std::string> MenuSession::Take() {
  std::vector<std::string> lines = std::exchange(pending_, {});
  const std::vector<std::string>& log = device_.log().Lines();
  // The log keeps its newest lines only; a shorter log than seen was trimmed.
  if (logSeen_ > log.size()) logSeen_ = 0;
  // With 5 lines seen and 7 in the log, this adds the lines at 5 and 6.
  for (; logSeen_ < log.size(); ++logSeen_) lines.push_back("log " + log[logSeen_]);
  if (device_.sceneName() != lastScene_) {
    lastScene_ = device_.sceneName();
    lines.push_back("scene " + lastScene_);
    // Makes the new scene's panels count as changed even when their paths equal the old ones.
    lastPanels_.clear();
  }
  std::vector<std::string> panels;
  const GameObject* canvas = lastScene_ == kSplash || lastScene_ == kMainMenu ? device_.scene().Find("Canvas") : nullptr;
  if (canvas) {
    for (const Transform* child : canvas->transform().children()) {
      const GameObject& panel = child->gameObject();
      if (panel.activeInHierarchy()) panels.push_back("Canvas/" + panel.name);
    }
  }
  // A change lists the whole set again: when ExitPanel joins MenuPanel, both get a line. When the
  // last panel goes, nothing is printed.
  if (panels != lastPanels_) {
    for (const std::string& p : panels) lines.push_back("panel " + p);
    lastPanels_ = std::move(panels);
  }
  const std::vector<std::string>& urls = device_.openedUrls();
  for (; urlsSeen_ < urls.size(); ++urlsSeen_) lines.push_back("opened " + urls[urlsSeen_]);
  if (device_.quitRequested() && !quitSeen_) {
    quitSeen_ = true;
    lines.emplace_back("quit");
  }
  return lines;
}

}  // namespace chicane::app
