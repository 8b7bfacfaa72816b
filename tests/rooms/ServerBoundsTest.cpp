// What one client can make the server do for it: lobby traffic per room change, bytes queued
// for a client that does not read, and networked creations.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "LoopbackWorld.h"

namespace chicane::rooms::testing {
namespace {

using ::testing::IsEmpty;

// Creates a room when out of one and leaves it when in it: a room change every frame or two,
// and never the same room twice.
void Churn(Device& d, int& serial) {
  if (d.client->InRoom()) d.client->LeaveRoom();
  else if (d.client->CreateRoom("Churn" + std::to_string(serial), {})) ++serial;
}

class Lobby : public LoopbackWorld {};

TEST_F(Lobby, HearsChangesAtMostAFewTimesASecondAndEndsWithTheServersList) {
  Device& watcher = AddConnected("Watcher");
  Device& churner = AddConnected("Churner");
  std::vector<Device*> hosts;
  for (const char* name : {"Cy", "Alex", "Eve", "Bo", "Dee"}) {
    hosts.push_back(&AddConnected(name));
    CreateRoom(*hosts.back(), name);
  }
  Device& guest = AddConnected("Guest");
  JoinRoom(guest, "Bo");
  ASSERT_TRUE(hosts[2]->client->SetRoomOpen(false));
  RoomOptions hidden;
  hidden.visible = false;
  ASSERT_TRUE(hosts[4]->client->LeaveRoom());
  Step(2);
  ASSERT_TRUE(hosts[4]->client->CreateRoom("Dee", hidden));
  Step(2);

  watcher.events.Clear();
  const double churnSeconds = 2.0;
  int changes = 0;
  int serial = 0;
  for (int frame = 0; frame < churnSeconds / kFrame; ++frame) {
    const bool wasIn = churner.client->InRoom();
    // Every third frame a pause, so that the lists the lobby is sent differ.
    if (frame % 3 != 0) Churn(churner, serial);
    Step();
    if (churner.client->InRoom() != wasIn) ++changes;
  }
  ASSERT_GE(changes, 20);
  // At most one list or change per interval, one more for the first, which goes at once.
  const std::size_t heard = watcher.events.With("rooms").size();
  EXPECT_GE(heard, 2u);
  EXPECT_LE(heard, static_cast<std::size_t>(churnSeconds / ServerLimits{}.roomListInterval) + 1);

  if (churner.client->InRoom()) churner.client->LeaveRoom();
  const std::vector<RoomInfo> expected{{"Alex", true, true, 1, 4}, {"Bo", true, true, 2, 4},
                                       {"Cy", true, true, 1, 4}, {"Eve", false, true, 1, 4}};
  EXPECT_TRUE(StepUntil([&] { return watcher.client->RoomList() == expected; }, 50))
      << "the watcher holds " << watcher.client->RoomList().size() << " rooms";
  // A newcomer gets the whole list, which is what the watcher built from the changes.
  Device& late = AddConnected("Late");
  ASSERT_TRUE(StepUntil([&] { return !late.events.With("rooms").empty(); }));
  EXPECT_EQ(late.client->RoomList(), expected);
  EXPECT_EQ(churner.client->RoomList(), expected);
}

struct StallCase {
  const char* name;
  bool inRoom;  // the client that stops reading is in the churned room's lobby, or in a room
};

class Stalls : public LoopbackWorld, public ::testing::WithParamInterface<StallCase> {
 protected:
  Stalls() : LoopbackWorld({}, [] {
    ServerLimits limits;
    limits.maxQueuedBytesPerClient = 1024;
    return limits;
  }()) {}
};

// A client that stops reading is dropped once its queue would pass the bound; what was
// queued for it goes with it, and everyone else goes on.
TEST_P(Stalls, AClientThatStopsReadingIsDroppedNotBufferedWithoutEnd) {
  Device& watcher = AddConnected("Watcher");
  Device& host = AddConnected("Host");
  CreateRoom(host, "Race");
  Device& stalled = AddConnected("Stalled");
  if (GetParam().inRoom) JoinRoom(stalled, "Race");
  const std::int32_t car = host.client->Instantiate("Car0", {}, Quaternion::Identity(), 0, {});
  Step(2);
  // From here on nothing services it: it neither reads nor acknowledges.
  std::unique_ptr<Device> kept;
  for (auto& d : devices)
    if (d.get() == &stalled) kept = std::move(d);
  std::erase(devices, nullptr);
  const std::size_t connections = hub.Server().ConnectionCount();

  Device& churner = AddConnected("Churner");
  int serial = 0;
  for (int frame = 0; frame < 3000 && !ServerLogHas("cannot keep up"); ++frame) {
    Churn(churner, serial);
    host.client->RemoteCall(car, "Horn", TargetGroup::Others, {std::string(200, 'h')});
    Step();
  }
  EXPECT_TRUE(ServerLogHas("dropped client \"Stalled\" (loopback:"));
  EXPECT_TRUE(ServerLogHas("cannot keep up"));
  EXPECT_EQ(hub.Server().ConnectionCount(), connections);  // the churner came, the stalled one went

  // The others still hear of changes and play on.
  if (churner.client->InRoom()) churner.client->LeaveRoom();
  EXPECT_TRUE(StepUntil([&] {
    return watcher.client->RoomList() == std::vector<RoomInfo>{{"Race", true, true, 1, 4}};
  }, 50));
  watcher.events.Clear();
  JoinRoom(watcher, "Race");
  ASSERT_TRUE(host.client->RemoteCall(car, "Go", TargetGroup::Others, {}));
  EXPECT_TRUE(StepUntil([&] { return !watcher.events.With("call " + std::to_string(car) + " Go").empty(); }));
}

INSTANTIATE_TEST_SUITE_P(Rooms, Stalls,
                         ::testing::Values(StallCase{"InTheLobby", false}, StallCase{"InARoom", true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CreationCase {
  const char* name;
  // Run every frame by the creating client, with the frame's number, until it returns false.
  std::function<bool(RoomClient&, int frame, std::vector<std::int32_t>& made)> act;
  const char* dropReason;  // nullptr: the creator stays
  std::size_t liveOnTheOthers;
};

[[nodiscard]] std::int32_t MakeCar(RoomClient& c) {
  return c.Instantiate("Car0", {}, Quaternion::Identity(), 0, {});
}

const ServerLimits kDefault{};
const std::size_t kLive = kDefault.maxLiveObjectsPerPlayer;
const std::size_t kBurst = static_cast<std::size_t>(kDefault.creationBurst);

const std::vector<CreationCase> kCreationCases{
    {"TheGamesOwnCreationsPass",
     [](RoomClient& c, int, std::vector<std::int32_t>& made) {
       // A car and three bots in one frame, as the master makes them when a race loads.
       for (int i = 0; i < 4; ++i) made.push_back(MakeCar(c));
       return false;
     },
     nullptr, 4},
    {"AFloodInOneFrameIsCutAtTheBurst",
     [](RoomClient& c, int, std::vector<std::int32_t>& made) {
       for (int i = 0; i < 200; ++i) made.push_back(MakeCar(c));
       return false;
     },
     "creations per second", kBurst},
    {"LiveObjectsPastTheBoundAtAnAllowedRate",
     [](RoomClient& c, int frame, std::vector<std::int32_t>& made) {
       if (frame % 5 == 0) made.push_back(MakeCar(c));  // ten a second
       return made.size() < kLive + 1;
     },
     "live objects", kLive},
    {"DestroyingMakesRoomForMore",
     [](RoomClient& c, int frame, std::vector<std::int32_t>& made) {
       if (frame % 5 != 0) return true;
       if (made.size() == kLive) {
         for (std::size_t i = 0; i < 10; ++i) c.DestroyView(made[i]);
       }
       made.push_back(MakeCar(c));
       return made.size() < kLive + 10;
     },
     nullptr, kLive},
};

class Creations : public LoopbackWorld, public ::testing::WithParamInterface<CreationCase> {};

TEST_P(Creations, ArePassedWithinTheBoundsAndTheCreatorIsDroppedPastThem) {
  const CreationCase& c = GetParam();
  Device& maker = AddConnected("Maker");
  Device& a = AddConnected("A");
  Device& b = AddConnected("B");
  CreateRoom(maker, "Race");
  JoinRoom(a, "Race");
  JoinRoom(b, "Race");
  const std::int32_t aCar = MakeCar(*a.client);
  Step(2);

  std::vector<std::int32_t> made;
  for (int frame = 0; frame < 2000 && maker.client->IsConnected() && c.act(*maker.client, frame, made); ++frame) Step();
  Step(5);
  std::size_t live = 0;
  for (const std::string& line : a.events.With("create ")) live += line.ends_with(" by 1");
  live -= a.events.With("destroy ").size();
  EXPECT_EQ(live, c.liveOnTheOthers);
  if (c.dropReason != nullptr) {
    EXPECT_TRUE(ServerLogHas(std::string("dropped client \"Maker\" (loopback:1): creation of view ")));
    EXPECT_TRUE(ServerLogHas(c.dropReason));
    EXPECT_FALSE(maker.client->IsConnected());
  } else {
    EXPECT_THAT(serverLog, ::testing::Not(::testing::Contains(::testing::HasSubstr("dropped"))));
    EXPECT_TRUE(maker.client->IsConnected());
  }
  // The others play on: a call goes through at once.
  ASSERT_TRUE(a.client->RemoteCall(aCar, "Horn", TargetGroup::Others, {}));
  EXPECT_TRUE(StepUntil([&] { return !b.events.With("call " + std::to_string(aCar) + " Horn").empty(); }, 5));
}

INSTANTIATE_TEST_SUITE_P(Rooms, Creations, ::testing::ValuesIn(kCreationCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace chicane::rooms::testing
