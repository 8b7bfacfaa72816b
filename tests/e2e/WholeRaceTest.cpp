// Whole races from the lobby to the result, every player a Device of its own, on virtual
// time over the in-process room server.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <sstream>

#include "network/LobbyMenu.h"
#include "platform/NetworkView.h"
#include "platform/VehicleController.h"
#include "progress/PlayerMoney.h"
#include "progress/SecureValues.h"
#include "progress/Utilities.h"
#include "race/CarRaceControl.h"
#include "race/RaceReward.h"
#include "support/GameTable.h"
#include "tuning/TuningManagerCar.h"

namespace chicane::test {
namespace {

using app::RaceSessionOptions;


RaceSessionOptions OneLap(std::int32_t track, std::int32_t players) {
  RaceSessionOptions o;
  o.track = track;
  o.laps = 1;
  o.players = players;
  o.timeLimit = kRaceBound;
  return o;
}

RaceSessionOptions RaceJoiner() {
  RaceSessionOptions o = OneLap(0, 0);
  o.joinOpenRoom = true;
  return o;
}

std::int32_t ViewIdOf(const CarRaceControl& car) {
  const auto* view = car.GetComponent<NetworkView>();
  return view ? view->viewId : 0;
}

struct CarResult {
  std::int32_t position = 0;
  float raceTime = 0;
  bool operator==(const CarResult&) const = default;
};

// Every car of the race as one device ranks it, by the car's view id.
std::map<std::int32_t, CarResult> Results(const RaceManager& manager) {
  std::map<std::int32_t, CarResult> out;
  for (const Ref<CarRaceControl>& c : manager.carControllers) {
    if (c) out[ViewIdOf(*c.get())] = {c->currentPosition, c->raceTime};
  }
  return out;
}

class OnePlayer : public ::testing::TestWithParam<std::int32_t> {};

// Alone in the room: three bots on the free slots, places First to Last, and the reward of
// the local car's place in the profile.
TEST_P(OnePlayer, RacesThreeBotsAndStoresTheReward) {
  GameTable table;
  Seat& alex = table.Join("Alex", OneLap(GetParam(), 1));
  ASSERT_TRUE(table.StepUntil([&] { return alex.session->over(); }, kRaceBound)) << alex.Printed();
  ASSERT_TRUE(alex.session->succeeded()) << alex.session->failure() << "\n" << alex.Printed();

  RaceManager* manager = alex.manager();
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(manager->carControllers.size(), 4u);
  std::vector<std::int32_t> positions;
  std::int32_t bots = 0;
  for (const auto& c : manager->carControllers) {
    positions.push_back(c->currentPosition);
    bots += c->bot ? 1 : 0;
  }
  std::sort(positions.begin(), positions.end());
  EXPECT_EQ(positions, (std::vector<std::int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(bots, 3);

  const std::int32_t place = manager->localCar->currentPosition;
  const auto reward = CalcReward(4, place);
  ASSERT_TRUE(reward.has_value());
  // One lap of the track's three pays a third of the place's reward.
  const std::int32_t paid = reward->amount / 3;
  EXPECT_EQ(manager->winnerGUI->text, "You finished " + reward->place);
  EXPECT_EQ(manager->rewardedGUI->text, "Earned " + std::to_string(paid) + " coins");
  const std::string printed = alex.Printed();
  for (const char* line : {"waiting players ...", "4", "3", "2", "1", "GO!"}) {
    EXPECT_NE(printed.find(std::string("\n") + line + "\n"), std::string::npos) << line << "\n" << printed;
  }
  EXPECT_NE(printed.find("You finished " + reward->place), std::string::npos) << printed;

  const PlayerMoney* money = alex.device->scene().FindObjectOfType<PlayerMoney>();
  ASSERT_NE(money, nullptr);
  EXPECT_EQ(money->GetMoney(), paid);
  EXPECT_EQ(PlayerMoney::VerifiedBalance(alex.device->prefs(), Utilities::Of(*alex.device)), paid);
  SecureValues& stored = SecureValues::Of(*alex.device);
  EXPECT_EQ(stored.GetRaceCount(), 1);
  EXPECT_EQ(stored.GetWinCount(), reward->win ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(EveryTrack, OnePlayer, ::testing::Values(0, 1, 2, 3));

// A car that never finishes (here a bot held on the grid) does not hold the result back for
// ever, and its row says that its time is no result.
TEST(OnePlayerAndAStalledBot, TheTableComesAfterTheWaitWithTheBotStillRacing) {
  GameTable table;
  RaceSessionOptions options = OneLap(0, 1);
  options.afterFrame = [](Device& d) {
    for (CarRaceControl* car : d.scene().FindObjectsOfType<CarRaceControl>()) {
      if (!car->bot) continue;
      if (auto* vehicle = car->GetComponent<VehicleController>()) vehicle->canControl = false;
      break;
    }
  };
  Seat& alex = table.Join("Alex", options);
  ASSERT_TRUE(table.StepUntil([&] { return alex.session->over(); }, kRaceBound)) << alex.Printed();
  ASSERT_TRUE(alex.session->succeeded()) << alex.session->failure() << "\n" << alex.Printed();
  const std::string printed = alex.Printed();
  const auto at = printed.find("Results:\n");
  ASSERT_NE(at, std::string::npos) << printed;
  std::istringstream rows(printed.substr(at));
  int racing = 0, timed = 0;
  for (std::string line; std::getline(rows, line);) {
    if (std::regex_match(line, std::regex(R"(  \d\.  .* - \d\d:\d\d:\d\d\d  \(still racing\))"))) ++racing;
    if (std::regex_match(line, std::regex(R"(  \d\.  .* - \d\d:\d\d:\d\d\d)"))) ++timed;
  }
  EXPECT_EQ(racing, 1) << printed;
  EXPECT_EQ(timed, 3) << printed;
}

struct Network {
  const char* name;
  rooms::LoopbackOptions options;
};

void PrintTo(const Network& network, std::ostream* out) { *out << network.name; }

// Every room game below runs on a clean network and on one with delay, loss, duplication
// and reordering.
const auto kNetworks = ::testing::Values(
    Network{"clean", {}},
    Network{"impaired", {.seed = 5, .minDelay = 0.02, .maxDelay = 0.12, .lossRate = 0.1, .duplicateRate = 0.05}});
const auto kNetworkName = [](const auto& info) { return std::string(info.param.name); };

class FourPlayers : public ::testing::TestWithParam<Network> {};

// Four players and no bots: the fourth arrival cuts every lobby's countdown to 4 s, every
// device starts on the same instant of the shared clock, and every device ends with the
// master's times and places and sees every car in its owner's colours and parts.
TEST_P(FourPlayers, StartTogetherAndAgreeOnTheResult) {
  GameTable table(GetParam().options);
  const std::vector<std::string> names{"Alex", "Bo", "Cy", "Di"};
  RaceSessionOptions creator = OneLap(2, 0);
  for (std::size_t i = 0; i < names.size(); ++i) {
    const auto n = static_cast<std::int32_t>(i);
    Seat& seat = table.Join(names[i], i == 0 ? creator : RaceJoiner(),
                            Garage{n, "12121212" + std::to_string(n), n + 1, 8 - n});
    ASSERT_TRUE(table.StepUntil([&] { return seat.rooms().InRoom(); }, 20)) << seat.Printed();
  }
  // All four are in: the countdown of 4 s, not the 60 s one, loads the race.
  ASSERT_TRUE(table.StepUntil([&] {
    return std::all_of(table.seats.begin(), table.seats.end(), [](const auto& s) { return s->manager() != nullptr; });
  }, 6));
  for (const auto& seat : table.seats) EXPECT_EQ(seat->device->sceneName(), "RaceN2");

  ASSERT_TRUE(table.StepUntil([&] {
    return std::all_of(table.seats.begin(), table.seats.end(),
                       [](const auto& s) { return s->manager()->state == RaceState::RACING; });
  }, 30));
  const double start = table.seats[0]->manager()->startTimestamp;
  const float raceTime = table.seats[0]->manager()->raceTime;
  for (const auto& seat : table.seats) {
    EXPECT_EQ(seat->manager()->startTimestamp, start);
    // Started on the same shared instant: their race clocks agree within the clock estimate.
    EXPECT_NEAR(seat->manager()->raceTime, raceTime, 0.1);
    EXPECT_EQ(seat->manager()->carControllers.size(), 4u);
    for (const auto& c : seat->manager()->carControllers) EXPECT_FALSE(c->bot);
  }

  ASSERT_TRUE(table.StepUntil([&] { return table.AllOver(); }, kRaceBound));
  for (const auto& seat : table.seats) {
    ASSERT_TRUE(seat->session->succeeded()) << seat->session->failure() << "\n" << seat->Printed();
  }
  const auto master = Results(*table.seats[0]->manager());
  std::map<std::int32_t, const TuningManagerCar*> looks;
  for (const auto& c : table.seats[0]->manager()->carControllers) looks[ViewIdOf(*c.get())] = c->GetComponent<TuningManagerCar>();
  for (const auto& seat : table.seats) {
    EXPECT_EQ(Results(*seat->manager()), master) << seat->Printed();
    for (const auto& c : seat->manager()->carControllers) {
      const auto* look = c->GetComponent<TuningManagerCar>();
      const auto* owners = looks[ViewIdOf(*c.get())];
      ASSERT_NE(look, nullptr);
      ASSERT_NE(owners, nullptr);
      EXPECT_EQ(look->installedPartsStr, owners->installedPartsStr);
      EXPECT_EQ(look->carColorInt, owners->carColorInt);
      EXPECT_EQ(look->rimColorInt, owners->rimColorInt);
    }
  }
  // Each player's line for its last lap gives the place the master gave it, as its result does.
  for (const auto& seat : table.seats) {
    const std::string line = "Position " + std::to_string(seat->manager()->localCar->currentPosition) + "/4  Lap time ";
    const std::string printed = seat->Printed();
    const auto finish = printed.find("  Finish\n");
    ASSERT_NE(finish, std::string::npos) << printed;
    EXPECT_NE(printed.rfind(line, finish), std::string::npos) << line << "\n" << printed;
  }
  // Each owner's look is its garage's.
  for (std::size_t i = 0; i < table.seats.size(); ++i) {
    const auto* look = table.seats[i]->manager()->localCar->GetComponent<TuningManagerCar>();
    EXPECT_EQ(look->carColorInt, static_cast<std::int32_t>(i) + 1);
    EXPECT_EQ(look->rimColorInt, 8 - static_cast<std::int32_t>(i));
  }
}

INSTANTIATE_TEST_SUITE_P(Networks, FourPlayers, kNetworks, kNetworkName);

class WholeRace : public ::testing::TestWithParam<Network> {};

// A player who leaves mid-race is taken out of every other device's ranking; the rest
// finish among the cars still there.
TEST_P(WholeRace, APlayerWhoLeavesMidRaceIsRemoved) {
  GameTable table(GetParam().options);
  Seat& alex = table.Join("Alex", OneLap(1, 2));
  ASSERT_TRUE(table.StepUntil([&] { return alex.rooms().InRoom(); }, 20));
  Seat& bo = table.Join("Bo", RaceJoiner());
  ASSERT_TRUE(table.StepUntil([&] { return alex.manager() && alex.manager()->state == RaceState::RACING; }, 40));
  ASSERT_EQ(alex.manager()->carControllers.size(), 4u);  // two players, two bots
  ASSERT_TRUE(table.StepUntil([&] { return alex.manager()->raceTime > 5; }, 10));

  ASSERT_TRUE(bo.rooms().LeaveRoom());
  ASSERT_TRUE(table.StepUntil([&] { return alex.manager()->carControllers.size() == 3; }, 5));
  ASSERT_TRUE(table.StepUntil([&] { return alex.session->over(); }, kRaceBound));
  ASSERT_TRUE(alex.session->succeeded()) << alex.session->failure();
  const auto reward = CalcReward(3, alex.manager()->localCar->currentPosition);
  ASSERT_TRUE(reward.has_value());
  EXPECT_EQ(alex.manager()->winnerGUI->text, "You finished " + reward->place);
}

// A player who asks for a room by name once its race has begun is told so and waits in the
// lobby, and the race goes on; once the room has closed, the player races in a room of that
// name. So does a player back early from a race that others still drive (`--repeat`).
TEST(LateJoiner, WaitsForTheRoomsRaceToEndAndThenRacesInIt) {
  GameTable table;
  RaceSessionOptions alexOptions = OneLap(0, 1);
  alexOptions.room = "R";
  Seat& alex = table.Join("Alex", alexOptions);
  ASSERT_TRUE(table.StepUntil([&] { return alex.manager() && alex.manager()->state == RaceState::RACING; }, 40))
      << alex.Printed();
  RaceSessionOptions boOptions = OneLap(0, 1);
  boOptions.room = "R";
  boOptions.joinOpenRoom = true;
  Seat& bo = table.Join("Bo", boOptions);
  const std::string told = "The room \"R\" takes no one while its race goes on: waiting for it to end";
  ASSERT_TRUE(table.StepUntil([&] { return bo.Printed().find(told) != std::string::npos; }, 30)) << bo.Printed();
  EXPECT_EQ(alex.manager()->carControllers.size(), 4u);
  EXPECT_EQ(alex.manager()->state, RaceState::RACING);

  ASSERT_TRUE(table.StepUntil([&] { return alex.session->over(); }, kRaceBound)) << alex.Printed();
  ASSERT_TRUE(alex.session->succeeded()) << alex.session->failure();
  EXPECT_FALSE(bo.session->over()) << "Bo waits while Alex is still in the room: " << bo.Printed();
  alex.manager()->ResetToMenu();
  ASSERT_TRUE(table.StepUntil([&] { return bo.session->over(); }, kRaceBound)) << bo.Printed();
  ASSERT_TRUE(bo.session->succeeded()) << bo.session->failure() << "\n" << bo.Printed();
  const std::string printed = bo.Printed();
  EXPECT_EQ(printed.find(told), printed.rfind(told)) << "told once: " << printed;
  EXPECT_NE(printed.find("Creating room \"R\""), std::string::npos) << printed;
  EXPECT_NE(printed.find("Lap 1/1"), std::string::npos) << printed;
}

// A joiner whose machine stalls just after asking to join takes its place in the room and
// the master's race load in one frame, and still races.
TEST_P(WholeRace, AJoinerWhoStallsUntilTheRaceLoadsStillRaces) {
  GameTable table(GetParam().options);
  Seat& alex = table.Join("Alex", OneLap(0, 2));
  ASSERT_TRUE(table.StepUntil([&] { return alex.rooms().InRoom(); }, 20));
  Seat& bo = table.Join("Bo", RaceJoiner());
  ASSERT_TRUE(table.StepUntil([&] { return bo.Printed().find("Joining room") != std::string::npos; }, 20));
  bo.stalled = true;
  ASSERT_TRUE(table.StepUntil([&] { return alex.device->sceneName() == "RaceN0"; }, 10));
  bo.stalled = false;

  ASSERT_TRUE(table.StepUntil([&] { return table.AllOver(); }, kRaceBound));
  for (Seat* seat : {&alex, &bo}) EXPECT_TRUE(seat->session->succeeded()) << seat->session->failure();
  EXPECT_EQ(bo.manager()->carControllers.size(), 4u);  // Alex, Bo and two bots
}

// The master leaving the lobby hands the room to the next player, whose start button shows
// and whose countdown starts again from 60 s; the race then starts without the master.
TEST_P(WholeRace, TheNextPlayerTakesOverWhenTheMasterLeavesTheLobby) {
  GameTable table(GetParam().options);
  Seat& alex = table.Join("Alex", OneLap(0, 0));
  ASSERT_TRUE(table.StepUntil([&] { return alex.rooms().InRoom(); }, 20));
  Seat& bo = table.Join("Bo", RaceJoiner());
  Seat& cy = table.Join("Cy", RaceJoiner());
  ASSERT_TRUE(table.StepUntil([&] { return bo.rooms().InRoom() && cy.rooms().InRoom(); }, 20));
  ASSERT_TRUE(table.StepUntil([&] { return alex.device->time().time > 30; }, 40));
  ASSERT_FALSE(bo.rooms().IsMasterClient());

  auto* alexLobby = alex.device->scene().FindObjectOfType<LobbyMenu>();
  ASSERT_NE(alexLobby, nullptr);
  alexLobby->ResetToMenu();
  ASSERT_TRUE(table.StepUntil([&] { return bo.rooms().IsMasterClient(); }, 5));
  auto* boLobby = bo.device->scene().FindObjectOfType<LobbyMenu>();
  ASSERT_NE(boLobby, nullptr);
  EXPECT_GT(boLobby->time, 55);
  EXPECT_TRUE(boLobby->btStart->activeSelf());

  ASSERT_TRUE(table.StepUntil([&] { return bo.session->over() && cy.session->over(); }, kRaceBound));
  EXPECT_TRUE(bo.session->succeeded()) << bo.session->failure();
  EXPECT_TRUE(cy.session->succeeded()) << cy.session->failure();
  EXPECT_EQ(bo.manager()->carControllers.size(), 4u);  // Bo, Cy and two bots
}

INSTANTIATE_TEST_SUITE_P(Networks, WholeRace, kNetworks, kNetworkName);

}  // namespace
}  // namespace chicane::test
