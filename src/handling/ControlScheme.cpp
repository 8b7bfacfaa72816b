/*
 * Turns any stored integer into a valid scheme, and a scheme into the two steering flags, of which
 * at most one is true.
 */
#include "handling/ControlScheme.h"

#include <algorithm>

namespace chicane {

ControlScheme ClampControlScheme(std::int32_t value) {
  return static_cast<ControlScheme>(std::clamp(value, static_cast<std::int32_t>(ControlScheme::Tilt),
                                               static_cast<std::int32_t>(ControlScheme::Wheel)));
}

SteeringSettings SettingsFor(ControlScheme scheme) {
  return {.steeringWheel = scheme == ControlScheme::Wheel, .accelerometerSteering = scheme == ControlScheme::Tilt};
}

}  // namespace chicane
