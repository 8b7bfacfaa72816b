#pragma once
// What the component-tuned garage's screen shows, read from a GarageSession over the scene
// "TunedGarage": the cars as the garage shows them, and the shown car's tuning as its tuning
// controller holds it, category by category.

#include <cstdint>
#include <string>
#include <vector>

#include "app/GarageSession.h"

namespace chicane {
class TuningController;
}

namespace chicane::app {

struct TunedCategoryView {
  std::string name;          // the category cell's name ("Spoiler")
  std::int32_t shown = -1;   // the part shown; -1 when none
  std::int32_t price = 0;    // of the part shown when it is locked, else 0
  std::string unlocked;      // one flag per part: "1010"
};

struct TunedGarageView {
  GarageView garage;           // coins, cars, dialogs of the car half
  std::string installedParts;  // as the controller would store it now
  std::int32_t bodyColor = 0;
  std::string category;        // the category shown; empty when none
  std::vector<TunedCategoryView> categories;  // by category value
  std::vector<std::string> open;              // the part dialogs showing, by path
};

// The path of the category cells; each cell is named after its category.
inline constexpr const char* kTunedCategoryCells = "Canvas/Tuning/Categories";

[[nodiscard]] TuningController* TunedController(const GarageSession& session);
[[nodiscard]] TunedGarageView ReadTunedGarage(const GarageSession& session);

}  // namespace chicane::app
