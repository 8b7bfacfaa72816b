#pragma once
// The look of the four car models: their paint, how many variants each tuning category
// offers, where the parts sit on the body, and the bonus parts that every model can carry.
// Where the parts sit follows the physical car (see CarBodyShape).

#include <string>
#include <vector>

#include "platform/Math.h"

namespace chicane::cargen {

// How many variants a model offers of each shown category.
struct Variants {
  int frontBumpers = 1;
  int rearBumpers = 1;
  int spoilers = 1;
  int rearLights = 1;
  int headLights = 1;
  int rims = 1;
};

struct CarModel {
  int index = 0;             // the template is "Car" + index, built on "CarBody" + index
  std::string style;         // names the model's materials and textures
  std::vector<Color> paint;  // body palette
  Variants variants;
  std::vector<float> rideHeights;  // LowRide offsets, stock height first
  int price = 0;                   // coins in the garage; 0: every player has it from the start
};

[[nodiscard]] std::vector<CarModel> CarModels();

// The garage's price of each variant of a priced part on a model: the stock variant is free,
// each further one costs `base` more, and dearer models charge more for the same part.
[[nodiscard]] std::vector<int> PartPrices(const CarModel& car, int base, int variants);

// Base prices of the priced categories, in coins.
inline constexpr int kFrontBumperBase = 600;
inline constexpr int kRearBumperBase = 500;
inline constexpr int kSpoilerBase = 800;
inline constexpr int kRearLightsBase = 300;
inline constexpr int kHeadLightsBase = 350;
inline constexpr int kLowRideBase = 400;
inline constexpr int kRimsBase = 700;

// Shared by every model: rims are painted from the same choice of finishes.
[[nodiscard]] std::vector<Color> RimPaint();

// The bonus parts, one template each; a bonus rim serves the front and the rear wheels.
inline constexpr int kBonusSpoilers = 5;
inline constexpr int kBonusRims = 5;
[[nodiscard]] std::string BonusSpoilerTemplate(int k);
[[nodiscard]] std::string BonusRimTemplate(int k);

}  // namespace chicane::cargen
