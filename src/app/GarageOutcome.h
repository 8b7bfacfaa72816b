#pragma once
// How a run of a headless garage command ends, and the steps both garages share: showing a
// car, and requiring it to be open.

#include <cstdint>
#include <string>

#include "app/GarageSession.h"

namespace chicane::app {

// 0 done, 1 bad usage, 2 the game refused; the reason for 1 and 2.
struct Outcome {
  int status = 0;
  std::string reason;
};
[[nodiscard]] inline Outcome Done() { return {}; }
[[nodiscard]] inline Outcome Usage(std::string reason) { return {1, std::move(reason)}; }
[[nodiscard]] inline Outcome Refused(std::string reason) { return {2, std::move(reason)}; }

// A press that did not happen: a button the garage does not have is bad usage, one that the
// screen does not show is the game refusing.
[[nodiscard]] Outcome PressFailed(const GarageSession& s);
[[nodiscard]] std::string Coins(std::int32_t n);
[[nodiscard]] Outcome ShowCar(GarageSession& s, std::int32_t car);
// The car shown, and refused when it is still to be bought; `command` names the way to buy it.
[[nodiscard]] Outcome NeedOpen(GarageSession& s, std::int32_t car, const std::string& command = "chicane garage");

}  // namespace chicane::app
