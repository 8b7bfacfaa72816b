// The server's state tick: car states are held to the end of a tick and then go out together,
// so that a datagram transport packs what one receiver gets into one datagram.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "rooms/Codec.h"
#include "rooms/RoomServer.h"
#include "rooms/ViewIds.h"

namespace chicane::rooms::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr double kTick = 0.05;

// What the server handed to the transport, and during which call of the test's.
struct Handed {
  PeerId to;
  Channel channel;
  Message message;
  int call;
};

class RecordingOutput final : public ServerOutput {
 public:
  void Send(PeerId peer, Channel channel, std::span<const std::uint8_t> bytes) override {
    Message m;
    ASSERT_EQ(Decode(bytes, kMaxServerMessageBytes, m), DecodeError::None);
    handed.push_back({peer, channel, std::move(m), call});
  }
  void Drop(PeerId, DropKind) override {}
  [[nodiscard]] std::size_t QueuedBytes(PeerId) const override { return 0; }

  std::vector<Handed> handed;
  int call = 0;
};

// Four players in one room, each owning a car view; peers 1..4 are actors 1..4.
class StateTick : public ::testing::Test {
 protected:
  void Start(double tick) {
    ServerLimits limits;
    limits.stateTick = tick;
    server = std::make_unique<RoomServer>(output, limits, [](std::string_view) {});
    for (PeerId p = 1; p <= 4; ++p) {
      server->OnConnect(p, "127.0.0.1", 0);
      Receive(p, Hello{kProtocolVersion, "v1", "P"}, 0);
      if (p == 1) Receive(p, CreateRoom{"Room", 4, true, true, {}}, 0);
      else Receive(p, JoinRoom{"Room", {}}, 0);
    }
    for (PeerId p = 1; p <= 4; ++p) Receive(p, Instantiate{0, CarOf(p), "Car0", {}, Quaternion::Identity(), 0, {}}, 0);
    server->Update(0);
    output.handed.clear();
    output.call = 0;
  }
  static std::int32_t CarOf(PeerId p) { return static_cast<std::int32_t>(p) * kViewIdsPerActor + 1; }
  void Receive(PeerId p, const Message& m, double now) {
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(Encode(m, bytes));
    ++output.call;
    server->OnReceive(p, bytes, now);
  }
  void Update(double now) {
    ++output.call;
    server->Update(now);
  }
  // A state of p's car carrying `mark`, its sender field set to `claimed`.
  void SendState(PeerId p, float mark, double now, std::int32_t claimed = 0) {
    Receive(p, States{claimed == 0 ? static_cast<std::int32_t>(p) : claimed, 1, {{CarOf(p), {mark}}}}, now);
  }
  // The states peer `to` was handed: "sender:mark@call".
  [[nodiscard]] std::vector<std::string> StatesTo(PeerId to) const {
    std::vector<std::string> out;
    for (const Handed& h : output.handed) {
      const auto* s = std::get_if<States>(&h.message);
      if (h.to != to || s == nullptr) continue;
      EXPECT_EQ(h.channel, Channel::Unreliable);
      for (const ViewState& v : s->states)
        out.push_back(std::to_string(s->sender) + ":" + std::to_string(static_cast<int>(std::get<float>(v.values.at(0)))) +
                      "@" + std::to_string(h.call));
    }
    return out;
  }

  RecordingOutput output;
  std::unique_ptr<RoomServer> server;
};

TEST_F(StateTick, StatesOfOneTickGoOutTogetherAtItsEndInTheOrderTheyCame) {
  Start(kTick);
  SendState(2, 20, 0.010);  // call 1
  SendState(1, 10, 0.020);  // call 2
  SendState(2, 21, 0.030);  // call 3
  Update(0.040);            // call 4: inside the tick
  EXPECT_THAT(StatesTo(3), IsEmpty());
  Update(0.050);  // call 5: the tick's end
  EXPECT_THAT(StatesTo(3), ElementsAre("2:20@5", "1:10@5", "2:21@5"));
  EXPECT_THAT(StatesTo(4), ElementsAre("2:20@5", "1:10@5", "2:21@5"));
  EXPECT_THAT(StatesTo(1), ElementsAre("2:20@5", "2:21@5"));
  EXPECT_THAT(StatesTo(2), ElementsAre("1:10@5"));
  // The next tick starts empty.
  SendState(3, 30, 0.060);  // call 6
  Update(0.099);            // call 7
  Update(0.100);            // call 8
  EXPECT_THAT(StatesTo(1), ElementsAre("2:20@5", "2:21@5", "3:30@8"));
}

TEST_F(StateTick, WithoutATickEachStateGoesOutAsItComes) {
  Start(0);
  SendState(2, 20, 0.010);  // call 1
  SendState(1, 10, 0.020);  // call 2
  EXPECT_THAT(StatesTo(3), ElementsAre("2:20@1", "1:10@2"));
}

TEST_F(StateTick, HeldStatesKeepTheSenderStampedOnEach) {
  Start(kTick);
  // Each forged sender is rewritten into a buffer of the server's own; the held copies must not
  // share it.
  SendState(2, 20, 0.010, 7);
  SendState(3, 30, 0.020, 300);
  Update(0.050);
  EXPECT_THAT(StatesTo(1), ElementsAre("2:20@3", "3:30@3"));
}

TEST_F(StateTick, AClientThatLeavesTakesItsHeldStatesWithIt) {
  Start(kTick);
  SendState(2, 20, 0.010);
  SendState(3, 30, 0.020);
  SendState(2, 21, 0.030);
  server->OnDisconnect(2, "goodbye", 0.035);
  Receive(4, LeaveRoom{}, 0.040);  // call 4
  Update(0.050);                   // call 5
  EXPECT_THAT(StatesTo(1), ElementsAre("3:30@5"));
  EXPECT_THAT(StatesTo(4), IsEmpty());
}

TEST_F(StateTick, AClientThatLeavesTakesOnlyItsOwnHeldStatesAndEachRoomHearsOnlyItsOwn) {
  Start(kTick);
  // Peers 5, 6 and 7 are actors 1, 2 and 3 of a second room.
  for (PeerId p = 5; p <= 7; ++p) {
    server->OnConnect(p, "127.0.0.1", 0);
    Receive(p, Hello{kProtocolVersion, "v1", "Q"}, 0);
    if (p == 5) Receive(p, CreateRoom{"Other", 4, true, true, {}}, 0);
    else Receive(p, JoinRoom{"Other", {}}, 0);
    Receive(p, Instantiate{0, CarOf(p - 4), "Car0", {}, Quaternion::Identity(), 0, {}}, 0);
  }
  output.handed.clear();
  output.call = 0;
  const auto otherState = [&](PeerId p, float mark, double now) {
    const auto actor = static_cast<std::int32_t>(p - 4);
    Receive(p, States{actor, 1, {{CarOf(p - 4), {mark}}}}, now);
  };
  otherState(5, 50, 0.010);  // call 1
  SendState(2, 20, 0.015);   // call 2
  otherState(6, 60, 0.020);  // call 3
  SendState(2, 21, 0.025);   // call 4
  server->OnDisconnect(5, "goodbye", 0.030);
  Update(0.050);  // call 5
  EXPECT_THAT(StatesTo(7), ElementsAre("2:60@5"));
  EXPECT_THAT(StatesTo(6), IsEmpty());
  EXPECT_THAT(StatesTo(1), ElementsAre("2:20@5", "2:21@5"));
  EXPECT_THAT(StatesTo(3), ElementsAre("2:20@5", "2:21@5"));
}

TEST_F(StateTick, AStalledServerStartsItsNextTickAfreshInsteadOfCatchingUp) {
  Start(kTick);
  Update(1.000);            // call 1: long after the tick at 0.05
  SendState(2, 20, 1.010);  // call 2
  Update(1.020);            // call 3: a tick due at 0.10 would fire here
  EXPECT_THAT(StatesTo(1), IsEmpty());
  Update(1.050);  // call 4
  EXPECT_THAT(StatesTo(1), ElementsAre("2:20@4"));
}

}  // namespace
}  // namespace chicane::rooms::testing
