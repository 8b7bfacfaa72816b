#pragma once
// A garage as a player uses it, headless: loads the scene "Garage" (or "TunedGarage") on a
// Device, presses its buttons by their scene paths (and the back key) one frame apart on
// virtual time, and reads back what the screen shows. No garage rule lives here; every change
// is made by pressing.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ScreenControls.h"
#include "engine/Device.h"

namespace chicane {
class GarageController;
class TuningManagerCar;
class TuningManagerPrices;
}  // namespace chicane

namespace chicane::app {

// One car of the garage as the screen shows it.
struct GarageCarView {
  std::int32_t index = 0;
  bool open = false;
  bool selected = false;
  std::int32_t price = 0;  // for a car still locked; 0 when not for sale
};

// The shown car's tuning as the shop holds it.
struct GarageTuningView {
  std::string installedParts;  // the installed-parts string
  std::string tuningBonus;     // the tuning-bonus string
  std::int32_t bodyColor = 0;
  std::int32_t rimColor = 0;
  std::vector<std::pair<std::string, std::string>> unlocked;  // category name, flags
};

struct GarageView {
  std::int32_t coins = 0;
  std::int32_t day = 0;  // the daily gift's day counter
  std::int32_t shown = 0;
  std::int32_t selected = 0;
  std::vector<GarageCarView> cars;
  GarageTuningView tuning;       // of the shown car
  std::vector<std::string> open;  // the dialogs showing, by path
};

class GarageSession {
 public:
  // Loads the garage scene `scene` on `device` and runs its first frame.
  explicit GarageSession(Device& device, std::string_view scene = "Garage");

  // Presses the control at `path` ("Canvas/Next"), or the back key for "Escape", and runs a
  // frame. False with the reason in failure() when the scene has no such control (`missing`
  // then true) or does not show it.
  bool Press(std::string_view path);
  // Next until `car` is shown; false when the garage has no such car.
  bool ShowCar(std::int32_t car);
  // Opens the showroom as a player does, from the gift notice when it shows and by the
  // garage's control otherwise, and lets its steps run on virtual time until it is back in
  // the garage: what it showed, one entry per step ("SpoilerBonus1", "RimBonusL1", or
  // "nothing" for a day without parts). False when it could not be opened or did not return.
  bool VisitShowroom(std::vector<std::string>& shown);
  // Leaves as a player does, by the back key, unless a press has left already.
  void Leave();
  // Frames of virtual time while the player looks at the screen.
  void Wait(double seconds);
  // Frames until `done` answers true, for at most `seconds`; false when it never did.
  bool WaitUntil(const std::function<bool()>& done, double seconds);

  [[nodiscard]] bool Showing(std::string_view path) const { return controls_.Showing(path); }
  // The object at `path` from a root object, shown or not; nullptr when there is none.
  [[nodiscard]] GameObject* FindAny(std::string_view path) const { return controls_.FindAny(path); }
  // The text of the label at `path`; empty when there is none.
  [[nodiscard]] std::string Text(std::string_view path) const { return controls_.Text(path); }
  // What the screen shows; once a press has left the garage, what it showed last.
  [[nodiscard]] GarageView View() const;
  [[nodiscard]] const std::string& failure() const { return controls_.failure(); }
  [[nodiscard]] bool missing() const { return controls_.missing(); }
  [[nodiscard]] GarageController& garage() const { return *garage_; }
  // The shown car's tuning and prices.
  [[nodiscard]] TuningManagerCar* Car() const;
  [[nodiscard]] TuningManagerPrices* Prices() const;

 private:
  Device& device_;
  std::string scene_;
  ScreenControls controls_;
  GarageController* garage_ = nullptr;
  std::optional<GarageView> left_;  // the last view, once the garage has gone
};

}  // namespace chicane::app
