#pragma once

#include <cstdint>
#include <string_view>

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

// The categories bought part by part, whose unlock flags the preferences keep per car.
inline constexpr CarPartCategories kPricedParts[] = {
    CarPartCategories::BumperFront, CarPartCategories::BumperRear, CarPartCategories::Spoyler,
    CarPartCategories::RearLights,  CarPartCategories::HeadLights, CarPartCategories::LowRide,
    CarPartCategories::Wheels,
};

// The name as written above, as analytics events spell it ("Wheels").
[[nodiscard]] constexpr std::string_view CarPartCategoryName(CarPartCategories cat) {
  switch (cat) {
    case CarPartCategories::BumperFront: return "BumperFront";
    case CarPartCategories::BumperRear: return "BumperRear";
    case CarPartCategories::Porog: return "Porog";
    case CarPartCategories::Spoyler: return "Spoyler";
    case CarPartCategories::RearLights: return "RearLights";
    case CarPartCategories::HeadLights: return "HeadLights";
    case CarPartCategories::LowRide: return "LowRide";
    case CarPartCategories::Tinting: return "Tinting";
    case CarPartCategories::Wheels: return "Wheels";
    case CarPartCategories::WheelsBonus: return "WheelsBonus";
    case CarPartCategories::SpoylerBonus: return "SpoylerBonus";
  }
  return "";
}

}  // namespace chicane
