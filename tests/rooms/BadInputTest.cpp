/*
 * Sends broken, forged or out-of-turn messages to the room server over a bare transport and checks
 * that two ordinary clients play on undisturbed. The fixture seats A and B in a room and opens a
 * third connection; Enter then takes that connection as far as a case needs, through Hello and
 * perhaps into the room. The case's function sends its bytes, and after a few steps the server's
 * log, the raw client's state and the events heard by B are compared with the case's outcome. A
 * second test cuts one valid call at each possible length. Replies become visible to the raw
 * client only when it is polled after a step.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "LoopbackWorld.h"
#include "rooms/Codec.h"

namespace chicane::rooms::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A client that sends whatever bytes a test gives it, as a broken or hostile program would.
struct RawClient {
  std::unique_ptr<ClientTransport> transport;
  std::vector<Message> received;
  // Set by Poll when the server closes the connection and not reset afterwards, so a drop in any
  // earlier frame is still seen at the end.
  bool dropped = false;

  // Sends a well-formed message on the channel that the protocol gives its type. The table is
  // indexed by the variant's index, so its rows must follow the order of the alternatives in
  // Message.
  void Send(const Message& m) {
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(Encode(m, bytes));
    transport->Send(kMessageTable[m.index()].channel, bytes);
  }
  // Skips the encoder, so the bytes need not form a message. They go on the reliable channel
  // whatever type they claim to be.
  void SendBytes(const std::vector<std::uint8_t>& bytes) { transport->Send(Channel::Reliable, bytes); }
  void Poll() {
    std::vector<TransportEvent> events;
    transport->Poll(0, events);
    for (TransportEvent& e : events) {
      if (e.kind == TransportEvent::Kind::Disconnected) dropped = true;
      // Only received events carry a message to decode; the rest stop here, a disconnection having
      // been noted just above.
      if (e.kind != TransportEvent::Kind::Received) continue;
      Message m;
      // The size limit is the one for messages from the server, since that is the direction read
      // here. A message that does not decode is left out, so Got then reports it as absent.
      if (Decode(e.bytes, kMaxServerMessageBytes, m) == DecodeError::None) received.push_back(std::move(m));
    }
  }
  template <typename T>
  [[nodiscard]] bool Got() const {
    return std::any_of(received.begin(), received.end(), [](const Message& m) { return std::holds_alternative<T>(m); });
  }
};

// A case names exactly one outcome. The raw client must end up disconnected for Dropped and still
// connected for the other two.
enum class Outcome : std::uint8_t {
  Dropped = 0,  // the offender is disconnected and the reason is logged
  Refused = 1,  // the message has no effect, is logged, and the offender stays
  Stamped = 2,  // the message is relayed with the offender's true actor number
};

// What the other player hears of a stamped message: a call, or a state of the raw client's view.
struct Heard {
  // `kind` selects B's recorded events and `line` is the full text of the only one allowed. "state
  // 3001 from 3 [1]" is view 3001, sent by actor 3, with the single value 1.
  const char* kind;
  const char* line;
};

struct BadCase {
  const char* name;
  // When this is false, Enter stops at once and `inRoom` has no effect.
  bool greeted;  // the raw client said Hello first
  bool inRoom;   // and joined the room as actor 3
  std::function<void(RawClient&)> send;
  Outcome outcome;
  // Null skips the log check, for messages that the server relays without complaint.
  const char* logged;  // piece of the server's log line, if the outcome has one
  Heard heard = {"call", "call 5 Forged from 3 []"};  // when stamped
};

class BadInputWorld : public LoopbackWorld {
 protected:
  // The order fixes the actor numbers that the cases spell out: A creates the room and is actor 1
  // and master, B is 2, and the raw client becomes 3 if it joins. A's car gives the cases another
  // player's view to aim at.
  void SetUp() override {
    Connect(a);
    Connect(b);
    CreateRoom(a, "Room");
    JoinRoom(b, "Room");
    aCar = a.client->Instantiate("Car0", {}, Quaternion::Identity(), 0, {});
    Step(2);
    raw.transport = hub.NewTransport();
    raw.transport->Open(now);
    StepAll(1);
  }
  // The raw client is not one of the world's devices, so it is polled by hand after each step.
  void StepAll(int frames) {
    for (int i = 0; i < frames; ++i) {
      Step();
      raw.Poll();
    }
  }
  // Each message is given two frames and its answer is checked before the next one goes out, so a
  // case starts from a state that the server has confirmed.
  void Enter(const BadCase& c) {
    if (!c.greeted) return;
    raw.Send(Hello{kProtocolVersion, kVersion, "Raw"});
    StepAll(2);
    ASSERT_TRUE(raw.Got<Welcome>());
    if (!c.inRoom) return;
    // The namespace is needed because the fixture's own JoinRoom function hides the message type
    // of that name.
    raw.Send(rooms::JoinRoom{"Room", {}});
    StepAll(2);
    ASSERT_TRUE(raw.Got<JoinedRoom>());
  }

  // Members are initialised in this order, so A is added before B, and both exist by the time
  // SetUp connects them.
  Device& a = AddDevice("A");
  Device& b = AddDevice("B");
  std::int32_t aCar = 0;
  RawClient raw;
};

// The parameter is added here and not in BadInputWorld, so that the truncation test can use the
// same world without one.
class BadInput : public BadInputWorld, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadInput, IsRefusedAsTheRulesSayAndTheOthersPlayOn) {
  const BadCase& c = GetParam();
  Enter(c);
  // Joining has already produced events and perhaps log lines; clearing them leaves only what the
  // bad message causes.
  a.events.Clear();
  b.events.Clear();
  serverLog.clear();
  c.send(raw);
  StepAll(4);

  if (c.logged != nullptr) {
    EXPECT_TRUE(ServerLogHas(c.logged)) << ::testing::PrintToString(serverLog);
  }
  EXPECT_EQ(raw.dropped, c.outcome == Outcome::Dropped);
  if (c.outcome == Outcome::Stamped) {
    // Exactly one event is allowed, so when a message mixes an own view with another player's,
    // this also proves that the other player's part was not relayed.
    EXPECT_THAT(b.events.With(c.heard.kind), ElementsAre(c.heard.line));
  } else if (c.outcome == Outcome::Refused) {
    // A refused message must leave no trace at B, whichever kind of change it asked for: a state,
    // a destruction, properties or a creation.
    EXPECT_THAT(b.events.With("state"), IsEmpty());
    EXPECT_THAT(b.events.With("destroy"), IsEmpty());
    EXPECT_THAT(b.events.With("props"), IsEmpty());
    EXPECT_THAT(b.events.With("create"), IsEmpty());
    // Checks the refused attempt to close the room, which would show as a changed flag on A's
    // side.
    EXPECT_TRUE(a.client->CurrentRoom()->open);
    EXPECT_TRUE(b.client->OtherPlayers()[0].properties.empty());
  }
  // B hears of a departure only if the raw client was in the room, so cases dropped earlier are
  // left out.
  if (c.inRoom && c.outcome == Outcome::Dropped) {
    EXPECT_THAT(b.events.With("left"), ElementsAre("left 3"));
  }

  // The honest clients are untouched: a call still goes round and the master is still master.
  b.events.Clear();
  ASSERT_TRUE(a.client->RemoteCall(5, "Still", TargetGroup::Others, {}));
  Step(3);
  EXPECT_THAT(b.events.With("call"), ElementsAre("call 5 Still from 1 []"));
  EXPECT_TRUE(a.client->IsMasterClient());
  EXPECT_TRUE(a.client->IsConnected());
  EXPECT_TRUE(b.client->IsConnected());
}

// Gives a case valid bytes to damage. It uses EXPECT because a function that returns a value
// cannot use ASSERT.
std::vector<std::uint8_t> EncodedBytes(const Message& m) {
  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(Encode(m, bytes));
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Rooms, BadInput,
    ::testing::Values(
        BadCase{"Oversized", true, true,
                [](RawClient& r) { r.SendBytes(std::vector<std::uint8_t>(kMaxClientMessageBytes + 1, 16)); },
                Outcome::Dropped, "oversized message"},
        BadCase{"UnknownType", true, true, [](RawClient& r) { r.SendBytes({200, 1, 2}); }, Outcome::Dropped,
                "unknown message type"},
        BadCase{"ServerMessage", true, true, [](RawClient& r) { r.Send(RoomList{}); }, Outcome::Dropped,
                "RoomList is not a client message"},
        BadCase{"TrailingBytes", true, true,
                [](RawClient& r) {
                  // The message is complete and valid by itself; the one byte added after it is
                  // the only thing wrong.
                  auto bytes = EncodedBytes(LeaveRoom{});
                  bytes.push_back(0);
                  r.SendBytes(bytes);
                },
                Outcome::Dropped, "trailing bytes"},
        BadCase{"BeforeHello", false, false, [](RawClient& r) { r.Send(JoinLobby{}); }, Outcome::Dropped,
                "JoinLobby before Hello"},
        BadCase{"SecondHello", true, false, [](RawClient& r) { r.Send(Hello{kProtocolVersion, "v", "x"}); },
                Outcome::Dropped, "second Hello"},
        BadCase{"WrongProtocol", false, false, [](RawClient& r) { r.Send(Hello{99, "v1.0", "x"}); },
                Outcome::Dropped, "protocol version 99"},
        BadCase{"CallOutsideRoom", true, false,
                [](RawClient& r) { r.Send(RemoteCall{0, 5, "Forged", TargetGroup::All, {}}); }, Outcome::Dropped,
                "RemoteCall outside a room"},
        BadCase{"CreationOutsideRoom", true, false,
                [](RawClient& r) { r.Send(Instantiate{0, 1, "Car0", {}, {}, 0, {}}); }, Outcome::Dropped,
                "Instantiate outside a room"},
        BadCase{"Flood", true, true,
                [](RawClient& r) {
                  // No step runs inside the loop, so all 1000 arrive for the same moment of the
                  // shared clock. Each Ping is valid, which leaves their number as the only reason
                  // to drop the client.
                  for (int i = 0; i < 1000; ++i) r.Send(Ping{0});
                },
                Outcome::Dropped, "messages per second"},
        BadCase{"ForgedSender", true, true,
                [](RawClient& r) { r.Send(RemoteCall{1, 5, "Forged", TargetGroup::Others, {}}); }, Outcome::Stamped,
                nullptr},
        // The relay forwards states as they came but for the sender, whatever its length.
        BadCase{"ForgedStateSender", true, true,
                [](RawClient& r) { r.Send(States{1, 1, {{3001, {1.0f}}}}); }, Outcome::Stamped, nullptr,
                {"state", "state 3001 from 3 [1]"}},
        BadCase{"ForgedLongStateSender", true, true,
                [](RawClient& r) { r.Send(States{-2'000'000'000, 1, {{3001, {1.0f}}}}); }, Outcome::Stamped,
                nullptr, {"state", "state 3001 from 3 [1]"}},
        BadCase{"StreamOfAnotherPlayersView", true, true,
                [](RawClient& r) { r.Send(States{1, 1, {{1001, {1.0f}}}}); }, Outcome::Refused,
                "state of a view that it does not own"},
        BadCase{"StreamOfOwnAndAnotherPlayersView", true, true,
                [](RawClient& r) { r.Send(States{3, 1, {{3001, {1.0f}}, {1001, {2.0f}}}}); }, Outcome::Stamped,
                "state of a view that it does not own", {"state", "state 3001 from 3 [1]"}},
        BadCase{"MalformedState", true, true,
                [](RawClient& r) {
                  auto bytes = EncodedBytes(States{3, 1, {{3001, {1.0f}}}});
                  // With one view holding one float, the message ends in a tag byte and four bytes
                  // of value, so the tag is fifth from the end.
                  bytes[bytes.size() - 5] = 200;  // the float's value tag
                  r.SendBytes(bytes);
                },
                Outcome::Dropped, "malformed message"},
        BadCase{"DestructionOfAnotherPlayersView", true, true, [](RawClient& r) { r.Send(Destroy{1, 1001}); },
                Outcome::Refused, "destruction of view 1001 that it does not own"},
        BadCase{"DestructionOfASceneViewByNonMaster", true, true, [](RawClient& r) { r.Send(Destroy{1, 5}); },
                Outcome::Refused, "destruction of view 5"},
        BadCase{"CreationInAnotherRange", true, true,
                [](RawClient& r) { r.Send(Instantiate{1, 1002, "Car0", {}, {}, 0, {}}); }, Outcome::Refused,
                "creation of view 1002 outside its range"},
        BadCase{"PropertiesOfAnotherByNonMaster", true, true,
                [](RawClient& r) { r.Send(SetProperties{1, 2, {{"spawn", std::int32_t{0}}}}); }, Outcome::Refused,
                "properties of actor 2 by a client that is not master"},
        BadCase{"ClosingByNonMaster", true, true, [](RawClient& r) { r.Send(SetRoomOpen{1, false}); },
                Outcome::Refused, "room open flag by a client that is not master"}),
    [](const auto& info) { return std::string(info.param.name); });

using Truncation = BadInputWorld;

TEST_F(Truncation, AMessageCutAtAnyByteDropsItsSenderAlone) {
  const auto whole = EncodedBytes(RemoteCall{0, 5, "UpdateTrack", TargetGroup::All, {std::int32_t{3}, std::string("ab")}});
  // Starts at one byte and stops one short of the full length, so the intact call is never sent.
  for (std::size_t cut = 1; cut < whole.size(); ++cut) {
    SCOPED_TRACE(cut);
    // Each cut needs a new client, because the one before it has been dropped.
    RawClient r;
    r.transport = hub.NewTransport();
    r.transport->Open(now);
    // Both messages go out without waiting for the Welcome; the two steps that follow are enough
    // to have them handled in order.
    r.Send(Hello{kProtocolVersion, kVersion, "Cut"});
    r.Send(rooms::JoinRoom{"Room", {}});
    Step(2);
    r.Poll();
    // Makes sure that the client was in the room, so that the drop below is the result of the cut
    // message and not of a failed entry.
    ASSERT_TRUE(r.Got<JoinedRoom>());
    r.SendBytes({whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)});
    Step(2);
    r.Poll();
    EXPECT_TRUE(r.dropped);
  }
  // The call is addressed to All, so B would have heard it if the server had relayed any of the
  // shortened forms.
  EXPECT_THAT(b.events.With("call"), IsEmpty());
  EXPECT_TRUE(b.client->InRoom());
  // Only A and B remain: each cut client has left the room again, and the fixture's raw client
  // never joined it in this test.
  EXPECT_EQ(b.client->PlayerList().size(), 2u);
}

}  // namespace
}  // namespace chicane::rooms::testing
