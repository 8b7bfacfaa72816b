#pragma once

#include <cstdint>

namespace chicane {

// A tuning category. The first nine are also the positions of their digits in the
// installed-parts string; the two bonus categories live in the tuning-bonus string.
enum class CarPartCategories : std::int32_t {
  BumperFront = 0,   // one object of frontBumper shown
  BumperRear = 1,    // one object of rearBumper shown
  Porog = 2,         // carried through unchanged, nothing shown
  Spoyler = 3,       // one regular spoiler shown; digit 9 means the bonus spoiler
  RearLights = 4,    // rear-light textures swapped
  HeadLights = 5,    // headlight textures swapped
  LowRide = 6,       // part of the car lowered by an offset
  Tinting = 7,       // carried through unchanged, nothing shown
  Wheels = 8,        // one regular rim variant on all four wheels; digit 9 means bonus rims
  WheelsBonus = 9,   // bonus rims, field 1 of the tuning-bonus string
  SpoylerBonus = 10, // bonus spoiler, field 0 of the tuning-bonus string
};

}  // namespace chicane
