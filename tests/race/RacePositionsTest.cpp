// Places for the race order: the master's fixed places hold, the rest fill what is free.

#include <gtest/gtest.h>

#include "race/RacePositions.h"

namespace chicane {
namespace {

struct PositionsCase {
  const char* name;
  std::vector<std::optional<std::int32_t>> fixed;  // in race order
  std::vector<std::int32_t> expected;
};

class Positions : public ::testing::TestWithParam<PositionsCase> {};

TEST_P(Positions, KeepTheMastersPlacesAndFillTheRestInOrder) {
  EXPECT_EQ(AssignPositions(GetParam().fixed), GetParam().expected);
}

constexpr std::nullopt_t kFree = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Cases, Positions,
    ::testing::Values(
        PositionsCase{"NoneFixedCountsFromOne", {kFree, kFree, kFree}, {1, 2, 3}},
        PositionsCase{"AllFixedKeepTheirPlaces", {1, 2, 3, 4}, {1, 2, 3, 4}},
        // Two finished cars sorted either way round keep the master's places.
        PositionsCase{"FixedPlacesOutOfOrderHold", {1, 3, 2, 4}, {1, 3, 2, 4}},
        PositionsCase{"AFreeCarSkipsAFixedPlace", {kFree, 1, kFree}, {2, 1, 3}},
        PositionsCase{"ALocalFinishOnTheMastersPlaceMovesOn", {1, kFree, 2, kFree}, {1, 3, 2, 4}},
        // A fixed car whose rivals have since left keeps the place it finished on.
        PositionsCase{"APlaceBeyondTheFieldStays", {kFree, 4}, {1, 4}},
        PositionsCase{"NoCars", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace chicane
