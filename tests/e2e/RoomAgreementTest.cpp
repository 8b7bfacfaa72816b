// Every device of a room races the same race and ends with the same result, whoever joins
// with other options, leaves or crashes: whole games on virtual time over the in-process
// room server, compared by what each player printed.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "platform/NetworkView.h"
#include "platform/RemoteCallNames.h"
#include "race/CarRaceControl.h"
#include "support/GameTable.h"

namespace chicane::test {
namespace {

using app::RaceSessionOptions;


RaceSessionOptions Creator(std::int32_t track, std::int32_t laps, std::int32_t players) {
  RaceSessionOptions o;
  o.track = track;
  o.laps = laps;
  o.players = players;
  o.timeLimit = kRaceBound;
  return o;
}

RaceSessionOptions Joiner(std::optional<std::int32_t> track = {}, std::optional<std::int32_t> laps = {}) {
  RaceSessionOptions o;
  o.track = track;
  o.laps = laps;
  o.players = 0;
  o.joinOpenRoom = true;
  o.timeLimit = kRaceBound;
  return o;
}

// The rows of the results table a player printed.
std::vector<std::string> PrintedTable(const std::string& printed) {
  const auto at = printed.find("Results:\n");
  if (at == std::string::npos) return {};
  std::vector<std::string> rows;
  const std::regex row(R"(^  \d\.  .*$)");
  std::size_t from = at + 9;
  for (std::size_t end; (end = printed.find('\n', from)) != std::string::npos; from = end + 1) {
    const std::string line = printed.substr(from, end - from);
    if (!std::regex_match(line, row)) break;
    rows.push_back(line);
  }
  return rows;
}

// The lap lines a player printed, as lap numbers.
std::vector<int> LapsPrinted(const std::string& printed, int total) {
  std::vector<int> laps;
  const std::regex line("\nLap (\\d+)/" + std::to_string(total) + "  Position \\d/\\d  Lap time \\d\\d:\\d\\d:\\d\\d\\d");
  for (auto it = std::sregex_iterator(printed.begin(), printed.end(), line); it != std::sregex_iterator(); ++it) {
    laps.push_back(std::stoi((*it)[1]));
  }
  return laps;
}

void ExpectOneTable(GameTable& table, std::size_t cars) {
  std::vector<std::string> first;
  for (const auto& seat : table.seats) {
    if (seat->crashed) continue;
    const std::string printed = seat->Printed();
    const std::vector<std::string> rows = PrintedTable(printed);
    ASSERT_EQ(rows.size(), cars) << printed;
    for (const std::string& r : rows) {
      EXPECT_TRUE(std::regex_match(r, std::regex(R"(  \d\.  \S.* - \d\d:\d\d:\d\d\d)"))) << "named and timed: " << r;
    }
    if (first.empty()) first = rows;
    EXPECT_EQ(rows, first) << printed;
  }
}

// The creator's track and laps are the room's: a joiner asking for others races them
// anyway and says so, and both print one lap line per lap, in order, the last one the finish.
TEST(RoomAgreement, TheCreatorsTrackAndLapsAreEveryonesAndTheLapLinesCountUp) {
  GameTable table;
  Seat& alex = table.Join("Alex", Creator(1, 2, 2));
  ASSERT_TRUE(table.StepUntil([&] { return alex.rooms().InRoom(); }, 20)) << alex.Printed();
  Seat& bo = table.Join("Bo", Joiner(3, 1));
  ASSERT_TRUE(table.StepUntil([&] { return table.AllOver(); }, 2 * kRaceBound));
  for (Seat* seat : {&alex, &bo}) {
    ASSERT_TRUE(seat->session->succeeded()) << seat->session->failure() << "\n" << seat->Printed();
    EXPECT_EQ(seat->device->sceneName(), "RaceN1");
    EXPECT_EQ(seat->manager()->totalLaps, 2);
    for (const auto& c : seat->manager()->carControllers) EXPECT_EQ(c->totalLaps, 2);
    EXPECT_EQ(LapsPrinted(seat->Printed(), 2), (std::vector<int>{1, 2})) << seat->Printed();
    EXPECT_NE(seat->Printed().find("Lap time"), std::string::npos);
  }
  EXPECT_NE(bo.Printed().find("The room's creator chose track 1, 2 laps (--track 3 and --laps 1 ignored)\n"),
            std::string::npos)
      << bo.Printed();
  ExpectOneTable(table, 4);
}

// Alex creates a room for `players` and one lap on track 0; Bo, Cy and Di join it in turn.
void SeatForOneLap(GameTable& table, int players) {
  const std::vector<std::string> names{"Alex", "Bo", "Cy", "Di"};
  Seat& alex = table.Join(names[0], Creator(0, 1, players));
  ASSERT_TRUE(table.StepUntil([&] { return alex.rooms().InRoom(); }, 20));
  for (int i = 1; i < players; ++i) {
    Seat& seat = table.Join(names[static_cast<std::size_t>(i)], Joiner());
    ASSERT_TRUE(table.StepUntil([&] { return seat.rooms().InRoom(); }, 20)) << seat.Printed();
  }
}

class EveryDevice : public ::testing::TestWithParam<int> {};

// Two, three and four players (with bots on the free slots): every device prints the same
// table, every car named, with the master's times and places.
TEST_P(EveryDevice, PrintsTheSameResultsTable) {
  GameTable table;
  ASSERT_NO_FATAL_FAILURE(SeatForOneLap(table, GetParam()));
  ASSERT_TRUE(table.StepUntil([&] { return table.AllOver(); }, kRaceBound));
  for (const auto& seat : table.seats) {
    ASSERT_TRUE(seat->session->succeeded()) << seat->session->failure() << "\n" << seat->Printed();
  }
  ExpectOneTable(table, 4);
}

INSTANTIATE_TEST_SUITE_P(Players, EveryDevice, ::testing::Values(2, 3, 4));

// Alex creates a room for three and a lap, Bo and then Cy join it; Bo will be the next master.
void SeatThreeForOneLap(GameTable& table, Seat*& alex, Seat*& bo, Seat*& cy) {
  alex = &table.Join("Alex", Creator(0, 1, 3));
  ASSERT_TRUE(table.StepUntil([&] { return alex->rooms().InRoom(); }, 20));
  bo = &table.Join("Bo", Joiner());
  ASSERT_TRUE(table.StepUntil([&] { return bo->rooms().InRoom(); }, 20));
  cy = &table.Join("Cy", Joiner());
}

// The master's program ends mid-race: the next master drives the bots on, the master's car
// and nothing else leaves the ranking, and the survivors finish with one table.
TEST(RoomAgreement, WhenTheMasterCrashesTheBotsRaceOnAndTheSurvivorsAgree) {
  GameTable table;
  Seat *alexSeat = nullptr, *boSeat = nullptr, *cySeat = nullptr;
  ASSERT_NO_FATAL_FAILURE(SeatThreeForOneLap(table, alexSeat, boSeat, cySeat));
  Seat &alex = *alexSeat, &bo = *boSeat, &cy = *cySeat;
  ASSERT_TRUE(table.StepUntil([&] { return bo.manager() && cy.manager() && bo.manager()->raceTime > 12 &&
                                           bo.manager()->state == RaceState::RACING; }, 80));
  // A killed program goes silent at once, but the room learns of it only when the server
  // times the connection out: its bots' copies drift on their last speeds meanwhile.
  const double crashedAt = bo.device->time().time;
  alex.stalled = true;
  ASSERT_FALSE(table.StepUntil([&] { return false; }, 10));
  table.Crash(alex);
  ASSERT_TRUE(table.StepUntil([&] { return bo.session->over() && cy.session->over(); }, kRaceBound));
  for (Seat* seat : {&bo, &cy}) {
    ASSERT_TRUE(seat->session->succeeded()) << seat->session->failure() << "\n" << seat->Printed();
    RaceManager& manager = *seat->manager();
    EXPECT_TRUE(manager.AllResultsIn()) << seat->Printed();
    ASSERT_EQ(manager.carControllers.size(), 3u) << seat->Printed();
    const auto bots = std::count_if(manager.carControllers.begin(), manager.carControllers.end(),
                                    [](const Ref<CarRaceControl>& c) { return c->bot; });
    EXPECT_EQ(bots, 1) << "Bo, Cy and the one bot";
    // Nobody waited for results that would never come: well within the wait for stragglers.
    EXPECT_LT(seat->device->time().time - crashedAt, 90) << seat->Printed();
  }
  ExpectOneTable(table, 3);
}

// The master's program goes silent mid-race, and the room learns of it only after the next
// master's own car is home: the bot it then takes over is still out and must be driven on to
// its result, not parked.
TEST(RoomAgreement, ABotTakenOverAfterTheNewMasterFinishedDrivesOnToItsResult) {
  GameTable table;
  Seat *alexSeat = nullptr, *boSeat = nullptr, *cySeat = nullptr;
  ASSERT_NO_FATAL_FAILURE(SeatThreeForOneLap(table, alexSeat, boSeat, cySeat));
  Seat &alex = *alexSeat, &bo = *boSeat, &cy = *cySeat;
  ASSERT_TRUE(table.StepUntil([&] { return bo.manager() && bo.manager()->raceTime > 30 &&
                                           bo.manager()->state == RaceState::RACING; }, 80));
  alex.stalled = true;
  ASSERT_TRUE(table.StepUntil([&] { return bo.manager()->state == RaceState::FINISHED; }, kRaceBound));
  const auto& cars = bo.manager()->carControllers;
  ASSERT_TRUE(std::any_of(cars.begin(), cars.end(), [](const Ref<CarRaceControl>& c) { return c && c->bot && !c->HasMasterResult(); }))
      << "the bot must still be out when the room learns its master is gone\n" << bo.Printed();
  table.Crash(alex);
  ASSERT_TRUE(table.StepUntil([&] { return bo.session->over() && cy.session->over(); }, kRaceBound));
  for (Seat* seat : {&bo, &cy}) {
    ASSERT_TRUE(seat->session->succeeded()) << seat->session->failure() << "\n" << seat->Printed();
    EXPECT_TRUE(seat->manager()->AllResultsIn()) << seat->Printed();
  }
  ExpectOneTable(table, 3);
}

// A machine that stops running a device's frames for seconds (a loaded machine, a suspended
// program) and then goes on: that device's copies close on their owners' cars across the
// infield, past checkpoints they never touch, yet every device still sees every car home and
// prints one table. The master stalling is the hard case: its view of the copies decides
// every car's result.
TEST(RoomAgreement, ADeviceThatStallsForSecondsStillSeesEveryCarHome) {
  for (const std::size_t stalling : {std::size_t{0}, std::size_t{2}}) {
    SCOPED_TRACE(stalling == 0 ? "the master stalls" : "a joiner stalls");
    GameTable table;
    ASSERT_NO_FATAL_FAILURE(SeatForOneLap(table, 4));
    Seat& stalled = *table.seats[stalling];
    ASSERT_TRUE(table.StepUntil([&] { return stalled.manager() && stalled.manager()->raceTime > 5; }, 80));
    stalled.stalled = true;
    ASSERT_FALSE(table.StepUntil([&] { return false; }, 8));
    stalled.stalled = false;
    ASSERT_TRUE(table.StepUntil([&] { return table.AllOver(); }, kRaceBound));
    for (const auto& seat : table.seats) {
      ASSERT_TRUE(seat->session->succeeded()) << seat->session->failure() << "\n" << seat->Printed();
      EXPECT_TRUE(seat->manager()->AllResultsIn()) << seat->Printed();
    }
    ExpectOneTable(table, 4);
  }
}

// The master finishes last; the others, who had only its result to wait for, report and
// leave at once, one a frame, during the frames in which the master waits for its result
// panel to settle. A player leaving empties the panel's rows until the next fill: the master
// must still print every row, named and timed.
TEST(RoomAgreement, PlayersLeavingAsTheLastCarFinishesLeaveTheTableWhole) {
  for (int first = 0; first < 3; ++first) {
    SCOPED_TRACE("the first leaves " + std::to_string(first) + " frames after the master's reward");
    GameTable table;
    ASSERT_NO_FATAL_FAILURE(SeatForOneLap(table, 4));
    Seat& alex = *table.seats[0];
    ASSERT_TRUE(table.StepUntil([&] { return alex.manager() && alex.manager()->raceTime > 5; }, 80));
    // Alex is held until the others are over the line on their own devices, so that Alex is
    // home last however the race between them goes.
    alex.stalled = true;
    ASSERT_TRUE(table.StepUntil([&] {
      return std::all_of(table.seats.begin() + 1, table.seats.end(),
                         [](const auto& s) { return s->manager()->localCar->state == RaceState::FINISHED; });
    }, kRaceBound));
    alex.stalled = false;
    ASSERT_TRUE(table.StepUntil([&] { return alex.manager()->rewarded; }, kRaceBound));
    for (int frame = 0; frame < first; ++frame) table.Step();
    for (std::size_t i = 1; i < table.seats.size(); ++i) {
      table.seats[i]->rooms().Disconnect();
      table.Step();
    }
    ASSERT_TRUE(table.StepUntil([&] { return alex.session->over(); }, 30));
    ASSERT_TRUE(alex.session->succeeded()) << alex.session->failure();
    const std::vector<std::string> rows = PrintedTable(alex.Printed());
    ASSERT_EQ(rows.size(), 4u) << alex.Printed();
    for (const std::string& r : rows) {
      EXPECT_TRUE(std::regex_match(r, std::regex(R"(  \d\.  \S.* - \d\d:\d\d:\d\d\d)"))) << alex.Printed();
    }
  }
}

// The master's view can see a car over the line before the car's own device does (its copy
// runs on along the last speed while the car is held up): the result comes first, and the
// player's last lap line must still be printed, with the master's time.
TEST(RoomAgreement, AResultThatComesBeforeTheCarCrossesTheLineStillEndsWithTheLastLapLine) {
  GameTable table;
  ASSERT_NO_FATAL_FAILURE(SeatForOneLap(table, 2));
  Seat& alex = *table.seats[0];
  Seat& bo = *table.seats[1];
  ASSERT_TRUE(table.StepUntil([&] { return bo.manager() && bo.manager()->raceTime > 20; }, 80));
  const std::int32_t boActor = bo.rooms().LocalPlayer().actorNumber;
  CarRaceControl* boOnAlex = nullptr;
  for (const auto& c : alex.manager()->carControllers) {
    if (c && !c->bot && c->GetComponent<NetworkView>()->creation().creator == boActor) boOnAlex = c.get();
  }
  ASSERT_NE(boOnAlex, nullptr);
  ASSERT_NE(bo.manager()->localCar->state, RaceState::FINISHED);
  boOnAlex->GetComponent<NetworkView>()->Rpc(remote::CorrectedTimeAndPosition, TargetGroup::All,
                                             {boOnAlex->raceTime, std::int32_t{1}});
  ASSERT_TRUE(table.StepUntil([&] { return bo.session->over(); }, kRaceBound));
  EXPECT_TRUE(std::regex_search(bo.Printed(), std::regex("\nLap 1/1  Position 1/4  Lap time \\d\\d:\\d\\d:\\d\\d\\d  Finish\n")))
      << bo.Printed();
}

// A player who leaves mid-race takes away its own car, never a bot, and its car leaves the
// road on every device.
TEST(RoomAgreement, APlayerWhoLeavesTakesItsOwnCarOffTheRoad) {
  GameTable table;
  Seat& alex = table.Join("Alex", Creator(0, 1, 2));
  ASSERT_TRUE(table.StepUntil([&] { return alex.rooms().InRoom(); }, 20));
  Seat& bo = table.Join("Bo", Joiner());
  ASSERT_TRUE(table.StepUntil([&] { return alex.manager() && alex.manager()->raceTime > 8 &&
                                           alex.manager()->state == RaceState::RACING; }, 80));
  const auto* boCar = bo.manager()->localCar.get();
  ASSERT_NE(boCar, nullptr);
  const std::int32_t boView = boCar->GetComponent<NetworkView>()->viewId;
  table.Crash(bo);
  ASSERT_TRUE(table.StepUntil([&] { return alex.manager()->carControllers.size() == 3; }, 5));
  for (const auto& c : alex.manager()->carControllers) {
    EXPECT_NE(c->GetComponent<NetworkView>()->viewId, boView);
    EXPECT_TRUE(c.get() == alex.manager()->localCar.get() || c->bot);
  }
  bool onRoad = false;
  for (CarRaceControl* c : alex.device->scene().FindObjectsOfType<CarRaceControl>()) {
    onRoad = onRoad || c->GetComponent<NetworkView>()->viewId == boView;
  }
  EXPECT_FALSE(onRoad);
  ASSERT_TRUE(table.StepUntil([&] { return alex.session->over(); }, kRaceBound));
  ASSERT_TRUE(alex.session->succeeded()) << alex.session->failure();
  ExpectOneTable(table, 3);
}

// Alone in an online room, the player sees the room's countdown run down to the race.
TEST(RoomAgreement, ALonePlayerSeesTheRoomsCountdown) {
  GameTable table;
  Seat& alex = table.Join("Alex", Creator(0, 1, 0));
  ASSERT_TRUE(table.StepUntil([&] { return alex.manager() != nullptr; }, 80)) << alex.Printed();
  const std::string printed = alex.Printed();
  std::size_t at = 0;
  for (const char* line : {"The race starts in 60 s\n", "The race starts in 30 s\n", "The race starts in 5 s\n",
                           "The race starts in 1 s\n", "Loading RaceN0\n"}) {
    at = printed.find(line, at);
    EXPECT_NE(at, std::string::npos) << line << " in order\n" << printed;
  }
}

}  // namespace
}  // namespace chicane::test
