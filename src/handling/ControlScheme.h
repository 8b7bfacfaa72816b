#pragma once
// The player's control scheme for driving, stored as an integer under "ControlType": which
// toggle shows it and how the vehicle controller's two global steering settings follow it.

#include <cstdint>

namespace chicane {

enum class ControlScheme : std::int32_t {
  Tilt = 0,    // steer by tilting the device: accelerometer steering on
  Arrows = 1,  // arrow buttons: neither the wheel nor the accelerometer
  Wheel = 2,   // the on-screen steering wheel
};

// What a missing key stands for.
inline constexpr ControlScheme kDefaultControlScheme = ControlScheme::Arrows;

// A stored or chosen value brought into the schemes: below 0 is tilt, above 2 the wheel.
[[nodiscard]] ControlScheme ClampControlScheme(std::int32_t value);

struct SteeringSettings {
  bool steeringWheel = false;
  bool accelerometerSteering = false;
  friend bool operator==(const SteeringSettings&, const SteeringSettings&) = default;
};

[[nodiscard]] SteeringSettings SettingsFor(ControlScheme scheme);

}  // namespace chicane
