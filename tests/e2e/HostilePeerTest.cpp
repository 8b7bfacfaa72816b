// A race of two players in which one of them forges remote calls through the room server: to
// operations that are not remote, master-only calls from a player who is not the master,
// calls about the other player's car, and junk numbers from the master itself. The race
// must end for both exactly as it would have without them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/NetworkView.h"
#include "platform/RemoteCallNames.h"
#include "platform/TextLabel.h"
#include "race/CarRaceControl.h"
#include "race/RaceReward.h"
#include "support/GameTable.h"
#include "tuning/TuningManagerCar.h"

namespace chicane::test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

app::RaceSessionOptions OneLap(std::int32_t players) {
  app::RaceSessionOptions o;
  o.laps = 1;
  o.players = players;
  o.timeLimit = kRaceBound;
  return o;
}

app::RaceSessionOptions PeerJoiner() {
  app::RaceSessionOptions o = OneLap(0);
  o.joinOpenRoom = true;
  return o;
}

std::int32_t ViewId(const Component& c) { return c.GetComponent<NetworkView>()->viewId; }

// The seat's race as far as it has come; a seat that has left the race scene has none.
bool Racing(Seat& seat, float forSeconds = 0) {
  const RaceManager* manager = seat.manager();
  return manager && manager->state == RaceState::RACING && manager->raceTime > forSeconds;
}

// What a forged call must not have changed on the victim by the end of the race.
void ExpectAnHonestEnd(Seat& victim, const Garage& garage) {
  ASSERT_TRUE(victim.session->succeeded()) << victim.session->failure() << "\n" << victim.Printed();
  ASSERT_NE(victim.manager(), nullptr) << "still in the race scene";
  RaceManager& manager = *victim.manager();
  const CarRaceControl& own = *manager.localCar.get();
  EXPECT_FALSE(own.bot) << "a player's own car is no bot";
  EXPECT_GT(own.raceTime, 10) << "a whole lap driven, not a result taken before it";
  const auto reward = CalcReward(static_cast<std::int32_t>(manager.carControllers.size()), own.currentPosition);
  ASSERT_TRUE(reward.has_value()) << own.currentPosition;
  // The room's laps out of the track's own three.
  EXPECT_EQ(manager.rewardedGUI->text,
            "Earned " + std::to_string(AmountForLaps(reward->amount, manager.totalLaps, 3)) + " coins");
  const auto* look = own.GetComponent<TuningManagerCar>();
  EXPECT_EQ(look->carColorInt, garage.color);
  EXPECT_EQ(look->rimColorInt, garage.rimColor);
  EXPECT_EQ(look->installedPartsStr, garage.installedParts);
  EXPECT_THAT(victim.Printed(), ::testing::Not(HasSubstr("-2147483647")));
}

// Bo, who is not the master, forges calls at Alex's race manager and car before the start
// and again mid-race. Alex refuses or drops every one, with a line naming it and Bo.
TEST(HostilePeer, APlayerWhoIsNotTheMasterChangesNothingOfAnotherPlayer) {
  GameTable table;
  const Garage alexGarage{1, "121212121", 3, 5};
  Seat& alex = table.Join("Alex", OneLap(2), alexGarage);
  ASSERT_TRUE(table.StepUntil([&] { return alex.rooms().InRoom(); }, 20));
  Seat& bo = table.Join("Bo", PeerJoiner());
  ASSERT_TRUE(table.StepUntil([&] { return alex.manager() && alex.manager()->localCar && bo.manager(); }, 30));
  const std::int32_t managerView = ViewId(*alex.manager());
  const std::int32_t carView = ViewId(*alex.manager()->localCar.get());
  const std::string fromBo = "' from actor " + std::to_string(bo.rooms().LocalPlayer().actorNumber) + ": ";

  struct Forged {
    std::string_view operation;
    bool toCar;  // else to the race manager
    Values args;
    const char* verdict;  // Alex's log line: verdict, operation, sender, then the reason
    const char* reason;
  };
  const Forged forged[] = {
      {remote::StartCountdown, false, {std::numeric_limits<double>::quiet_NaN()}, "Refused", "only the master client may send it"},
      {remote::CorrectedTimeAndPosition, true, {0.0f, std::int32_t{4}}, "Refused", "only the master client may send it"},
      {remote::ReceiveColor, true, {std::int32_t{7}, std::string("Alex")}, "Refused", "only the owner of"},
      {remote::ReceiveColorRims, true, {std::int32_t{7}, std::string("Alex")}, "Refused", "only the owner of"},
      {remote::ReceiveTuning, true, {std::string("999999999"), std::string("Alex")}, "Refused", "only the owner of"},
      {remote::ReceiveTuningBonus, true, {std::string("junk"), std::string("Alex")}, "Refused", "only the owner of"},
      {remote::NetInitAvatar, true, {true}, "Refused", "only the owner of"},
      {"OnNetworkInstantiate", true, {std::int32_t{2}}, "Dropped", "has no such remote operation"},
      {"ResetToMenu", false, {}, "Dropped", "has no such remote operation"},
      {"StopCar", true, {}, "Dropped", "has no such remote operation"},
  };
  auto forge = [&] {
    for (const Forged& f : forged) {
      ASSERT_TRUE(bo.rooms().RemoteCall(f.toCar ? carView : managerView, f.operation, TargetGroup::Others, f.args));
    }
  };
  ASSERT_NO_FATAL_FAILURE(forge());
  ASSERT_TRUE(table.StepUntil([&] { return Racing(alex, 3); }, 30)) << alex.Printed();
  ASSERT_NO_FATAL_FAILURE(forge());
  ASSERT_TRUE(table.StepUntil([&] { return Racing(alex, 4); }, 10)) << alex.Printed();
  EXPECT_EQ(alex.manager()->localCar->state, RaceState::RACING) << "a forged result ends no race";

  ASSERT_TRUE(table.StepUntil([&] { return table.AllOver(); }, kRaceBound));
  ASSERT_NO_FATAL_FAILURE(ExpectAnHonestEnd(alex, alexGarage));
  EXPECT_TRUE(bo.session->succeeded()) << bo.session->failure();
  const auto& lines = alex.device->log().Lines();
  for (const Forged& f : forged) {
    const std::string call = std::string(f.verdict) + " remote call '" + std::string(f.operation) + fromBo;
    EXPECT_THAT(lines, Contains(::testing::AllOf(::testing::StartsWith(call), HasSubstr(f.reason)))) << f.operation;
  }
}

// The master forges junk numbers: a start that is no time and results that are no time or
// no place. Bo's device refuses each and races on the master's true start and results.
TEST(HostilePeer, JunkNumbersFromTheMasterAreRefused) {
  GameTable table;
  Seat& alex = table.Join("Alex", OneLap(2));
  ASSERT_TRUE(table.StepUntil([&] { return alex.rooms().InRoom(); }, 20));
  const Garage boGarage{2, "212121212", 4, 6};
  Seat& bo = table.Join("Bo", PeerJoiner(), boGarage);
  ASSERT_TRUE(table.StepUntil([&] { return alex.manager() != nullptr; }, 30));
  // Sent before the master's own start, which waits for Bo's load: Bo gets the junk first.
  ASSERT_EQ(alex.manager()->state, RaceState::PRE_START);
  const std::int32_t managerView = ViewId(*alex.manager());
  const double starts[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                           -2147483649.0, 1e12};
  for (const double start : starts) {
    ASSERT_TRUE(alex.rooms().RemoteCall(managerView, remote::StartCountdown, TargetGroup::Others, {start}));
  }
  ASSERT_TRUE(table.StepUntil([&] { return bo.manager() && bo.manager()->localCar; }, 10));
  const std::int32_t boCar = ViewId(*bo.manager()->localCar.get());
  const Values results[] = {{kNaN, std::int32_t{1}}, {-5.0f, std::int32_t{1}}, {12.0f, std::int32_t{0}},
                            {12.0f, std::int32_t{2147483647}}};
  for (const Values& r : results) {
    ASSERT_TRUE(alex.rooms().RemoteCall(boCar, remote::CorrectedTimeAndPosition, TargetGroup::Others, r));
  }

  ASSERT_TRUE(table.StepUntil([&] { return table.AllOver(); }, kRaceBound));
  ASSERT_NO_FATAL_FAILURE(ExpectAnHonestEnd(bo, boGarage));
  ASSERT_NE(alex.manager(), nullptr);
  EXPECT_EQ(bo.manager()->startTimestamp, alex.manager()->startTimestamp) << "the master's true start";
  const auto& lines = bo.device->log().Lines();
  for (const char* refused : {"StartCountdown: refused start time nan", "StartCountdown: refused start time inf",
                              "StartCountdown: refused start time -2147483649.000000",
                              "StartCountdown: refused start time 1000000000000.000000"}) {
    EXPECT_THAT(lines, Contains(std::string(refused)));
  }
  EXPECT_THAT(lines, Contains(HasSubstr("CorrectedTimeAndPosition: refused time nan and place 1")));
  EXPECT_THAT(lines, Contains(HasSubstr("and place 2147483647")));
}

}  // namespace
}  // namespace chicane::test
