// The part components of the component-based tuning over one content-built car: ride heights,
// rims made at the wheel mounts, a body part made at its mount and handed to the car's
// deformation, the paint it takes, and unlock states outside the garage.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Device.h"
#include "engine/EngineComponents.h"
#include "platform/ComponentRegistry.h"
#include "platform/Layers.h"
#include "platform/MeshShape.h"
#include "platform/PreferenceKeys.h"
#include "platform/Renderer.h"
#include "support/OfflineServices.h"
#include "tuning/CarPartCategory.h"
#include "tuning/ColorSetting.h"
#include "tuning/CommonPart.h"
#include "tuning/DamageParts.h"
#include "tuning/RegisterTuningComponents.h"
#include "tuning/ReplaceablePart.h"
#include "tuning/WheelPart.h"

namespace chicane::test {
namespace {

using nlohmann::json;

// Stands for the car's deformation handling: writes what it is told to the log.
class DeformationLog : public Component {
 public:
  // Binds four messages by name. The two with a number go to methods taking an int, the other two
  // ignore their arguments. As the component sits on the same object as DamageParts, the device
  // log records the order in which the messages arrive.
  DeformationLog() {
    Handle("SetDeformMeshesLength", &DeformationLog::Length);
    Handle("SetDeformMeshes", &DeformationLog::Mesh);
    Handle("ResetDeformMeshes", [this](const Values&) { runtime().log().Write("reset"); });
    Handle("SetDeformation", [this](const Values&) { runtime().log().Write("deform"); });
  }
  void Length(std::int32_t n) { runtime().log().Write("length " + std::to_string(n)); }
  void Mesh(std::int32_t i) { runtime().log().Write("mesh " + std::to_string(i)); }
};

// Builds one object node in the template format, with components and children empty unless given.
json Obj(const std::string& name, std::vector<float> position, json components = json::array(),
         json children = json::array()) {
  return {{"name", name}, {"position", position}, {"components", components}, {"children", children}};
}
json Box() { return {{"type", "MeshShape"}}; }
// Without textures the material counts as plain and can take the car's paint; passing _MainTex
// makes a part that keeps its own finish.
json Paint(const std::string& material, json textures = json::object()) {
  return {{"type", "Renderer"}, {"fields", {{"material", {{"name", material}, {"textures", textures}}}}}};
}
// Makes a selectable part: a CommonPart plus the components in look on the same object, so a
// message sent to the node can reach both. Index 0 is authored as unlocked and the others as
// locked, which the unlock test relies on.
json Part(int category, int index, json look) {
  json components = json::array({{{"type", "CommonPart"},
                                  {"fields", {{"carPartCategoryName", category}, {"carPartIndex", index}, {"unlocked", index == 0}}}}});
  for (const json& c : look) components.push_back(c);
  return Obj("Part" + std::to_string(index), {0, 0, 0}, components);
}
// Wraps parts in a node named after its category number, giving paths such as
// Tuning/Category6/Part0.
json Category(int value, json parts) {
  return Obj("Category" + std::to_string(value), {0, 0, 0},
             json::array({{{"type", "CarPartCategory"}, {"fields", {{"carPartCategoryName", value}}}}}), parts);
}

// Assembles one car from JSON templates and drives its parts by message, as a selection button
// would. SetUp registers the components, adds the Rim, Wing and Car templates, then creates the
// device and the car. The tests reach nodes by path through Node, choose parts with Select and
// inspect the resulting hierarchy, materials and log.
class TuningParts : public ::testing::Test {
 protected:
  ComponentRegistry registry;
  ContentLibrary content;
  std::unique_ptr<Device> device;
  GameObject* car = nullptr;

  // Work is done here and not in a constructor because ASSERT_NE needs a function returning void;
  // if the car is missing, the test body is skipped.
  void SetUp() override {
    RegisterEngineComponents(registry);
    RegisterTuningComponents(registry);
    registry.Register<DeformationLog>("DeformationLog");
    // The rim has two children with different fates: Disc is taken off the rim when it is mounted,
    // Spoke stays and turns with it.
    content.AddTemplate("Rim", {"templates/Rim.json",
                                {{"object", Obj("Rim", {0, 0, 0}, json::array({Paint("Rim"), Box()}),
                                                json::array({Obj("Disc", {0, 0, 0.1f}, json::array({Box()})),
                                                             Obj("Spoke", {0, 0, 0}, json::array({Box()}))}))}}});
    // Wing, Flap and Badge each have a mesh, which gives the deformation three entries. Badge
    // alone has a texture and so must escape the car paint.
    content.AddTemplate(
        "Wing", {"templates/Wing.json",
                 {{"object", Obj("Wing", {0, 0, 0}, json::array({Paint("Wing"), Box()}),
                                 json::array({Obj("Flap", {0, 0.2f, 0}, json::array({Paint("Flap"), Box()})),
                                              Obj("Badge", {0, 0.1f, 0},
                                                  json::array({Paint("Badge", {{"_MainTex", "Badge"}}), Box()}))}))}}});
    // Body and Mount should move with the ride height, FrontWheelArch should not, and Stand starts
    // inactive so that its height is not recorded.
    const json chassis = Obj("Chassis", {0, 0, 0}, json::array(),
                             json::array({Obj("Body", {0, 0.5f, 0}), Obj("FrontWheelArch", {0, 0.3f, 1}),
                                          json{{"name", "Stand"}, {"position", {0, 0.7f, 0}}, {"active", false}},
                                          Obj("Mount", {0, 1, -2})}));
    json hubs = Obj("Hubs", {0, 0, 0}, json::array(), json::array({Obj("HubL", {-1, 0.3f, 1}), Obj("HubR", {1, 0.3f, 1})}));
    // The rotation list runs parallel to mountPoints: the left hub gets no turn and the right hub
    // 180 degrees about z.
    const json rims = {{"type", "WheelPart"},
                       {"fields",
                        {{"wheelPart", "Rim"},
                         {"mountPoints", {"Hubs/HubL", "Hubs/HubR"}},
                         {"rotation", {{0, 0, 0}, {0, 0, 180}}},
                         {"scale", 1.2},
                         {"brakeDisc", "Tuning/Disc"}}}};
    // The part takes its place from Chassis/Mount but becomes a child of Chassis, so it does not
    // inherit later movement of the mount through the hierarchy.
    const json wing = {{"type", "ReplaceablePart"},
                       {"fields",
                        {{"tuningPart", "Wing"},
                         {"mountPoint", "Chassis/Mount"},
                         {"chassis", "Chassis"},
                         {"colorSetting", "Tuning"},
                         {"useCarMaterial", true}}}};
    // Two colours, red at index 0 and blue at index 1; the paint test picks index 1.
    const json paint = {{"type", "ColorSetting"},
                        {"fields",
                         {{"carMaterial", {{"name", "CarPaint"}}},
                          {"carColors", {{1, 0, 0, 1}, {0, 0, 1, 1}}},
                          {"colorableParts", {"Chassis/Body"}}}}};
    // Category 6 holds two ride heights, 0.05 and 0.1, category 8 the rims and category 3 the
    // wing. The empty Disc node is the one named by the rims' brakeDisc path.
    json tuning = Obj("Tuning", {0, 0, 0}, json::array({paint}),
                      json::array({Category(6, json::array({Part(6, 0, json::array({{{"type", "LengthSetting"},
                                                                                      {"fields", {{"wheelDeltaPosY", 0.05}, {"chassis", "Chassis"}}}}})),
                                                            Part(6, 1, json::array({{{"type", "LengthSetting"},
                                                                                      {"fields", {{"wheelDeltaPosY", 0.1}, {"chassis", "Chassis"}}}}}))})),
                                   Category(8, json::array({Part(8, 0, json::array({rims}))})),
                                   Category(3, json::array({Part(3, 0, json::array({wing}))})), Obj("Disc", {0, 0, 0})}));
    // Obj has no tag argument, so the tag is set on the finished node, before it is copied into
    // the car template below.
    tuning["tag"] = "Tuning";
    content.AddTemplate("Car", {"templates/Car.json",
                                {{"object", Obj("Car", {0, 0, 0},
                                                json::array({{{"type", "DamageParts"}}, {{"type", "DeformationLog"}}}),
                                                json::array({chassis, hubs, tuning}))}}});
    device = std::make_unique<Device>(content, registry);
    InstallOfflineServices(*device, 5);
    car = device->Instantiate("Car", {0, 0, 0}, Quaternion::Identity());
    ASSERT_NE(car, nullptr);
  }
  // The result of Find is dereferenced directly, so the path must exist under the car.
  [[nodiscard]] GameObject& Node(const std::string& path) const { return car->transform().Find(path)->gameObject(); }
  // Sends the button message with its on or off state, so true selects the part and false
  // deselects it.
  void Select(const std::string& part, bool selected = true) const {
    Node("Tuning/" + part).SendMessage("OnBtnPart", {selected});
  }
  [[nodiscard]] float Y(const std::string& path) const { return Node(path).transform().localPosition().y; }
};

TEST_F(TuningParts, RideHeightsSetTheChassisPartsFromTheirRecordedHeights) {
  const struct {
    std::vector<int> chosen;  // ride heights selected one after another
    float down;
  } cases[] = {{{0}, 0.05f}, {{0, 1}, 0.1f}, {{1, 0}, 0.05f}, {{1, 1, 1}, 0.1f}};
  // The same car runs through all rows, so each starts at the height the last one left. The result
  // must depend on the final choice alone: {1, 1, 1} puts Body at 0.5 - 0.1 = 0.4, where adding up
  // the steps would give 0.2.
  for (const auto& c : cases) {
    for (int k : c.chosen) Select("Category6/Part" + std::to_string(k));
    EXPECT_FLOAT_EQ(Y("Chassis/Body"), 0.5f - c.down) << c.chosen.size() << " choices";
    EXPECT_FLOAT_EQ(Y("Chassis/Mount"), 1 - c.down);
    EXPECT_FLOAT_EQ(Y("Chassis/FrontWheelArch"), 0.3f) << "the wheels keep their height";
    EXPECT_FLOAT_EQ(Y("Chassis/Stand"), 0.7f) << "recorded only when active at wake";
  }
  // The last row ended on Part1, so Body stands at 0.4 and has to stay there.
  Select("Category6/Part0", false);
  EXPECT_FLOAT_EQ(Y("Chassis/Body"), 0.4f) << "deselecting leaves the height";
}

TEST_F(TuningParts, RimsAreMadeOnceAtEachMountWiderAcrossAndTurnedPerMount) {
  Select("Category8/Part0");
  const WheelPart& rims = *Node("Tuning/Category8/Part0").GetComponent<WheelPart>();
  // Asserted because the loop below indexes both entries.
  ASSERT_EQ(rims.installedParts.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    const GameObject& rim = *rims.installedParts[i].get();
    const Transform& mount = Node(i == 0 ? "Hubs/HubL" : "Hubs/HubR").transform();
    EXPECT_EQ(rim.transform().parent(), &mount);
    EXPECT_LT(Distance(rim.transform().position(), mount.position()), 1e-5f);
    // The scale of 1.2 applies to y and z, the plane of the wheel; x is the axle direction and
    // stays 1.
    EXPECT_FLOAT_EQ(rim.transform().localScale().x, 1) << "the width is kept";
    EXPECT_FLOAT_EQ(rim.transform().localScale().y, 1.2f);
    EXPECT_FLOAT_EQ(rim.transform().localScale().z, 1.2f);
    EXPECT_LT(Angle(rim.transform().localRotation(), Quaternion::Euler(0, 0, i == 0 ? 0.0f : 180.0f)), 0.01f);
    EXPECT_EQ(rim.layer, layers::TuningParts);
    EXPECT_EQ(rim.transform().Find("Spoke")->gameObject().layer, layers::TuningParts);
    EXPECT_EQ(rim.transform().Find("Disc"), nullptr) << "the brake disc leaves the turning rim";
  }
  // Each disc moves from its rim to the mount's parent, so Hubs holds HubL, HubR and two discs.
  EXPECT_EQ(Node("Hubs").transform().childCount(), 4) << "two mounts and their two brake discs";

  Select("Category8/Part0", false);
  // Deselecting deactivates the rim and keeps the object, so selecting it again can switch the
  // same one back on. The child count of 1 under HubL confirms that no second rim was made.
  EXPECT_FALSE(rims.installedParts[0]->activeSelf());
  Select("Category8/Part0");
  EXPECT_TRUE(rims.installedParts[1]->activeSelf());
  EXPECT_EQ(Node("Hubs/HubL").transform().childCount(), 1) << "shown again, not made again";
}

TEST_F(TuningParts, ABodyPartIsMadeOnceHandedToTheDeformationAndPaintedWithTheCar) {
  Select("Category3/Part0");
  // The repeated selection is deliberate: it must create no second wing and must not add the
  // meshes to the damage list again.
  Select("Category3/Part0");
  const ReplaceablePart& wing = *Node("Tuning/Category3/Part0").GetComponent<ReplaceablePart>();
  GameObject* made = wing.InstalledPart();
  ASSERT_NE(made, nullptr);
  int copies = 0;
  // Adds 1 for each direct child of Chassis named Wing, since the comparison converts to 0 or 1.
  for (const Transform* child : Node("Chassis").transform().children()) copies += child->gameObject().name == "Wing";
  EXPECT_EQ(copies, 1);
  EXPECT_EQ(made->layer, layers::TuningParts);

  DamageParts& damage = *car->GetComponent<DamageParts>();
  // The wing itself comes first in the list, followed by Flap and Badge; mesh numbers sent to the
  // deformation are positions in this list.
  ASSERT_EQ(damage.deformMeshesList.size(), 3u) << "the part and its two children, once";
  EXPECT_EQ(&damage.deformMeshesList[0]->gameObject(), made);
  damage.SetDamageParts();
  damage.SetNoDamageParts();
  // The length is announced before the mesh indexes, and deformation follows once all are listed.
  // Lines returns the whole log, so the match also shows that selecting the wing sent none of
  // these messages.
  const std::vector<std::string> expected = {"length 3", "mesh 0", "mesh 1", "mesh 2", "deform", "reset", "deform"};
  EXPECT_EQ(device->log().Lines(), expected);

  ColorSetting& paint = *Node("Tuning").GetComponent<ColorSetting>();
  paint.SetColor(1);
  // The colour is chosen first, then the part is told to paint itself, so it picks up blue.
  Node("Tuning/Category3/Part0").SendMessage("PaintPart");
  const auto material = [&](const char* path) { return made->transform().Find(path)->gameObject().GetComponent<Renderer>()->material; };
  // useCarMaterial replaces the wing's own material, so the name changes to CarPaint along with
  // the colour.
  EXPECT_EQ(made->GetComponent<Renderer>()->material.name, "CarPaint");
  EXPECT_EQ(made->GetComponent<Renderer>()->material.color(), (Color{0, 0, 1, 1}));
  EXPECT_EQ(material("Flap").color(), (Color{0, 0, 1, 1}));
  EXPECT_EQ(material("Badge").name, "Badge") << "a textured child keeps its own finish";

  Node("Chassis/Mount").transform().SetLocalPosition({0, 2, -2});
  // The wing is not a child of the mount, so its position catches up when a frame is run.
  device->Frame(0.02f);
  EXPECT_LT(Distance(made->transform().position(), Node("Chassis/Mount").transform().position()), 1e-5f)
      << "the part follows its mount";
}

TEST_F(TuningParts, OutsideTheGarageUnlockStatesAreAuthoredAndAPurchaseStoresNothing) {
  CarPartCategory& category = *Node("Tuning/Category6").GetComponent<CarPartCategory>();
  ASSERT_EQ(category.parts.size(), 2u);
  EXPECT_TRUE(category.parts[0]->unlocked);
  EXPECT_FALSE(category.parts[1]->unlocked);
  // Unlocking part 1 also makes it the installed one. Outside the garage this stays in memory: the
  // stored flags for car 0, category 6 must not appear.
  category.UnlockedPart(1);
  EXPECT_EQ(category.installedPartIndex, 1);
  EXPECT_FALSE(device->prefs().HasKey(keys::LockedParts(0, 6))) << "no car's stored flags are overwritten";
}

}  // namespace
}  // namespace chicane::test
