/*
 * Exercises the room client and server together over an in-memory hub, with several simulated
 * devices in one process and time that moves in fixed steps. A typical test connects devices, lets
 * one create a room and others join it, acts through one client and then steps until the effect
 * shows in another client's state or recorded event lines. Checks made before the next step see
 * what a client does on its own; checks after it see what came back through the server. Expected
 * actor numbers and view ids follow from the order of joins and creations, so changing that order
 * changes the expected lines.
 */
#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LoopbackWorld.h"
#include "platform/rooms/RoomErrorCode.h"

namespace chicane::rooms::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::int32_t kLobbyView = 5;  // a scene object's fixed id

class Rooms : public LoopbackWorld {};

TEST_F(Rooms, RoomListFollowsEveryChangeAndOnlyShowsTheSameGameVersion) {
  Device& alex = AddDevice("Alex");
  Device& bo = AddDevice("Bo");
  Device& watcher = AddDevice("Watcher");
  Device& other = AddDevice("Other");
  Connect(alex);
  Connect(bo);
  Connect(watcher);
  Connect(other, "v2.0");
  // Compares the whole list, so an extra room fails as surely as a missing one. It steps while it
  // waits, because a change on one device needs time to reach the watcher, and gives false if the
  // list never matches.
  const auto watcherSees = [&](std::vector<RoomInfo> rooms) {
    return StepUntil([&] { return watcher.client->RoomList() == rooms; }, 50);
  };

  CreateRoom(alex, "Alex");
  RoomOptions hidden;
  hidden.visible = false;
  ASSERT_TRUE(bo.client->CreateRoom("Secret", hidden));
  ASSERT_TRUE(StepUntil([&] { return bo.client->InRoom(); }));
  // Two rooms exist by now, yet the watcher may see just the visible one. The numbers are players
  // present and places: 1 of 4, then 2 of 4 once Bo has joined.
  EXPECT_TRUE(watcherSees({RoomInfo{"Alex", true, true, 1, 4}}));
  EXPECT_THAT(other.client->RoomList(), IsEmpty());

  // Bo has to be out of the hidden room before joining another; the steps give the departure time
  // to go through.
  ASSERT_TRUE(bo.client->LeaveRoom());
  Step(3);
  JoinRoom(bo, "Alex");
  EXPECT_TRUE(watcherSees({RoomInfo{"Alex", true, true, 2, 4}}));

  ASSERT_TRUE(alex.client->SetRoomOpen(false));
  // Closing a room changes its open flag but does not take it off the list, so a closed room is
  // still shown, with the same two players.
  EXPECT_TRUE(watcherSees({RoomInfo{"Alex", false, true, 2, 4}}));
  EXPECT_FALSE(alex.client->CurrentRoom()->open);

  ASSERT_TRUE(alex.client->LeaveRoom());
  ASSERT_TRUE(bo.client->LeaveRoom());
  EXPECT_TRUE(watcherSees({}));
  EXPECT_TRUE(ServerLogHas("room \"Alex\" closed"));
  // A room was never listed for the other game version, so it heard of no change at all.
  EXPECT_THAT(other.events.With("rooms"), ElementsAre("rooms 0"));
}

TEST_F(Rooms, ATakenNameFailsWith32766AndAnotherNameThenSucceeds) {
  Device& alex = AddConnected("Alex");
  Device& twin = AddConnected("Alex");
  CreateRoom(alex, "Alex");

  ASSERT_TRUE(twin.client->CreateRoom("Alex", {}));
  ASSERT_TRUE(StepUntil([&] { return !twin.events.With("create failed").empty(); }));
  ASSERT_FALSE(twin.events.lastFailure.empty());
  EXPECT_EQ(ValueOr<std::int32_t>(twin.events.lastFailure[0], 0), 32766);
  // The code must also survive narrowing to 16 bits: 32766 is one below the largest signed 16-bit
  // value, so the cast leaves it unchanged.
  EXPECT_EQ(static_cast<std::int16_t>(ValueOr<std::int32_t>(twin.events.lastFailure[0], 0)), 32766);
  EXPECT_FALSE(twin.client->InRoom());

  // The same client tries again without reconnecting, which shows that a failed creation leaves it
  // free to make another request.
  CreateRoom(twin, "Alex-37");
  EXPECT_THAT(twin.events.With("created"), ElementsAre("created"));
  EXPECT_EQ(twin.client->CurrentRoom()->name, "Alex-37");
}

// The name does double duty: it becomes the test's name suffix and selects the set-up in the test
// body, so renaming a case without changing the comparisons there would silently build the wrong
// situation.
struct JoinRefusal {
  const char* name;
  RoomErrorCode code;
};

class JoinRefusals : public LoopbackWorld, public ::testing::WithParamInterface<JoinRefusal> {};

TEST_P(JoinRefusals, AreReportedWithTheirOwnCode) {
  Device& host = AddConnected("Host");
  Device& second = AddConnected("Second");
  Device& joiner = AddConnected("Joiner");
  const std::string which = GetParam().name;
  // For "full" the room has two places, which the host and the second device take. The other cases
  // have four, so lack of space cannot be what refuses the joiner.
  CreateRoom(host, "Room", which == "full" ? 2 : 4);
  if (which == "full") JoinRoom(second, "Room");
  if (which == "closed") {
    ASSERT_TRUE(host.client->SetRoomOpen(false));
  }
  Step(2);

  // In the "absent" case a room does exist, but under another name, so the refusal comes from the
  // name and not from an empty server.
  ASSERT_TRUE(joiner.client->JoinRoom(which == "absent" ? "Nowhere" : "Room"));
  ASSERT_TRUE(StepUntil([&] { return !joiner.events.With("join failed").empty(); }));
  EXPECT_EQ(ValueOr<std::int32_t>(joiner.events.lastFailure.at(0), 0), static_cast<std::int32_t>(GetParam().code));
  EXPECT_FALSE(joiner.client->InRoom());
  // The refused client can go on: it joins another room.
  Device& other = AddConnected("Other");
  CreateRoom(other, "Elsewhere");
  JoinRoom(joiner, "Elsewhere");
}

INSTANTIATE_TEST_SUITE_P(Rooms, JoinRefusals,
                         ::testing::Values(JoinRefusal{"full", RoomErrorCode::RoomFull},
                                           JoinRefusal{"closed", RoomErrorCode::RoomClosed},
                                           JoinRefusal{"absent", RoomErrorCode::RoomAbsent}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Rooms, ActorNumbersAreNeverReusedAndTheMasterMovesOnWithANotification) {
  Device& a = AddConnected("A");
  Device& b = AddConnected("B");
  Device& c = AddConnected("C");
  CreateRoom(a, "Room");
  JoinRoom(b, "Room");
  EXPECT_EQ(b.client->LocalPlayer().actorNumber, 2);
  ASSERT_TRUE(b.client->LeaveRoom());
  // Waits for both the client's state and its notification, so that the departure is complete
  // before B asks to join again.
  ASSERT_TRUE(StepUntil([&] { return !b.client->InRoom() && !b.events.With("left room").empty(); }));
  JoinRoom(c, "Room");
  JoinRoom(b, "Room");
  // A had 1 and B had 2. B's number is not handed on when it leaves, so C gets 3, and B on its
  // return counts as a new player and gets 4.
  EXPECT_EQ(c.client->LocalPlayer().actorNumber, 3);
  EXPECT_EQ(b.client->LocalPlayer().actorNumber, 4);
  Step(2);
  EXPECT_TRUE(a.client->IsMasterClient());
  EXPECT_FALSE(c.client->IsMasterClient());

  // Drops the lines from the joins, since the checks below compare the complete record and not a
  // filtered part of it.
  c.events.Clear();
  b.events.Clear();
  ASSERT_TRUE(a.client->LeaveRoom());
  Step(3);
  // The order matters: the departure is told before the new master. Of the remaining actors 3 and
  // 4, the lower one takes over, and both devices must report the same choice.
  EXPECT_THAT(c.events.lines, ElementsAre("left 1", "master 3"));
  EXPECT_THAT(b.events.lines, ElementsAre("left 1", "master 3"));
  EXPECT_TRUE(c.client->IsMasterClient());
  EXPECT_EQ(b.client->MasterClientActor(), 3);
  std::vector<std::int32_t> actors;
  for (const RoomPlayer& p : b.client->PlayerList()) actors.push_back(p.actorNumber);
  EXPECT_THAT(actors, ElementsAre(3, 4));
  ASSERT_EQ(b.client->OtherPlayers().size(), 1u);
  EXPECT_EQ(b.client->OtherPlayers()[0].nickname, "C");
}

// A look-up by actor number must answer exactly what a search of the whole list would, in
// every state a client passes through: alone, in a room, after another player left, after
// leaving itself.
TEST_F(Rooms, APlayerFoundByActorNumberIsTheOneThePlayerListHolds) {
  Device& a = AddConnected("A");
  Device& b = AddConnected("B");
  Device& c = AddConnected("C");
  // Tries numbers that are in use, numbers given up and numbers never handed out. Zero is included
  // because it is the local player's number outside a room. A failing ASSERT in here leaves only
  // this lambda, not the test that calls it.
  const auto agreesWithList = [](const Device& d) {
    const std::vector<RoomPlayer> list = d.client->PlayerList();
    for (const std::int32_t actor : {0, 1, 2, 3, 4, -1}) {
      SCOPED_TRACE("actor " + std::to_string(actor));
      const auto it = std::find_if(list.begin(), list.end(), [actor](const RoomPlayer& p) { return p.actorNumber == actor; });
      const RoomPlayer* found = d.client->FindPlayer(actor);
      if (it == list.end()) {
        EXPECT_EQ(found, nullptr);
        continue;
      }
      ASSERT_NE(found, nullptr);
      // Compares the whole player, so a look-up that returns the right number with stale
      // properties or nickname fails too.
      EXPECT_EQ(*found, *it);
    }
  };
  ASSERT_TRUE(b.client->SetPlayerProperties(0, {{"car", std::int32_t{2}}}));
  agreesWithList(b);
  ASSERT_NE(b.client->FindPlayer(0), nullptr);
  // Before joining, the client already knows one player, itself, under number 0.
  EXPECT_TRUE(b.client->FindPlayer(0)->isLocal);

  CreateRoom(a, "Room");
  JoinRoom(b, "Room");
  JoinRoom(c, "Room");
  Step(3);
  for (const Device* d : {&a, &b, &c}) agreesWithList(*d);
  ASSERT_NE(a.client->FindPlayer(2), nullptr);
  EXPECT_EQ(a.client->FindPlayer(2)->nickname, "B");
  EXPECT_FALSE(a.client->FindPlayer(2)->isLocal);
  EXPECT_TRUE(b.client->FindPlayer(2)->isLocal);

  ASSERT_TRUE(b.client->LeaveRoom());
  // Waits for B's own exit and for A's shorter list, because the two devices learn of the
  // departure at different moments.
  ASSERT_TRUE(StepUntil([&] { return !b.client->InRoom() && a.client->PlayerList().size() == 2; }));
  for (const Device* d : {&a, &b, &c}) agreesWithList(*d);
  EXPECT_EQ(c.client->FindPlayer(2), nullptr);
  EXPECT_EQ(b.client->FindPlayer(2), nullptr) << "outside a room only the local player is known";
}

// Receivers are device indices, not actor numbers: device 0 joins first and becomes actor 1, so
// sender 1 appears as "from 2" in the recorded line.
struct CallCase {
  TargetGroup target;
  int sender;  // index of the sending device; device 0 is the master
  std::vector<int> receivers;
};

class Calls : public LoopbackWorld, public ::testing::WithParamInterface<CallCase> {};

TEST_P(Calls, ReachTheirGroupAndRunOnTheSenderAtOnceWhenItIsInIt) {
  const CallCase& c = GetParam();
  std::vector<Device*> d{&AddConnected("A"), &AddConnected("B"), &AddConnected("C")};
  CreateRoom(*d[0], "Room");
  JoinRoom(*d[1], "Room");
  JoinRoom(*d[2], "Room");
  Step(2);
  // Clears what joining produced, so that only the effect of the call under test is counted.
  for (Device* x : d) x->events.Clear();

  Device& sender = *d[c.sender];
  const std::int32_t senderActor = sender.client->LocalPlayer().actorNumber;
  ASSERT_TRUE(sender.client->RemoteCall(kLobbyView, "UpdateTrack", c.target, {std::int32_t{2}}));
  const std::string line = "call 5 UpdateTrack from " + std::to_string(senderActor) + " [2]";
  const bool senderReceives = std::find(c.receivers.begin(), c.receivers.end(), c.sender) != c.receivers.end();
  // Before any Service: the sender's own copy ran inside RemoteCall.
  EXPECT_EQ(sender.events.With("call").size(), senderReceives ? 1u : 0u);
  Step(5);
  for (int i = 0; i < 3; ++i) {
    const bool receives = std::find(c.receivers.begin(), c.receivers.end(), i) != c.receivers.end();
    // An exact comparison, so a sender in its own group must hold the line once. A second copy
    // coming back from the server would fail here, although the check before the steps had passed.
    EXPECT_EQ(d[i]->events.With("call"), receives ? std::vector<std::string>{line} : std::vector<std::string>{})
        << "device " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Rooms, Calls,
                         ::testing::Values(CallCase{TargetGroup::All, 1, {0, 1, 2}},
                                           CallCase{TargetGroup::Others, 1, {0, 2}},
                                           CallCase{TargetGroup::MasterClient, 1, {0}},
                                           CallCase{TargetGroup::MasterClient, 0, {0}},
                                           CallCase{TargetGroup::All, 0, {0, 1, 2}},
                                           CallCase{TargetGroup::Others, 0, {1, 2}}));

TEST_F(Rooms, CreationsArriveBeforeCallsThroughThemAndLateJoinersGetOnlyLiveOnes) {
  Device& a = AddConnected("A");
  Device& b = AddConnected("B");
  Device& late = AddConnected("Late");
  CreateRoom(a, "Room");
  JoinRoom(b, "Room");
  Step(2);

  const std::int32_t car = b.client->Instantiate("Car2", {1, 0, 5}, Quaternion::Identity(), 0, {std::string("x")});
  const std::int32_t bullet = b.client->Instantiate("Bullet/Rocket", {}, Quaternion::Identity(), 0, {});
  // The ids combine the creator's actor number and a running count: actor 2 gets 2001 for its
  // first object and 2002 for its second. Two devices can therefore create objects at the same
  // time without a clash.
  EXPECT_EQ(car, 2001);
  EXPECT_EQ(bullet, 2002);
  EXPECT_THAT(b.events.With("create"), ElementsAre("create 2001 Car2 by 2", "create 2002 Bullet/Rocket by 2"));
  ASSERT_TRUE(b.client->RemoteCall(car, "ReceiveColor", TargetGroup::Others, {std::int32_t{4}}));
  ASSERT_TRUE(b.client->DestroyView(bullet));
  // A is the master but does not own the car, and the owner is still in the room, so the request
  // is turned down on the spot.
  EXPECT_FALSE(a.client->DestroyView(car));
  Step(3);
  std::vector<std::string> seen;
  for (const std::string& l : a.events.lines)
    if (l.rfind("create ", 0) == 0 || l.rfind("call ", 0) == 0) seen.push_back(l);
  EXPECT_THAT(seen, ElementsAre("create 2001 Car2 by 2", "create 2002 Bullet/Rocket by 2",
                                "call 2001 ReceiveColor from 2 [4]"));
  EXPECT_THAT(a.events.With("destroy"), ElementsAre("destroy 2002 by 2"));
  ASSERT_EQ(a.events.creations.size(), 2u);
  EXPECT_EQ(a.events.creations[0].position, (Vector3{1, 0, 5}));
  EXPECT_EQ(a.events.creations[0].data, Values{std::string("x")});

  JoinRoom(late, "Room");
  Step(2);
  // The rocket was destroyed before this player came, so only the car is replayed. The earlier
  // colour call is not repeated, so a latecomer cannot learn of it this way.
  EXPECT_THAT(late.events.With("create"), ElementsAre("create 2001 Car2 by 2"));
  EXPECT_THAT(late.events.With("call"), IsEmpty());
  // The joined notification comes first, so the game knows the room when the objects come.
  const auto& lines = late.events.lines;
  EXPECT_LT(std::find(lines.begin(), lines.end(), "joined"), std::find(lines.begin(), lines.end(), "create 2001 Car2 by 2"));
}

TEST_F(Rooms, ADepartedPlayersObjectsStayAndPassToTheMaster) {
  Device& a = AddConnected("A");
  Device& b = AddConnected("B");
  Device& late = AddConnected("Late");
  CreateRoom(a, "Room");
  JoinRoom(b, "Room");
  const std::int32_t car = b.client->Instantiate("Car1", {}, Quaternion::Identity(), 0, {});
  Step(2);
  EXPECT_FALSE(a.client->IsMine(car));
  ASSERT_TRUE(b.client->LeaveRoom());
  Step(3);
  EXPECT_THAT(a.events.With("destroy"), IsEmpty());
  // Ownership moves without any message from the departed player: A is the master, so the car
  // created by actor 2 is now A's to control.
  EXPECT_TRUE(a.client->IsMine(car));
  JoinRoom(late, "Room");
  Step(2);
  // The creation still names actor 2, who made the car, while the owner is now actor 1. Creator
  // and owner are separate facts, and the id stays 2001 through the change.
  EXPECT_THAT(late.events.With("create"), ElementsAre("create 2001 Car1 by 2"));
  EXPECT_EQ(late.client->OwnerOf(car), 1);
  ASSERT_TRUE(a.client->DestroyView(car));
  Step(3);
  EXPECT_THAT(late.events.With("destroy"), ElementsAre("destroy 2001 by 1"));
}

TEST_F(Rooms, PropertiesSetOutsideARoomArePublishedAtJoinAndOnlySelfOrMasterMayWrite) {
  Device& a = AddConnected("A");
  Device& b = AddConnected("B");
  const PlayerProperties mine{{"spawn", std::int32_t{0}}, {"car", std::int32_t{3}},
                              {"tuning", std::string("000000000")}, {"avatar", std::string()}};
  // Outside a room there is no server copy to update, so the client keeps the values itself and
  // brings them along when it joins.
  ASSERT_TRUE(b.client->SetPlayerProperties(b.client->LocalPlayer().actorNumber, mine));
  EXPECT_EQ(b.client->LocalPlayer().properties, mine);
  CreateRoom(a, "Room");
  JoinRoom(b, "Room");
  Step(2);
  const auto others = a.client->OtherPlayers();
  ASSERT_EQ(others.size(), 1u);
  EXPECT_EQ(others[0].properties, mine);

  // The master rewrites another player's start slot; that player may not do it to the master.
  ASSERT_TRUE(a.client->SetPlayerProperties(2, {{"spawn", std::int32_t{1}}}));
  // The refusal comes back as the return value, before any step, so the client itself turns the
  // request down.
  EXPECT_FALSE(b.client->SetPlayerProperties(1, {{"spawn", std::int32_t{1}}}));
  Step(3);
  EXPECT_THAT(b.events.With("props"), ElementsAre("props 2 spawn"));
  // A write merges into what is there: only the named key changes, and the car chosen before
  // joining is still 3.
  EXPECT_EQ(ValueOr<std::int32_t>(b.client->LocalPlayer().properties.at("spawn"), -1), 1);
  EXPECT_EQ(ValueOr<std::int32_t>(b.client->LocalPlayer().properties.at("car"), -1), 3);

  // An empty variant is the way to delete: the key disappears for the other players instead of
  // staying with an empty value.
  ASSERT_TRUE(b.client->SetPlayerProperties(2, {{"avatar", std::monostate{}}}));
  Step(3);
  EXPECT_FALSE(a.client->OtherPlayers()[0].properties.contains("avatar"));

  b.client->SetNickName("B-2");
  Step(3);
  EXPECT_EQ(a.client->OtherPlayers()[0].nickname, "B-2");
  EXPECT_EQ(b.client->NickName(), "B-2");
}

// The master may start the race the moment a player comes in, and the start can reach that
// player before the server's echo of the properties it published on entering: its own device
// holds them at once. Where the master writes the same key meanwhile, the server's order
// decides, on both devices alike.
TEST_F(Rooms, APlayersOwnPropertiesHoldOnItsDeviceBeforeTheServerEchoesThem) {
  Device& a = AddConnected("A");
  Device& b = AddConnected("B");
  CreateRoom(a, "Room");
  JoinRoom(b, "Room");
  Step(2);
  const std::int32_t self = b.client->LocalPlayer().actorNumber;
  ASSERT_TRUE(b.client->SetPlayerProperties(self, {{"spawn", std::int32_t{1}}, {"car", std::int32_t{2}}}));
  // No step has run since the call, so these values can only come from the client's own copy.
  EXPECT_EQ(ValueOr<std::int32_t>(b.client->LocalPlayer().properties.at("spawn"), -1), 1);
  EXPECT_EQ(ValueOr<std::int32_t>(b.client->LocalPlayer().properties.at("car"), -1), 2);
  EXPECT_THAT(b.events.With("props"), IsEmpty()) << "told when the server answers, not before";

  ASSERT_TRUE(a.client->SetPlayerProperties(self, {{"spawn", std::int32_t{3}}}));
  Step(3);
  // B's write went out first, so the server answers it first and the master's second. B goes from
  // 1 to 3 and ends with the master's value, the same as A holds.
  EXPECT_THAT(b.events.With("props"), ElementsAre("props 2 car spawn", "props 2 spawn"));
  const auto seenByMaster = a.client->OtherPlayers();
  ASSERT_EQ(seenByMaster.size(), 1u);
  EXPECT_EQ(b.client->LocalPlayer().properties, seenByMaster[0].properties);
  EXPECT_EQ(ValueOr<std::int32_t>(b.client->LocalPlayer().properties.at("spawn"), -1), 3);
}

// Loads a scene when told to, the way the lobby does on "LoadRace".
class LoadingGame final : public RoomListener {
 public:
  explicit LoadingGame(RoomService& service) : service_(service) {}
  void OnRemoteCall(std::int32_t, std::string_view method, std::int32_t, const Values&) override {
    // Called from inside the delivery of a message, so the hold starts in the middle of a batch
    // and the messages behind this one must already wait.
    if (method == "LoadRace") service_.LoadLevel("RaceN0");
  }
  RoomService& service_;
};

TEST_F(Rooms, MessagesWaitWhileASceneLoadsAndNoneIsLost) {
  Device& master = AddConnected("Master");
  Device& slow = AddConnected("Slow");
  CreateRoom(master, "Room");
  JoinRoom(slow, "Room");
  Step(2);
  LoadingGame game(*slow.client);
  slow.client->AddListener(&game);
  slow.events.Clear();

  // LoadRace and the calls that follow it arrive together, in one Service.
  ASSERT_TRUE(master.client->RemoteCall(kLobbyView, "LoadRace", TargetGroup::All, {}));
  ASSERT_TRUE(master.client->RemoteCall(kLobbyView, "StartCountdown", TargetGroup::All, {1.5}));
  const std::int32_t car = master.client->Instantiate("Car0", {}, Quaternion::Identity(), 0, {});
  ASSERT_TRUE(master.client->RemoteCall(car, "ReceiveTuning", TargetGroup::Others, {std::string("000000000")}));
  Step(10);
  // Ten steps pass and still nothing beyond the load itself is delivered, although the countdown,
  // the car and its tuning were all sent before them.
  EXPECT_THAT(slow.events.lines, ElementsAre("call 5 LoadRace from 1 []", "load RaceN0"));
  EXPECT_TRUE(slow.client->HoldsMessages());
  // The slow device's own call to all waits behind what came before it.
  ASSERT_TRUE(slow.client->RemoteCall(kLobbyView, "ConfirmLoad", TargetGroup::All, {}));
  EXPECT_THAT(slow.events.With("call"), ElementsAre("call 5 LoadRace from 1 []"));

  slow.client->SetHoldMessages(false);
  // The game object is a local and is destroyed before the fixture's devices, so the client must
  // not keep a pointer to it.
  slow.client->RemoveListener(&game);
  Step(1);
  // The backlog comes out in order of arrival, so the car exists before the call addressed to it.
  // The device's own call, which would otherwise run at once, takes its turn at the end.
  EXPECT_THAT(slow.events.lines,
              ElementsAre("call 5 LoadRace from 1 []", "load RaceN0", "call 5 StartCountdown from 1 [1.5]",
                          "create 1001 Car0 by 1", "call 1001 ReceiveTuning from 1 [\"000000000\"]",
                          "call 5 ConfirmLoad from 2 []"));
}

TEST_F(Rooms, StatesFlowAtTheSendRateAndOnlyFromTheOwner) {
  Device& a = AddConnected("A");
  Device& b = AddConnected("B");
  CreateRoom(a, "Room");
  JoinRoom(b, "Room");
  const std::int32_t car = a.client->Instantiate("Car0", {}, Quaternion::Identity(), 0, {});
  Step(2);
  EXPECT_EQ(a.client->SendRate(), 20);

  int sent = 0;
  const double start = now;
  // The small margin absorbs rounding in the summed frame times, which could otherwise let one
  // extra frame into the second.
  while (now < start + 1.0 - 1e-9) {
    if (a.client->StateSendDue(now)) {
      ASSERT_TRUE(a.client->SendStates(now, {{car, {static_cast<float>(sent), Vector3{1, 2, 3}}}}));
      ++sent;
    }
    // B does not own the car: nothing of its state goes out.
    EXPECT_FALSE(b.client->SendStates(now, {{car, {99.0f}}}));
    Step();
  }
  Step(2);
  // Frames of 20 ms fall on the 50 ms schedule unevenly; a second holds 20 sends give or take one.
  EXPECT_GE(sent, 19);
  EXPECT_LE(sent, 21);
  // This link loses nothing, so the number received must match the number sent exactly; a state
  // from B slipping through would also upset the count.
  ASSERT_EQ(b.events.states.size(), static_cast<std::size_t>(sent));
  EXPECT_EQ(b.events.states.back(), (Values{static_cast<float>(sent - 1), Vector3{1, 2, 3}}));
  EXPECT_THAT(a.events.With("state"), IsEmpty());
}

TEST_F(Rooms, ClocksOfDevicesAgreeOnTheServerTime) {
  Device& a = AddConnected("A", 1000.0);
  Device& b = AddConnected("B", -3.7);
  Step(100);
  // Each device passes its own clock reading, here about 1000 seconds ahead and 3.7 behind, and
  // has to arrive at the same server time. The steps before give the clients time to measure the
  // difference.
  const double ta = a.client->ServerTime(now + a.clockOffset);
  const double tb = b.client->ServerTime(now + b.clockOffset);
  // With no delay the error is bounded by one frame, the time a pong waits to be polled.
  EXPECT_NEAR(ta, tb, kFrame);
  EXPECT_NEAR(ta, now, kFrame);
}

class DelayedRooms : public LoopbackWorld {
 protected:
  // Both delay bounds are 40 ms, so the delay is constant, and the zeros leave out loss and
  // duplication.
  DelayedRooms() : LoopbackWorld(LoopbackOptions{7, 0.04, 0.04, 0, 0}) {}
};

TEST_F(DelayedRooms, ClocksAgreeWithinTheirRoundTripAcrossDelay) {
  Device& a = AddConnected("A", 50.0);
  Device& b = AddConnected("B", 0.25);
  Step(100);
  const double ta = a.client->ServerTime(now + a.clockOffset);
  const double tb = b.client->ServerTime(now + b.clockOffset);
  EXPECT_NEAR(ta, tb, 0.03);
  // Twice 40 ms makes a round trip of 80 ms; the tolerance leaves room for one 20 ms frame of
  // waiting to be polled, plus a little rounding.
  EXPECT_NEAR(a.client->RoundTrip(), 0.08, 0.021);
}

TEST_F(Rooms, DisconnectingLeavesTheRoomForTheOthersAndConnectingAgainWorks) {
  Device& a = AddConnected("A");
  Device& b = AddConnected("B");
  CreateRoom(a, "Room");
  JoinRoom(b, "Room");
  b.client->Disconnect();
  // Disconnecting takes effect on the device at once, with no step in between, and a call made
  // afterwards reports failure instead of being kept for later.
  EXPECT_FALSE(b.client->IsConnected());
  EXPECT_FALSE(b.client->RemoteCall(kLobbyView, "X", TargetGroup::All, {}));
  Step(3);
  EXPECT_THAT(a.events.With("left"), ElementsAre("left 2"));
  EXPECT_TRUE(ServerLogHas("goodbye"));
  Connect(b);
  JoinRoom(b, "Room");
  // The room lived on through A, so its numbering continues: B had 2 and returns as 3, even though
  // it is the same client object.
  EXPECT_EQ(b.client->LocalPlayer().actorNumber, 3);
}

}  // namespace
}  // namespace chicane::rooms::testing
