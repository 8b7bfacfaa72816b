#pragma once

#include <cstdint>

namespace chicane {

// Phase of a race on one device, and of each car in it.
enum class RaceState : std::int32_t {
  PRE_START = 0,  // race managers only: the scene runs, the countdown has not been started
  COUNTDOWN = 1,  // the start is scheduled; cars wait on the grid
  RACING = 2,     // the start signal has been given
  FINISHED = 3,   // the car has completed its laps (for a manager: the local car has)
};

}  // namespace chicane
