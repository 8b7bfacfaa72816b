#pragma once
// The player's choice of control scheme on three toggles, one per scheme: shows the stored
// choice, stores a new one under "ControlType" and switches the vehicle controller's global
// steering settings to match.
//
// Each toggle's change calls OnSelectControls with its scheme and its new state. Only the
// toggle that was switched on chooses: the other two are switched off, and their "off"
// notifications change nothing, so the stored scheme is always the one chosen whatever order
// the notifications come in. Switching the chosen toggle itself off switches it back on: one
// scheme is always chosen.

#include <cstdint>

#include "platform/Component.h"
#include "platform/FieldSchema.h"

namespace chicane {

class GameObject;
class Toggle;

class ToggleControls : public Component {
 public:
  ToggleControls();

  GameObject* toggleGSensor = nullptr;  // scheme 0, tilt
  GameObject* toggleArrows = nullptr;   // scheme 1, arrow buttons
  GameObject* toggleWheel = nullptr;    // scheme 2, on-screen wheel
  std::int32_t controlType = 1;

  static void Fields(auto& f) {
    f.Field("toggleGSensor", &ToggleControls::toggleGSensor);
    f.Field("toggleArrows", &ToggleControls::toggleArrows);
    f.Field("toggleWheel", &ToggleControls::toggleWheel);
    f.Field("controlType", &ToggleControls::controlType);
  }

  // Stores and applies scheme `type` (clamped into the schemes) and shows it on its toggle.
  void OnSelectControls(std::int32_t type);
  // The confirm button: the choice is stored as it is made, so there is nothing left to do.
  void OnBtnOkSelectedControls() {}

 protected:
  void Awake() override;

 private:
  void ToggleChanged(std::int32_t type, bool on);
  void Show(std::int32_t type);
  [[nodiscard]] Toggle* ToggleOf(std::int32_t type) const;
};

}  // namespace chicane
