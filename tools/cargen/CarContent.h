#pragma once
// The car templates "Car" + index: the physical car "CarBody" + index completed with the
// components of a racing car (networked identity and state stream, progress tracker, HUD and
// appearance exchange, name plate, tuning in race mode, odometer) and with the shown parts
// that the tuning switches: body, bumpers, spoilers, lights, rims, bonus mount points and
// the name plate. Also the bonus part templates that a race car copies onto its mounts, the
// garage copies "GarageCar" + index and the garage scene that shows them.

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CarBodyShape.h"
#include "CarModels.h"

namespace chicane::cargen {

// The shown wheels, race and tuned cars alike: tyres the size of the wheel colliders (metres).
inline constexpr float kWheelRadius = 0.33f, kTyreWidth = 0.24f;

struct ContentFile {
  std::string path;  // under the content folder, e.g. "templates/Car0.json"
  nlohmann::ordered_json document;
};

// Reads the physical cars from the content folder `folder`; throws std::runtime_error when one
// cannot be used.
[[nodiscard]] std::vector<ContentFile> CarContent(const std::filesystem::path& folder);

}  // namespace chicane::cargen
