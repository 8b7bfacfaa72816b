// The reduced state stream of a networked body: pose and velocity only, blended on the copies
// as a car's are, and the copy held at its creation pose until the first state.

#include <tuple>

#include <gtest/gtest.h>

#include "../race/RoomDevices.h"
#include "network/NetworkCar2.h"
#include "platform/Rigidbody.h"
#include "platform/ViewStream.h"

namespace chicane::test {
namespace {

class BodyStream : public TwoPlayers {
 protected:
  // Away from the origin on all axes, so a copy that fell back to a zero position would be
  // noticed.
  static constexpr Vector3 kSpawn{5, 3, 7};
  GameObject* body = nullptr;
  GameObject* copy = nullptr;

  void SetUp() override {
    // The template must be in the room's content before CreateWithCopy asks for "Body" by name.
    room.content.AddTemplate("Body", {"templates/Body.json", nlohmann::json::parse(R"({"object": {"name": "Body",
        "components": [{"type": "NetworkView"}, {"type": "Rigidbody"},
                       {"type": "Collider", "fields": {"size": [1, 1, 1]}}, {"type": "NetworkCar2"}]}})")});
    // A fatal failure in the base only returns from the base, so this macro is needed to stop here
    // as well.
    ASSERT_NO_FATAL_FAILURE(TwoPlayers::SetUp());
    // The body belongs to the player; its copy lives on the master's device, which is therefore
    // the one ViewerSteps runs.
    std::tie(body, copy) = room.CreateWithCopy(*player, *master, "Body", kSpawn, Quaternion::Euler(0, 45, 0), false);
    ASSERT_TRUE(body && copy);
  }
  // The owner is not stepped, so it sends nothing: only what a test feeds reaches the copy.
  void ViewerSteps(int n) {
    for (int i = 0; i < n; ++i) {
      // The hub is stepped at the master's own clock, just before the master's frame.
      room.hub.Step(master->time().unscaledTime);
      master->Frame(RoomDevices::kFrame);
    }
  }
};

// The order is part of the format: position, rotation, velocity, the same as the states fed to a
// copy below.
TEST_F(BodyStream, TheOwnerWritesPoseAndVelocity) {
  body->transform().SetPositionAndRotation({1, 2, 3}, Quaternion::Euler(0, 10, 0));
  body->GetComponent<Rigidbody>()->SetVelocity({0, 0, 4});
  ViewStream stream = ViewStream::ForWriting();
  body->GetComponent<NetworkCar2>()->OnSerializeView(stream);
  EXPECT_EQ(stream.values(), (Values{Vector3{1, 2, 3}, Quaternion::Euler(0, 10, 0), Vector3{0, 0, 4}}));
}

TEST_F(BodyStream, ACopyHoldsItsCreationPoseUntilTheFirstState) {
  ViewerSteps(100);
  EXPECT_LT(Distance(copy->transform().position(), kSpawn), 1e-4f) << "moved by the blend alone, not by gravity";
  EXPECT_LT(Angle(copy->transform().rotation(), Quaternion::Euler(0, 45, 0)), 0.01f);
}

// First a state at rest, then a moving one, fed by hand.
TEST_F(BodyStream, ACopyClosesOnTheStateCarriedForwardByItsVelocity) {
  const Values received{kSpawn + Vector3{10, 0, 0}, Quaternion::Euler(0, 45, 0), Vector3{}};
  ViewStream stream = ViewStream::ForReading(received);
  copy->GetComponent<NetworkCar2>()->OnSerializeView(stream);
  ViewerSteps(1);
  // One frame covers 8% of the gap: 10 m * 0.08 = 0.8 m.
  EXPECT_NEAR(Distance(copy->transform().position(), kSpawn), 0.8f, 1e-3f);
  // Each frame leaves 92% of the gap, so after 200 more next to nothing of the 10 m remains.
  ViewerSteps(200);
  EXPECT_LT(Distance(copy->transform().position(), kSpawn + Vector3{10, 0, 0}), 1e-3f);

  const Vector3 velocity{0, 0, 5};
  const Vector3 from = copy->transform().position();
  const Values movingState{from, Quaternion::Euler(0, 45, 0), velocity};
  ViewStream moving = ViewStream::ForReading(movingState);
  copy->GetComponent<NetworkCar2>()->OnSerializeView(moving);
  const double sent = master->time().time;
  ViewerSteps(300);
  const Vector3 ownerNow = from + velocity * static_cast<float>(master->time().time - sent);
  // The copy trails a moving owner by a constant gap. The target gains 5 * 0.02 = 0.1 m a frame
  // and 92% of the gap remains, so gap = (gap + 0.1) * 0.92, which gives 0.092 / 0.08 = 1.15 m.
  EXPECT_NEAR(Distance(copy->transform().position(), ownerNow), 5 * 0.02f * 0.92f / 0.08f, 0.05f);
}

}  // namespace
}  // namespace chicane::test
