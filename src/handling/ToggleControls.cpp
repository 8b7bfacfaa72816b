#include "handling/ToggleControls.h"

#include "handling/ControlScheme.h"
#include "platform/GameObject.h"
#include "platform/PreferenceKeys.h"
#include "platform/Runtime.h"
#include "platform/Toggle.h"
#include "platform/VehicleSettings.h"

namespace chicane {

ToggleControls::ToggleControls() {
  // A toggle appends its new state; a control that passes none chooses.
  Handle("OnSelectControls", [this](const Values& args) {
    ToggleChanged(ArgOr<std::int32_t>(args, 0, static_cast<std::int32_t>(kDefaultControlScheme)),
                  ArgOr<bool>(args, 1, true));
  });
  Handle("OnBtnOkSelectedControls", &ToggleControls::OnBtnOkSelectedControls);
}

void ToggleControls::Awake() {
  const std::int32_t stored =
      runtime().prefs().GetInt(keys::ControlType, static_cast<std::int32_t>(kDefaultControlScheme));
  controlType = static_cast<std::int32_t>(ClampControlScheme(stored));
  Show(controlType);
}

Toggle* ToggleControls::ToggleOf(std::int32_t type) const {
  GameObject* objects[] = {toggleGSensor, toggleArrows, toggleWheel};
  GameObject* object = objects[static_cast<std::size_t>(ClampControlScheme(type))];
  return object ? object->GetComponent<Toggle>() : nullptr;
}

void ToggleControls::ToggleChanged(std::int32_t type, bool on) {
  if (on) {
    OnSelectControls(type);
  } else if (static_cast<std::int32_t>(ClampControlScheme(type)) == controlType) {
    Show(controlType);
  }
}

void ToggleControls::OnSelectControls(std::int32_t type) {
  const ControlScheme scheme = ClampControlScheme(type);
  controlType = static_cast<std::int32_t>(scheme);
  runtime().prefs().SetInt(keys::ControlType, controlType);
  // Global: every car made from now on steers this way, and so does the one on screen.
  if (auto* settings = runtime().services().Find<VehicleSettings>()) {
    const SteeringSettings wanted = SettingsFor(scheme);
    settings->steeringWheel = wanted.steeringWheel;
    settings->accelerometerSteering = wanted.accelerometerSteering;
  }
  Show(controlType);
}

// The chosen toggle on first, so that the others' "off" arrives with the choice made.
void ToggleControls::Show(std::int32_t type) {
  if (Toggle* chosen = ToggleOf(type)) chosen->SetIsOn(true);
  for (std::int32_t other = 0; other <= 2; ++other) {
    if (other == type) continue;
    if (Toggle* t = ToggleOf(other)) t->SetIsOn(false);
  }
}

}  // namespace chicane
