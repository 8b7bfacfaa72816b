// Look-ups of an object's components by type: the first that is a T, or all of them in the
// order they were added, through base classes and side interfaces, following every component
// added or removed.

#include "platform/GameObject.h"

#include <vector>

#include <gtest/gtest.h>

#include "support/TestDevice.h"

namespace chicane::test {
namespace {

// Never added as itself, so a look-up of Part can only succeed through a derived Wheel or Seat.
class Part : public Component {};
class Wheel : public Part {};
class Seat : public Part {};
// Not a Component, so finding one means crossing from one base of Horn to the other. The virtual
// destructor makes the type polymorphic.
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
  // Added first although it is no Part, so the look-up of Part has to pass over it to reach the
  // wheel.
  auto& horn = car.AddComponent<Horn>();
  auto& wheel = car.AddComponent<Wheel>();
  auto& seat = car.AddComponent<Seat>();
  EXPECT_EQ(car.GetComponent<Part>(), &wheel);
  EXPECT_EQ(car.GetComponent<Seat>(), &seat);
  // The cast shifts the pointer to the Listener base inside the Horn; a look-up that handed back
  // the component's own address would fail here.
  EXPECT_EQ(car.GetComponent<Listener>(), static_cast<Listener*>(&horn));
  EXPECT_EQ(car.GetComponent<Component>(), &horn);
  // Asked again, from memory: the same answers.
  EXPECT_EQ(car.GetComponent<Part>(), &wheel);
  EXPECT_EQ(car.GetComponent<Listener>(), static_cast<Listener*>(&horn));
  EXPECT_EQ(seat.GetComponent<Wheel>(), &wheel) << "a component asks its object";
}

TEST(GetComponents, ListsEveryMatchInOrderWhicheverLookUpCameFirst) {
  TestDevice t;
  Scene& scene = t.Start().scene();
  GameObject& car = scene.CreateObject("Car");
  auto& wheel = car.AddComponent<Wheel>();
  auto& horn = car.AddComponent<Horn>();
  auto& seat = car.AddComponent<Seat>();
  auto& spare = car.AddComponent<Wheel>();
  // Parts now stand first, third and fourth, and listeners second and fifth, so each list must
  // skip the others and still keep the order of adding.
  auto& siren = car.AddComponent<Horn>();
  // Part is asked for singly and then as a list, Listener the other way round, so neither form may
  // answer wrongly from what the other left behind.
  EXPECT_EQ(car.GetComponent<Part>(), &wheel);
  EXPECT_EQ(car.GetComponents<Part>(), (std::vector<Part*>{&wheel, &seat, &spare})) << "after GetComponent";
  EXPECT_EQ(car.GetComponents<Listener>(), (std::vector<Listener*>{&horn, &siren}));
  EXPECT_EQ(car.GetComponent<Listener>(), static_cast<Listener*>(&horn)) << "after GetComponents";
  EXPECT_EQ(car.GetComponents<Wheel>(), (std::vector<Wheel*>{&wheel, &spare}));
  EXPECT_EQ(car.GetComponents<Component>().size(), 5u);
  EXPECT_EQ(car.GetComponents<Listener>(), (std::vector<Listener*>{&horn, &siren})) << "asked again";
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

  // Read before the spare is added, so that a kept list of two would show up as stale in the next
  // check.
  EXPECT_EQ(car.GetComponents<Part>(), (std::vector<Part*>{&seat, &wheel}));
  auto& spare = car.AddComponent<Wheel>();
  EXPECT_EQ(car.GetComponents<Part>(), (std::vector<Part*>{&seat, &wheel, &spare}));

  // Destroy leaves the seat in place until the Frame call below. The look-ups in between find it
  // once more, so the later ones prove that its removal is followed too.
  scene.Destroy(seat);
  EXPECT_EQ(car.GetComponent<Part>(), &seat) << "an ended component stays until the frame's end";
  EXPECT_EQ(car.GetComponents<Part>(), (std::vector<Part*>{&seat, &wheel, &spare}));
  device.Frame(0.02f);
  EXPECT_EQ(car.GetComponent<Part>(), &wheel);
  EXPECT_EQ(car.GetComponent<Seat>(), nullptr);
  EXPECT_EQ(car.GetComponents<Part>(), (std::vector<Part*>{&wheel, &spare}));
  EXPECT_TRUE(car.GetComponents<Seat>().empty());
}

}  // namespace
}  // namespace chicane::test
