/*
 * Maps what a GarageSession reports to an Outcome; a nonzero status passes up unchanged, so later
 * checks are skipped.
 */
#include "app/GarageOutcome.h"

#include "menus/GarageController.h"

namespace chicane::app {

Outcome PressFailed(const GarageSession& s) { return s.missing() ? Usage(s.failure()) : Refused(s.failure()); }

std::string Coins(std::int32_t n) { return std::to_string(n) + " coins"; }

Outcome ShowCar(GarageSession& s, std::int32_t car) {
  if (!s.ShowCar(car)) return PressFailed(s);
  return Done();
}

Outcome NeedOpen(GarageSession& s, std::int32_t car, const std::string& command) {
  // Showing comes first because it rejects an index outside the garage before IsCarOpen is asked
  // about it.
  if (Outcome o = ShowCar(s, car); o.status) return o;
  if (!s.garage().IsCarOpen(car)) {
    return Refused("car " + std::to_string(car) + " is locked: buy it first (" + command + " buy " +
                   std::to_string(car) + ")");
  }
  return Done();
}

}  // namespace chicane::app
