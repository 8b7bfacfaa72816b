// The shipped component-tuned cars "TunedCar0" … "TunedCar3" in a race: the owner's tuning
// and colour arrive through CarGUI2 and give the car exactly those parts, rims, ride height
// and paint, however damaged or early the values are; and across devices every copy of a car
// takes its owner's look, the owner's own copy included.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RoomDevices.h"
#include "engine/Device.h"
#include "physics/PhysicsSetup.h"
#include "platform/ComponentRegistry.h"
#include "platform/Layers.h"
#include "platform/Renderer.h"
#include "race/CarGUI2.h"
#include "support/OfflineServices.h"
#include "support/ShippedGame.h"
#include "tuning/CarPartCategory.h"
#include "tuning/ColorSetting.h"
#include "tuning/CommonPart.h"
#include "tuning/ReplaceablePart.h"
#include "tuning/TuningController.h"
#include "tuning/WheelPart.h"

namespace chicane::test {
namespace {

// One car of the kind and what its tuning shows.
struct TunedView {
  // Borrowed, not owned: the Device that instantiated the car must outlive every view of it.
  GameObject* root = nullptr;

  // Looks the child up by name on each call and dereferences what it finds unchecked, so the car
  // must have a child "TuningController" that carries the component.
  [[nodiscard]] TuningController& controller() const {
    return *root->transform().Find("TuningController")->gameObject().GetComponent<TuningController>();
  }
  [[nodiscard]] CarGUI2& gui() const { return *root->GetComponent<CarGUI2>(); }
  // `value` is also the position of the category's digit in a tuning string: in "212312222" the
  // digit at position 3 is 3, so category 3, the spoiler, shows part 3.
  [[nodiscard]] CarPartCategory& category(int value) const { return *controller().FindCategoryByIndex(value); }
  // The parts of a category that are selected, by index.
  [[nodiscard]] std::vector<int> Selected(int value) const {
    // Collects a list rather than one number, so that a category with nothing selected gives {}
    // and one with two parts selected gives two entries. Both then differ from the one-element
    // lists that the tests expect.
    std::vector<int> selected;
    for (const CommonPart* p : category(value).parts) {
      if (p->selected) selected.push_back(p->carPartIndex);
    }
    return selected;
  }
  [[nodiscard]] GameObject& Node(const std::string& path) const { return root->transform().Find(path)->gameObject(); }
  [[nodiscard]] Renderer& RendererAt(const std::string& path) const { return *Node(path).GetComponent<Renderer>(); }
  [[nodiscard]] ReplaceablePart* Replaceable(int value, int part) const {
    // Here `part` is a position in `parts`, while Selected reports carPartIndex. The tests use the
    // same number for both, which holds only while a category keeps its parts in index order.
    return category(value).parts[part]->GetComponent<ReplaceablePart>();
  }
  // The objects made on a node from a template, by name.
  [[nodiscard]] int Made(const std::string& path, const std::string& name) const {
    // Counts direct children only, by full name. The tests need the number and not just a yes or
    // no: 0 shows that a part was not made in advance, 1 that selecting it again made no second
    // copy.
    int n = 0;
    for (const Transform* child : Node(path).transform().children()) n += child->gameObject().name == name ? 1 : 0;
    return n;
  }
  [[nodiscard]] const std::vector<Color>& palette() const {
    // A colour number sent to the car is a position in this list, after clamping to its ends.
    return root->transform().Find("Tuning")->gameObject().GetComponent<ColorSetting>()->carColors;
  }
};

class TunedCar : public ::testing::TestWithParam<int> {
 protected:
  std::unique_ptr<Device> device;

  // The Device comes first because physics and the offline services are installed into it; both
  // are in place before Spawn makes a car.
  void SetUp() override {
    device = std::make_unique<Device>(ShippedContent(), GameRegistry());
    InstallPhysics(*device);
    InstallOfflineServices(*device, 3);
  }
  TunedView Spawn() {
    // The suite's parameter picks the template: 2 gives "TunedCar2".
    GameObject* car = device->Instantiate("TunedCar" + std::to_string(GetParam()), {0, 1, 0}, Quaternion::Identity());
    // ASSERT macros cannot be used in a function that returns a value. An exception still ends
    // this test as failed, and no test goes on with a null root.
    if (!car) throw std::runtime_error("the car did not load");
    return {car};
  }
};

TEST_P(TunedCar, ShowsExactlyTheInstalledPartsItReceives) {
  const TunedView car = Spawn();
  // Both heights are read before any tuning arrives, because the ride height is checked as a
  // difference from them and the models may start at different heights.
  const float shellY = car.Node("Chassis/Shell").transform().localPosition().y;
  const float mountY = car.Node("Chassis/SpoilerMount").transform().localPosition().y;
  // Front kit 2, rear kit 1, skirts 2, spoiler 3 (own finish), lights 1 and 2, the lowest
  // ride height, dark tint, rims 2 (scaled 1.2).
  car.gui().ReceiveTuning("212312222", "Owner");
  car.gui().ReceiveColor(3, "Owner");
  device->Frame(0.02f);

  // Entry c is the digit at position c of the string sent above. Comparing whole lists also proves
  // that the other parts of each category are deselected.
  const std::vector<std::vector<int>> expected = {{2}, {1}, {2}, {3}, {1}, {2}, {2}, {2}, {2}};
  for (int c = 0; c < 9; ++c) EXPECT_EQ(car.Selected(c), expected[c]) << "category " << c;
  // The controller must give back the same nine digits, so the string survives a round trip
  // through the parts.
  EXPECT_EQ(car.controller().InstalledParts(), "212312222");

  EXPECT_FALSE(car.Node("Chassis/FrontBumper").activeSelf()) << "a body kit stands in for the stock bumper";
  EXPECT_FALSE(car.Node("Chassis/RearBumper").activeSelf());
  // Each row is a category, the part chosen in it and the name of the object that the part must
  // have made.
  for (const auto& [category, part, name] : std::vector<std::tuple<int, int, std::string>>{
           {0, 2, "FrontKit2"}, {1, 1, "RearKit1"}, {2, 2, "Skirt2"}, {3, 3, "Spoiler3"}}) {
    GameObject* made = car.Replaceable(category, part)->InstalledPart();
    // Fatal, because the lines below dereference the made object.
    ASSERT_NE(made, nullptr) << name;
    EXPECT_EQ(made->name, name);
    EXPECT_TRUE(made->activeInHierarchy()) << name;
    EXPECT_EQ(made->layer, layers::TuningParts) << name;
    // A layer belongs to a single object and is not taken from its parent, so the children are
    // checked one by one.
    for (const Transform* child : made->transform().children()) EXPECT_EQ(child->gameObject().layer, layers::TuningParts);
    // The spoiler too hangs directly under the chassis and not under its mount, so it does not
    // move with the mount by parenting alone. That is why its position is compared with the
    // mount's further down.
    EXPECT_EQ(made->transform().parent(), &car.Node("Chassis").transform()) << name;
  }

  // The ride height lowers the chassis parts and what is mounted on them, not the wheels.
  EXPECT_FLOAT_EQ(car.Node("Chassis/Shell").transform().localPosition().y, shellY - 0.06f);
  const Transform& mount = car.Node("Chassis/SpoilerMount").transform();
  EXPECT_FLOAT_EQ(mount.localPosition().y, mountY - 0.06f);
  // World positions are compared, since the local ones depend on each object's parent. The small
  // tolerance allows for rounding in the transforms.
  const Vector3 wing = car.Replaceable(3, 3)->InstalledPart()->transform().position();
  EXPECT_LT(Distance(wing, mount.position()), 1e-4f) << "the spoiler follows its mount down";

  // Rims 2 on every wheel, their diameter 1.2 times the template's and their width kept.
  for (const char* wheel : {"Wheels/FrontLeft", "Wheels/FrontRight", "Wheels/RearLeft", "Wheels/RearRight"}) {
    // Must be fatal: Node dereferences the rim that it looks up on the next line. The count of 1
    // also rules out a second rim on the same wheel.
    ASSERT_EQ(car.Made(wheel, "Rim2"), 1) << wheel;
    const Transform& rim = car.Node(std::string(wheel) + "/Rim2").transform();
    // x runs along the axle, so it carries the width; y and z carry the diameter.
    EXPECT_FLOAT_EQ(rim.localScale().x, 1) << wheel;
    EXPECT_FLOAT_EQ(rim.localScale().y, 1.2f) << wheel;
    EXPECT_FLOAT_EQ(rim.localScale().z, 1.2f) << wheel;
    EXPECT_EQ(rim.gameObject().layer, layers::TuningParts);
    EXPECT_EQ(car.Made(wheel, "Rim0"), 0) << "the stock rims are made only once they are shown";
  }

  // Position 3 is the colour sent above, well inside the palette, so no clamping takes part in
  // this test.
  const Color paint = car.palette()[3];
  for (const char* painted : {"Chassis/Shell", "Chassis/Cabin"}) EXPECT_EQ(car.RendererAt(painted).material.color(), paint);
  EXPECT_EQ(car.Replaceable(0, 2)->InstalledPart()->GetComponent<Renderer>()->material.color(), paint)
      << "a kit without a texture of its own takes the car's paint";
  const GameObject* spoiler = car.Replaceable(3, 3)->InstalledPart();
  EXPECT_EQ(spoiler->GetComponent<Renderer>()->material.name, "TunedParts/Carbon") << "its own finish";
  EXPECT_EQ(spoiler->GetComponent<Renderer>()->material.color(), paint) << "painted over with the car's colour";
  EXPECT_EQ(car.Replaceable(1, 1)->InstalledPart()->transform().Find("Diffuser")->gameObject().GetComponent<Renderer>()
                ->material.name,
            "TunedParts/Diffuser")
      << "a textured child of a car-material part keeps its finish";
  // The final 1 is the digit at position 4 of the string, not the 2 that follows it. Only the end
  // of the texture's name is compared, so whatever path precedes it does not matter.
  EXPECT_EQ(car.RendererAt("Chassis/RearLights").material.mainTexture().name.ends_with("TunedRearLights1"), true);
  EXPECT_EQ(car.RendererAt("Chassis/Windows").material.name, "TunedParts/Glass2");
  const Texture reflections = car.root->transform().Find("Tuning")->gameObject().GetComponent<ColorSetting>()->cubemap;
  // Without this check, a missing cubemap would compare equal to a missing "_Cube" texture and the
  // loop below would pass for nothing.
  ASSERT_FALSE(reflections.empty());
  for (const char* reflecting : {"Chassis/Shell", "Chassis/Windows"}) {
    EXPECT_EQ(car.RendererAt(reflecting).material.GetTexture("_Cube"), reflections) << reflecting;
  }
}

// Goes from one tuning to a second and back. No frame runs in between, so each change must be
// complete when ReceiveTuning returns.
TEST_P(TunedCar, ASecondTuningShowsTheSameCopiesAndNeverAddsUpRideHeights) {
  const TunedView car = Spawn();
  const float shellY = car.Node("Chassis/Shell").transform().localPosition().y;
  // Spoiler 1, ride height 1 and rims 1; the next tuning sets all three to 2.
  car.gui().ReceiveTuning("000100101", "Owner");
  GameObject* first = car.Replaceable(3, 1)->InstalledPart();
  ASSERT_NE(first, nullptr);
  car.gui().ReceiveTuning("000200202", "Owner");
  EXPECT_FALSE(first->activeSelf()) << "deselected, the spoiler is hidden";
  car.gui().ReceiveTuning("000100101", "Owner");
  EXPECT_EQ(car.Replaceable(3, 1)->InstalledPart(), first) << "selected again: the same copy, shown";
  EXPECT_TRUE(first->activeSelf());
  EXPECT_EQ(car.Made("Chassis", "Spoiler1"), 1);
  EXPECT_EQ(car.Made("Wheels/FrontLeft", "Rim1"), 1);
  // The lookup still finds the second rims: a part that is deselected stays on the car and is only
  // switched off.
  EXPECT_FALSE(car.Node("Wheels/FrontLeft/Rim2").activeSelf());
  // Step 1 lowers the shell by 0.03 and step 2 by 0.06. After 1, 2, 1 the shell must be 0.03 down;
  // adding the steps up would give 0.12.
  EXPECT_FLOAT_EQ(car.Node("Chassis/Shell").transform().localPosition().y, shellY - 0.03f) << "absolute, not added";
}

// A colour sent before the tuning finds no paint to use yet: it is kept, and clamped into the
// palette when the tuning's load paints the car; later colours are clamped as they come.
TEST_P(TunedCar, AColourBeforeTheTuningOrOutsideThePaletteIsKeptAndClampedWhenPainted) {
  const TunedView car = Spawn();
  car.gui().ReceiveColor(999, "Owner");
  EXPECT_EQ(car.controller().CarColor(), 999) << "kept as it came";
  car.gui().ReceiveTuning("000000000", "Owner");
  const std::vector<Color>& palette = car.palette();
  EXPECT_EQ(car.RendererAt("Chassis/Shell").material.color(), palette.back());
  // Painting also writes the clamped number back: the 999 becomes the last position, which is the
  // palette's size less one.
  EXPECT_EQ(car.controller().CarColor(), static_cast<int>(palette.size()) - 1);
  // Below the range the first colour is taken, so -4 paints as 0.
  car.gui().ReceiveColor(-4, "Owner");
  EXPECT_EQ(car.RendererAt("Chassis/Shell").material.color(), palette.front());
  car.gui().ReceiveColor(2, "Owner");
  EXPECT_EQ(car.RendererAt("Chassis/Cabin").material.color(), palette[2]);
}

INSTANTIATE_TEST_SUITE_P(EveryModel, TunedCar, ::testing::Values(0, 1, 2, 3));

// Two players in a room, each with a car of the kind; the cars' look goes out through
// CarGUI2 to every device, the sender's own included.
class TunedCarsInARoom : public TwoPlayers {
 protected:
  void SetUp() override {
    // The room's own library starts with the plain "Car" only. The tuned cars, their parts and
    // their bodies are copied in before the base SetUp adds the Devices, which all read this one
    // library.
    for (const auto& [name, doc] : ShippedContent().templates()) {
      if (name.starts_with("TunedCar") || name.starts_with("TunedParts/") || name.starts_with("CarBody")) {
        room.content.AddTemplate(name, doc);
      }
    }
    TwoPlayers::SetUp();
  }
};

TEST_F(TunedCarsInARoom, EachCarsTuningReachesEveryCopy) {
  const auto [masterCar, masterCopy] = room.CreateWithCopy(*master, *player, "TunedCar1", {0, 1, 0}, Quaternion::Identity());
  const auto [playerCar, playerCopy] = room.CreateWithCopy(*player, *master, "TunedCar2", {5, 1, 0}, Quaternion::Identity());
  // A copy is null both when the car could not be made and when it did not arrive in time, so
  // testing the copies covers the cars as well.
  ASSERT_TRUE(masterCopy && playerCopy);
  const struct {
    GameObject* car;
    GameObject* copy;
    const char* tuning;
    int color;
    const char* owner;
  } sent[] = {{masterCar, masterCopy, "121022101", 4, "Master"}, {playerCar, playerCopy, "200122012", 7, "Player"}};
  for (const auto& s : sent) {
    // Only the owner's car sends. The copies get their look from what arrives over the room, and
    // so does the car that sent it.
    CarGUI2& gui = *s.car->GetComponent<CarGUI2>();
    gui.SendTuning(s.tuning);
    // Sent between the tuning and the colour; the installed parts checked below must come out as
    // if it had not been.
    gui.SendTuningBonus("99999999");
    gui.SendColor(s.color);
  }
  // Nothing crosses between the Devices until the hub and both of them have been stepped.
  room.Steps(5);
  for (const auto& s : sent) {
    for (GameObject* shown : {s.car, s.copy}) {
      // The same checks run on the car and on its copy, so a look that reached only one of them
      // fails under that one's trace.
      const TunedView car{shown};
      SCOPED_TRACE(std::string(s.owner) + (shown == s.car ? "'s own car" : "'s car on the other device"));
      EXPECT_EQ(car.controller().InstalledParts(), s.tuning);
      // Subtracting '0' turns the digit into a part index: in "121022101" position 1 holds '2', so
      // category 1 must show exactly {2}.
      for (int c = 0; c < 9; ++c) EXPECT_EQ(car.Selected(c), std::vector<int>{s.tuning[c] - '0'}) << "category " << c;
      EXPECT_EQ(car.RendererAt("Chassis/Shell").material.color(), car.palette()[s.color]);
    }
  }
  // Each Device is asked about the other player's car, so these lines can only come from a tuning
  // that crossed the room.
  EXPECT_TRUE(player->log().Contains("Received tuning for: Master"));
  EXPECT_TRUE(master->log().Contains("Tuning: 200122012"));
}

}  // namespace
}  // namespace chicane::test
