// Look-ups of an object's components by type: the first that is a T, through base classes
// and side interfaces, following every component added or removed.

#include "platform/GameObject.h"

#include <gtest/gtest.h>

#include "support/TestDevice.h"

namespace chicane::test {
namespace {

class Part : public Component {};
class Wheel : public Part {};
class Seat : public Part {};
class Listener {
 public:
  virtual ~Listener() = default;
};
// The interface comes second, so its pointer is not the component's address.
class Horn : public Component, public Listener {};

TEST(GetComponent, FindsTheFirstMatchThroughBasesAndInterfaces) {
  TestDevice t;
  Scene& scene = t.Start().scene();
  GameObject& car = scene.CreateObject("Car");
  auto& horn = car.AddComponent<Horn>();
  auto& wheel = car.AddComponent<Wheel>();
  auto& seat = car.AddComponent<Seat>();
  EXPECT_EQ(car.GetComponent<Part>(), &wheel);
  EXPECT_EQ(car.GetComponent<Seat>(), &seat);
  EXPECT_EQ(car.GetComponent<Listener>(), static_cast<Listener*>(&horn));
  EXPECT_EQ(car.GetComponent<Component>(), &horn);
  // Asked again, from memory: the same answers.
  EXPECT_EQ(car.GetComponent<Part>(), &wheel);
  EXPECT_EQ(car.GetComponent<Listener>(), static_cast<Listener*>(&horn));
  EXPECT_EQ(seat.GetComponent<Wheel>(), &wheel) << "a component asks its object";
}

TEST(GetComponent, FollowsComponentsAddedAndRemoved) {
  TestDevice t;
  Device& device = t.Start();
  Scene& scene = device.scene();
  GameObject& car = scene.CreateObject("Car");
  EXPECT_EQ(car.GetComponent<Part>(), nullptr);
  auto& seat = car.AddComponent<Seat>();
  EXPECT_EQ(car.GetComponent<Part>(), &seat) << "a miss is not kept past an added component";
  EXPECT_EQ(car.GetComponent<Wheel>(), nullptr);
  auto& wheel = car.AddComponent<Wheel>();
  EXPECT_EQ(car.GetComponent<Part>(), &seat) << "the first added stays the first";
  EXPECT_EQ(car.GetComponent<Wheel>(), &wheel);

  scene.Destroy(seat);
  EXPECT_EQ(car.GetComponent<Part>(), &seat) << "an ended component stays until the frame's end";
  device.Frame(0.02f);
  EXPECT_EQ(car.GetComponent<Part>(), &wheel);
  EXPECT_EQ(car.GetComponent<Seat>(), nullptr);
}

}  // namespace
}  // namespace chicane::test
