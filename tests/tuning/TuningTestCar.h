#pragma once
// A car model for the tuning tests, built as content so that the component gets its fields
// the way a scene file gives them: `variants` objects per category, nine body and rim
// colours, light textures with one glow texture fewer, bonus variants and mount points, and
// in the garage the prices beside the tuning, as the garage's cars have them.

#include <string>

#include <nlohmann/json.hpp>

#include "engine/ContentLibrary.h"
#include "platform/Math.h"

namespace chicane::test {

struct CarModel {
  bool garage = false;
  int variants = 3;
  int bonusVariants = 2;
  // Fields of a TuningManagerPrices beside the tuning component; none when null.
  nlohmann::json prices = nullptr;
};

// Adds the template "Car" and the bonus part templates "Parts/..." to `content`.
void AddCarTemplates(ContentLibrary& content, const CarModel& model);

// The colour that the test palettes hold at index i.
[[nodiscard]] Color BodyColor(int i);
[[nodiscard]] Color RimColor(int i);

}  // namespace chicane::test
