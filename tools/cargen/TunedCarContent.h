#pragma once
// The component-tuned car kind: the race templates "TunedCar" + index, built on the physical
// cars "CarBody" + index with the painting and look of the car models; the part templates
// "TunedParts/..." that their tuning creates on mounts; and the garage scene "TunedGarage"
// that tunes them. Every car of the kind carries the same kit, one category per digit of
// the installed-parts string, so a string means the same parts on every model.

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CarBodyShape.h"
#include "CarContent.h"
#include "CarModels.h"

namespace chicane::cargen {

// The parts of each category of the kit, in installed-parts order.
struct TunedKit {
  int frontKits = 3;   // the stock bumper, then body kits
  int rearKits = 3;
  int skirts = 3;      // none, then side skirts
  int spoilers = 4;    // none, then wings; the last in its own carbon finish
  int rearLights = 3;
  int headLights = 3;
  std::vector<float> rideHeights = {0, 0.03f, 0.06f};  // metres down
  int tints = 3;                                          // clear, smoke, dark
  std::vector<float> rimScales = {0, 1.1f, 1.2f, 0};     // 0 keeps the rim's own size
};

[[nodiscard]] TunedKit Kit();
[[nodiscard]] std::string TunedCarTemplate(int index);  // "TunedCar" + index

// The tuning subtree of a car of the kind, tagged "Tuning", whose references are paths
// below `root` ("" in a template, the car's path in a scene); `colorButtons` are the paths
// of the garage's colour buttons, empty in a race.
[[nodiscard]] nlohmann::ordered_json TunedTuning(const CarModel& car, const CarBodyShape& shape, const std::string& root,
                                                 const nlohmann::ordered_json& colorButtons);
// The shown car below the tuning: the chassis with its stock parts, lights, windows and
// mounts, and (without a physical car under it) the wheel nodes.
[[nodiscard]] nlohmann::ordered_json TunedChassis(const CarModel& car, const CarBodyShape& shape);
[[nodiscard]] nlohmann::ordered_json TunedWheelNodes(const CarBodyShape& shape);

[[nodiscard]] std::vector<ContentFile> TunedCarContent(const std::filesystem::path& folder);

}  // namespace chicane::cargen
