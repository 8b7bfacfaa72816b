// A stored car selection that names no car: the player races car 0, which is stored, as the
// garage would have done.

#include <gtest/gtest.h>

#include "platform/Value.h"
#include "support/GameTable.h"

namespace chicane::test {
namespace {

// Plays a one-lap, one-player race to its end for each bad index put in the garage, then looks for
// the fallback in the spawned car, the room properties, the preferences and the device log.
class StoredCarOutOfRange : public ::testing::TestWithParam<std::int32_t> {};

TEST_P(StoredCarOutOfRange, RacesCarZeroAndStoresIt) {
  GameTable table;
  app::RaceSessionOptions options;
  options.laps = 1;
  options.players = 1;
  options.timeLimit = 400;
  Seat& alex = table.Join("Alex", options, Garage{.car = GetParam()});
  ASSERT_TRUE(table.StepUntil([&] { return alex.session->over(); }, options.timeLimit)) << alex.Printed();
  ASSERT_TRUE(alex.session->succeeded()) << alex.session->failure() << "\n" << alex.Printed();

  ASSERT_NE(alex.manager(), nullptr);
  ASSERT_NE(alex.manager()->car.get(), nullptr) << "the race ran without the player's car";
  const auto& properties = alex.rooms().LocalPlayer().properties;
  ASSERT_TRUE(properties.contains("car"));
  EXPECT_EQ(ValueOr<std::int32_t>(properties.at("car"), -1), 0) << "the car shown to the room";
  // The default of -1 keeps a missing key from passing as a stored 0.
  EXPECT_EQ(alex.device->prefs().GetInt("SelectedCarIndex", -1), 0);
  EXPECT_TRUE(alex.device->log().Contains(" SelectedCarIndex 0"));
}

// GoogleTest names allow no minus sign, so -1 becomes "Negative"; a second negative value would
// repeat that name, and names must be unique.
INSTANTIATE_TEST_SUITE_P(Indexes, StoredCarOutOfRange, ::testing::Values(4, 7, -1, 2147483647),
                         [](const auto& info) { return info.param < 0 ? std::string("Negative") : std::to_string(info.param); });

}  // namespace
}  // namespace chicane::test
