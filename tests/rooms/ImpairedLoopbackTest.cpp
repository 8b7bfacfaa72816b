/*
 * Runs room clients over an in-memory hub that delays, reorders, drops and duplicates messages,
 * and checks what the receiving side still guarantees. One test streams numbered states next to
 * numbered calls and compares what arrives: states may go missing but must rise, calls must come
 * complete and in order. The other builds its own hub and shows that the seed alone decides the
 * outcome of a run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LoopbackWorld.h"

namespace chicane::rooms::testing {
namespace {

// Heavy jitter (reordering), loss and duplication of unreliable messages; reliable ones are
// only delayed.
class ImpairedRooms : public LoopbackWorld {
 protected:
  ImpairedRooms() : LoopbackWorld(LoopbackOptions{42, 0.01, 0.25, 0.3, 0.3}) {}
};

TEST_F(ImpairedRooms, CopiesSeeOnlyNewerStatesWhileCallsKeepTheirOrder) {
  Device& owner = AddConnected("Owner");
  Device& copy = AddConnected("Copy");
  CreateRoom(owner, "Room");
  JoinRoom(copy, "Room");
  const std::int32_t car = owner.client->Instantiate("Car0", {}, Quaternion::Identity(), 0, {});
  Step(20);

  int sent = 0;
  for (int frame = 0; frame < 500; ++frame) {
    if (owner.client->StateSendDue(now + owner.clockOffset)) {
      ASSERT_TRUE(owner.client->SendStates(now, {{car, {static_cast<float>(sent)}}}));
      ++sent;
    }
    if (frame % 10 == 0) {
      ASSERT_TRUE(owner.client->RemoteCall(car, "Tick", TargetGroup::Others, {std::int32_t{frame}}));
    }
    Step();
  }
  Step(50);

  std::vector<float> seen;
  for (const Values& v : copy.events.states) seen.push_back(ValueOr<float>(v.at(0), -1));
  ASSERT_FALSE(seen.empty());
  // The strict comparison rejects a late state and a duplicate alike: after 7, neither 6 nor a
  // second 7 may come through.
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_LT(seen[i - 1], seen[i]) << "at " << i;
  // Loss took some, reordering dropped the overtaken ones, but a good share still came.
  EXPECT_LT(seen.size(), static_cast<std::size_t>(sent));
  EXPECT_GT(seen.size(), static_cast<std::size_t>(sent) / 4);

  std::vector<std::string> expected;
  // One call went out every tenth frame, so 0, 10 up to 490 give 50 lines, with no gap, repeat or
  // swap allowed.
  for (int frame = 0; frame < 500; frame += 10) expected.push_back("call 1001 Tick from 1 [" + std::to_string(frame) + "]");
  EXPECT_EQ(copy.events.With("call"), expected);
}

TEST_F(ImpairedRooms, TheSameSeedGivesTheSameRun) {
  const auto run = [](std::uint64_t seed) {
    // Hub, clients and time are local to the lambda, so nothing carries over from one run to the
    // next and the seed is the only difference.
    LoopbackHub hub(LoopbackOptions{seed, 0.0, 0.2, 0.2, 0.2});
    Recorder ra, rb;
    RoomClient a(hub.NewTransport(), "A"), b(hub.NewTransport(), "B");
    a.AddListener(&ra);
    b.AddListener(&rb);
    double t = 0;
    const auto step = [&] {
      t += 0.02;
      hub.Step(t);
      a.Service(t);
      b.Service(t);
    };
    a.Connect("v");
    b.Connect("v");
    for (int i = 0; i < 5; ++i) step();
    a.CreateRoom("R", {});
    for (int i = 0; i < 5; ++i) step();
    b.JoinRoom("R");
    for (int i = 0; i < 5; ++i) step();
    const std::int32_t car = a.Instantiate("Car0", {}, Quaternion::Identity(), 0, {});
    for (int i = 0; i < 200; ++i) {
      if (a.StateSendDue(t)) a.SendStates(t, {{car, {static_cast<float>(i)}}});
      step();
    }
    return rb.lines;
  };
  const auto first = run(9);
  EXPECT_EQ(first, run(9));
  EXPECT_NE(first, run(10));
}

}  // namespace
}  // namespace chicane::rooms::testing
