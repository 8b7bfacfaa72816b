/*
 * Builds the JSON of the tuned cars: a race template for each model, the part templates they share
 * and, through TunedGarageScene, the garage. TunedCarContent reads a model's body shape first, and
 * the chassis objects and mounts are placed from that box. TunedTuning then describes the parts
 * that can go there as nine categories, which refer to chassis objects and part templates by name.
 * Those references are plain strings, so names in TunedChassis, TunedTuning and PartTemplates must
 * change together. Kit gives the part counts to both the categories and the templates, which keeps
 * their numbering in step.
 */
#include "TunedCarContent.h"

#include <array>
#include <cmath>

#include "ContentJson.h"
#include "TunedGarageScene.h"

namespace chicane::cargen {
namespace {

// The visual wheels of the physical car, where the rims are made; the right ones turn over
// so that their faces look out.
constexpr std::array<const char*, 4> kWheelNodes = {"FrontLeft", "FrontRight", "RearLeft", "RearRight"};

// Part prices: the first part of a category is free, each further one costs `base` more,
// and dearer models charge more for the same part.
int Price(const CarModel& car, int base, int k) { return base * k * (4 + car.index) / 4; }
// Price divides last and in integers, so a fraction is dropped from the final figure alone: on the
// model with index 1, skirt 2 costs 450 * 2 * 5 / 4 = 1125 and tint 1 costs 250 * 1 * 5 / 4 = 312.
constexpr int kSkirtBase = 450;
constexpr int kTintBase = 250;

// Wraps `look`, a list of components, as part `k` of a category. CommonPart goes first and the
// entries of the look follow it. An empty look is valid and leaves CommonPart alone, as in the
// first skirt and the first spoiler. Part 0 starts unlocked, and its price is 0 because Price
// multiplies by `k`.
json Part(const CarModel& car, int category, int k, int base, json look) {
  json components = json::array({{{"type", "CommonPart"},
                                  {"fields",
                                   {{"carPartCategoryName", category},
                                    {"carPartIndex", k},
                                    {"unlocked", k == 0},
                                    {"price", Price(car, base, k)}}}}});
  for (json& c : look) components.push_back(std::move(c));
  return Object(Numbered("Part", k), {}, std::move(components));
}

// `value` must be the same number that the parts carry in their CommonPart, so callers pass one
// value to both Part and Category.
json Category(const std::string& name, int value, json parts) {
  return Object(name, {},
                json::array({{{"type", "CarPartCategory"}, {"fields", {{"carPartCategoryName", value}}}}}),
                std::move(parts));
}

// A body kit category: the stock objects first, then parts made at `mount`.
json Replaceables(const CarModel& car, const std::string& root, const std::string& name, int value, int count,
                  int base, const std::string& stock, const std::string& stem, const std::string& mount,
                  int ownFinish = -1) {
  // `root` goes in front of every path to a scene object but not of template or material names,
  // which do not depend on where the car stands. `ownFinish` is the index of a part with its own
  // material; the default -1 matches no part, since `k` starts at 0.
  json parts = json::array();
  for (int k = 0; k < count; ++k) {
    json look = json::array();
    if (k == 0) {
      // With an empty `stock` there is no object to bring back, so part 0 stands for having
      // nothing fitted.
      if (!stock.empty()) look.push_back({{"type", "OriginalPart"}, {"fields", {{"originalPart", {root + stock}}}}});
    } else {
      // Part 1 of stem "FrontKit" asks for the template "TunedParts/FrontKit1". PartTemplates
      // writes these from 1 up to the same count, so a new stem needs a loop there as well.
      json f = {{"tuningPart", Numbered("TunedParts/" + stem, k)},
                {"mountPoint", root + mount},
                {"chassis", root + "Chassis"},
                {"colorSetting", root + "Tuning"},
                {"useCarMaterial", k != ownFinish}};
      // The part that keeps its own finish has useCarMaterial false and names the material to wear
      // instead. With four spoilers that is part 3.
      if (k == ownFinish) f["material"] = {{"name", "TunedParts/Carbon"}, {"textures", {{"_MainTex", "TunedParts/Carbon"}}}};
      look.push_back({{"type", "ReplaceablePart"}, {"fields", std::move(f)}});
    }
    parts.push_back(Part(car, value, k, base, std::move(look)));
  }
  return Category(name, value, std::move(parts));
}

// `name` serves three purposes: the category's name, a piece of the texture names and the chassis
// object that receives the textures. It must therefore be exactly the name TunedChassis gives to
// its lights object.
json Lights(const CarModel& car, const std::string& root, const std::string& name, int value, int count, int base) {
  json parts = json::array();
  for (int k = 0; k < count; ++k) {
    // Texture 0 and its "Glow" partner are the pair LightsObject already puts on the stock car, so
    // choosing part 0 restores the first look.
    const std::string texture = car.style + "/Tuned" + name + std::to_string(k);
    parts.push_back(Part(car, value, k, base,
                         json::array({{{"type", "TexturedPart"},
                                       {"fields",
                                        {{"tuningTexture", texture},
                                         {"tuningIlluminTexture", texture + "Glow"},
                                         {"texturingModel", root + "Chassis/" + name}}}}})));
  }
  return Category(name, value, std::move(parts));
}

// The number of parts follows from the list of heights, so adding a height to the kit adds a part.
// The first height is 0, which makes the free part the untouched ride height.
json RideHeights(const CarModel& car, const std::string& root, const TunedKit& kit) {
  json parts = json::array();
  for (std::size_t k = 0; k < kit.rideHeights.size(); ++k) {
    parts.push_back(Part(car, 6, static_cast<int>(k), kLowRideBase,
                         json::array({{{"type", "LengthSetting"},
                                       {"fields", {{"wheelDeltaPosY", Round(kit.rideHeights[k])}, {"chassis", root + "Chassis"}}}}})));
  }
  return Category("LowRide", 6, std::move(parts));
}

json Tints(const CarModel& car, const std::string& root, const TunedKit& kit) {
  constexpr std::array<float, 3> kLight = {0.6f, 0.35f, 0.12f};
  json parts = json::array();
  for (int k = 0; k < kit.tints; ++k) {
    // The remainder keeps the index in range if the kit gets more tints than there are shades: a
    // fourth tint, k = 3, would take 0.6 again.
    const float l = kLight[static_cast<std::size_t>(k) % kLight.size()];
    // Glass 0 has the same name and colour, 0.6, 0.6, 0.65 with alpha 0.7, as the Windows object
    // in TunedChassis. Change both together, or the free tint will differ from the stock glass.
    json material = {{"name", Numbered("TunedParts/Glass", k)}, {"colors", {{"_Color", Rgba({l, l, l + 0.05f, 0.7f})}}}};
    parts.push_back(Part(car, 7, k, kTintBase,
                         json::array({{{"type", "MaterialPart"},
                                       {"fields",
                                        {{"material", std::move(material)},
                                         {"materialModel", root + "Chassis/Windows"},
                                         {"colorSetting", root + "Tuning"}}}}})));
  }
  return Category("Tinting", 7, std::move(parts));
}

json Rims(const CarModel& car, const std::string& root, const TunedKit& kit) {
  // Two parallel lists in the order of kWheelNodes: entry i of `turns` belongs to the mount at
  // entry i of `mounts`. Both are the same for every rim, so they are built once and copied into
  // each part.
  json mounts = json::array();
  json turns = json::array();
  for (const char* wheel : kWheelNodes) {
    mounts.push_back(root + "Wheels/" + wheel);
    const bool right = std::string(wheel).find("Right") != std::string::npos;
    turns.push_back(json::array({0, 0, right ? 180 : 0}));
  }
  json parts = json::array();
  // Unlike the body kits, part 0 is a made part too, not a stock object, so PartTemplates also
  // starts its rims at 0.
  for (std::size_t k = 0; k < kit.rimScales.size(); ++k) {
    json f = {{"wheelPart", Numbered("TunedParts/Rim", static_cast<int>(k))}, {"mountPoints", mounts}, {"rotation", turns}};
    // A scale of 0 is a marker and not a size, so the field is left out. In the default kit rims 1
    // and 2 get 1.1 and 1.2, while rims 0 and 3 carry no scale.
    if (kit.rimScales[k] != 0) f["scale"] = Round(kit.rimScales[k]);
    parts.push_back(Part(car, 8, static_cast<int>(k), kRimsBase, json::array({{{"type", "WheelPart"}, {"fields", std::move(f)}}})));
  }
  return Category("Wheels", 8, std::move(parts));
}

// The faces of the body box where the parts sit.
struct Places {
  Vector3 front, rear, deck, sill;
  float top;
};

// Forward is +z. A box centred at (0, 0.6, 0) with size (1.8, 0.6, 4) gives front (0, 0.45, 2),
// rear (0, 0.45, -2), deck (0, 0.9, -1.65), sill (0, 0.3, 0) and top 0.9.
Places PlacesOf(const CarBodyShape& shape) {
  const Vector3 c = shape.boxCenter;
  const Vector3 half = shape.boxSize * 0.5f;
  // 0.15 is half the height of the stock bumpers, so their lower edge is level with the underside
  // of the body.
  const float low = c.y - half.y + 0.15f;
  return {{c.x, low, c.z + half.z}, {c.x, low, c.z - half.z}, {c.x, c.y + half.y, c.z - half.z + 0.35f},
          {c.x, c.y - half.y, c.z}, c.y + half.y};
}

// `at` places the object and `center` shifts the box within it. The material name is the one
// TunedTuning gives as carMaterial, so the painted objects share it. `car.paint` must hold at
// least one colour.
json Painted(const CarModel& car, const std::string& name, const Vector3& at, const Vector3& center, const Vector3& size) {
  return Object(name, at, json::array({Renderer(car.style + "/Paint", {{"_Color", Rgba(car.paint[0])}}), Shape(kBox, center, size)}));
}

// The object, its material and its textures all take `name`, which Lights uses again to find them.
json LightsObject(const CarModel& car, const std::string& name, const Vector3& at, const Color& glow, float width) {
  const std::string texture = car.style + "/Tuned" + name + "0";
  return Object(name, at,
                json::array({Renderer(car.style + "/" + name, {{"_Color", Rgba(glow)}},
                                      {{"_MainTex", texture}, {"_Illum", texture + "Glow"}}),
                             Shape(kBox, {}, {width, 0.12f, 0.06f})}));
}

// Part templates "TunedParts/" + name: placed at their mount, so they are drawn around their
// own origin.
json KitPart(const std::string& name, const Vector3& center, const Vector3& size, json children = json::array()) {
  return Object(name, {}, json::array({Renderer("TunedParts/" + name), Shape(kBox, center, size)}), std::move(children));
}

// Loops that start at 1 skip the stock choice, which needs no template. The names made here are
// the ones Replaceables and Rims ask for.
std::vector<ContentFile> PartTemplates(const TunedKit& kit) {
  std::vector<ContentFile> files;
  const auto add = [&files](json object) {
    // The name has to be copied out before the object is moved into the document, because it also
    // names the file.
    const std::string name = object["name"].get<std::string>();
    files.push_back({"templates/TunedParts/" + name + ".json", Document(std::move(object))});
  };
  for (int k = 1; k < kit.frontKits; ++k) {
    // Each kit is a quarter larger than the step before: g is 1.25 for kit 1, making the box 0.4
    // tall and 0.375 deep. The lip's centre then lies 0.225 below the mount, just under the box's
    // lower face at 0.2.
    const float g = 1 + 0.25f * static_cast<float>(k);
    add(KitPart(Numbered("FrontKit", k), {}, {1.85f, 0.32f * g, 0.3f * g},
            json::array({Object("Lip", {0, -0.18f * g, 0.1f}, json::array({Renderer("TunedParts/Lip"), Shape(kBox, {}, {1.7f, 0.05f, 0.2f})}))})));
  }
  for (int k = 1; k < kit.rearKits; ++k) {
    const float g = 1 + 0.25f * static_cast<float>(k);
    // The diffuser has its own texture, so the car's paint leaves it alone.
    add(KitPart(Numbered("RearKit", k), {}, {1.85f, 0.32f * g, 0.3f * g},
            json::array({Object("Diffuser", {0, -0.18f * g, -0.1f},
                                json::array({Renderer("TunedParts/Diffuser", json::object(), {{"_MainTex", "TunedParts/Diffuser"}}),
                                             Shape(kBox, {}, {1.5f, 0.08f, 0.25f})}))})));
  }
  for (int k = 1; k < kit.skirts; ++k) {
    // Heights are 0.14 and 0.18 for the two skirts of the default kit. The parent has no shape of
    // its own; it only holds the left and right bars, so one mount in the middle of the car serves
    // both sides.
    const float h = 0.1f + 0.04f * static_cast<float>(k);
    json sides = json::array();
    for (const float x : {-0.93f, 0.93f}) {
      sides.push_back(Object(x < 0 ? "Left" : "Right", {x, 0, 0},
                             json::array({Renderer(Numbered("TunedParts/Skirt", k)), Shape(kBox, {}, {0.08f, h, 2.6f})})));
    }
    add(Object(Numbered("Skirt", k), {}, json::array(), std::move(sides)));
  }
  for (int k = 1; k < kit.spoilers; ++k) {
    // Lift is 0.2, 0.28 and 0.36 for wings 1 to 3. A stand is as tall as the lift and centred at
    // half of it, so it reaches from the mount at y = 0 to the middle of the wing.
    const float lift = 0.12f + 0.08f * static_cast<float>(k);
    json stands = json::array();
    for (const float x : {-0.5f, 0.5f}) {
      stands.push_back(Object(x < 0 ? "StandLeft" : "StandRight", {x, lift * 0.5f, 0},
                              json::array({Renderer("TunedParts/Stand", json::object(), {{"_MainTex", "TunedParts/Stand"}}),
                                           Shape(kBox, {}, {0.05f, lift, 0.1f})})));
    }
    add(KitPart(Numbered("Spoiler", k), {0, lift, 0}, {1.6f, 0.06f, 0.4f}, std::move(stands)));
  }
  for (std::size_t k = 0; k < kit.rimScales.size(); ++k) {
    // The rim spans 0.62 of the wheel's diameter for rim 0 and 0.77 for rim 3. Being narrower
    // across than the tyre, it would be buried inside it, so it is made 0.02 wider along the axle
    // and stands out 0.01 on either side.
    const float across = 2 * kWheelRadius * (0.62f + 0.05f * static_cast<float>(k));
    const std::string name = Numbered("Rim", static_cast<int>(k));
    add(Object(name, {},
               json::array({Renderer("TunedParts/" + name, {{"_Color", Rgba({0.75f, 0.75f, 0.78f, 1})}}),
                            Shape(kCylinder, {}, {kTyreWidth + 0.02f, across, across})}),
               json::array({Object("Tyre", {}, json::array({Renderer("Tyre", {{"_Color", Rgba({0.08f, 0.08f, 0.08f, 1})}}),
                                                             Shape(kCylinder, {}, {kTyreWidth, 2 * kWheelRadius, 2 * kWheelRadius})}))})));
  }
  return files;
}

// An arm from the middle of the car out to each wheel, turned by that wheel's travel.
json SuspensionArms(const CarModel& car, const CarBodyShape& shape) {
  // `shape.wheels` must be in the order of kWheelNodes, since the index pairs a position with a
  // name.
  json arms = json::array();
  for (std::size_t i = 0; i < kWheelNodes.size(); ++i) {
    const Vector3 wheel = shape.wheels[i];
    // Centred at 0.55 of the wheel's x and 0.6 of it long, an arm runs from 0.25 to 0.85 of the
    // way out: for x = 0.8, from 0.2 to 0.68. The absolute value keeps the length positive for
    // wheels at negative x.
    const float reach = std::abs(wheel.x) * 0.6f;
    json arm = Object(kWheelNodes[i], {wheel.x * 0.55f, wheel.y, wheel.z},
                      json::array({Renderer(car.style + "/Arm", {{"_Color", Rgba({0.2f, 0.2f, 0.22f, 1})}}),
                                   Shape(kBox, {}, {reach, 0.05f, 0.08f}),
                                   {{"type", "SuspensionArm"},
                                    {"fields", {{"wheel", std::string("WheelColliders/") + kWheelNodes[i]}}}}}));
    arms.push_back(std::move(arm));
  }
  return Object("SuspensionArms", {}, json::array(), std::move(arms));
}

json RaceTemplate(const CarModel& car, const CarBodyShape& shape) {
  const json components = json::array({
      {{"type", "NetworkView"}},
      {{"type", "NetworkCar"}},
      {{"type", "CarRaceControl2"}},
      // Carries the tuning bonus to the other devices; its HUD half stays off.
      {{"type", "CarGUI"}, {"enabled", false}},
      {{"type", "CarGUI2"}},
      {{"type", "DamageParts"}},
      {{"type", "CarAerodynamics"}},
  });
  // It has no fields here, whereas the garage's controller is given its panels and isGarage.
  json controller = Object("TuningController", {}, json::array({{{"type", "TuningController"}}}));
  // "template" names the physical car this one builds on. The wheel nodes that the rims need are
  // not added here, as they belong to that car. The empty root makes paths start at the car
  // itself.
  return {{"name", TunedCarTemplate(car.index)},
          {"template", Numbered("CarBody", car.index)},
          {"components", components},
          {"children", json::array({TunedChassis(car, shape), TunedTuning(car, shape, "", json::array()), controller,
                                    SuspensionArms(car, shape)})}};
}

}  // namespace

// Both the templates and the tuning read the counts here, so a new default in TunedKit reaches
// them together.
TunedKit Kit() { return {}; }

std::string TunedCarTemplate(int index) { return Numbered("TunedCar", index); }

// The names of these children are the path ends used in TunedTuning, so renaming one means
// changing both.
json TunedChassis(const CarModel& car, const CarBodyShape& shape) {
  const Places p = PlacesOf(shape);
  const Vector3 bumper{shape.boxSize.x, 0.3f, 0.3f};
  const Vector3 cabin{shape.boxSize.x * 0.85f, 0.55f, shape.boxSize.z * 0.45f};
  // Half the cabin's height is added so that it stands on the roof of the box: with top at 0.9 its
  // centre is at 1.175. The Windows box shares this centre but is 0.02 larger in x and z and
  // lower, so the glass shows as a band around the cabin.
  const Vector3 cabinAt{shape.boxCenter.x, p.top + cabin.y * 0.5f, shape.boxCenter.z - shape.boxSize.z * 0.08f};
  json parts = json::array({
      Painted(car, "Shell", {}, shape.boxCenter, shape.boxSize),
      Painted(car, "Cabin", cabinAt, {}, cabin),
      Object("Windows", cabinAt,
             json::array({Renderer("TunedParts/Glass0", {{"_Color", Rgba({0.6f, 0.6f, 0.65f, 0.7f})}}),
                          Shape(kBox, {}, {cabin.x + 0.02f, cabin.y * 0.7f, cabin.z + 0.02f})})),
      Painted(car, "FrontBumper", p.front, {}, bumper),
      Painted(car, "RearBumper", p.rear, {}, bumper),
      LightsObject(car, "RearLights", {shape.boxCenter.x, p.top - 0.2f, p.rear.z}, {0.85f, 0.08f, 0.08f, 1}, shape.boxSize.x * 0.8f),
      LightsObject(car, "HeadLights", {shape.boxCenter.x, p.top - 0.25f, p.front.z}, {1, 0.95f, 0.75f, 1}, shape.boxSize.x * 0.8f),
      Object("FrontMount", p.front),
      Object("RearMount", p.rear),
      Object("SkirtMount", p.sill),
      Object("SpoilerMount", p.deck),
  });
  return Object("Chassis", {}, json::array(), std::move(parts));
}

// Empty objects that give the rims a place to hang in the garage, where no physical car supplies
// them.
json TunedWheelNodes(const CarBodyShape& shape) {
  json wheels = json::array();
  for (std::size_t i = 0; i < kWheelNodes.size(); ++i) wheels.push_back(Object(kWheelNodes[i], shape.wheels[i]));
  return Object("Wheels", {}, json::array(), std::move(wheels));
}

json TunedTuning(const CarModel& car, const CarBodyShape& /*shape*/, const std::string& root, const json& colorButtons) {
  const TunedKit kit = Kit();
  json painted = json::array();
  // Windows and lights are left out, so a change of colour does not reach them.
  for (const char* part : {"Shell", "Cabin", "FrontBumper", "RearBumper"}) painted.push_back(root + "Chassis/" + part);
  json paint = {{"carMaterial", {{"name", car.style + "/Paint"}}},
                {"carColor", Rgba(car.paint[0])},
                {"cubemap", "Garage/Reflections"},
                {"colorableParts", std::move(painted)},
                {"carColors", Colors(car.paint)},
                {"btnOpacity", 0.9}};
  // In a race there are no buttons, and the field is left out instead of being written empty.
  if (!colorButtons.empty()) paint["colorBtns"] = colorButtons;
  // The order must follow the category numbers 0 to 8, because the garage's cells send their
  // position as the category.
  json categories = json::array({
      Replaceables(car, root, "BumperFront", 0, kit.frontKits, kFrontBumperBase, "Chassis/FrontBumper", "FrontKit", "Chassis/FrontMount"),
      Replaceables(car, root, "BumperRear", 1, kit.rearKits, kRearBumperBase, "Chassis/RearBumper", "RearKit", "Chassis/RearMount"),
      Replaceables(car, root, "Porog", 2, kit.skirts, kSkirtBase, "", "Skirt", "Chassis/SkirtMount"),
      Replaceables(car, root, "Spoyler", 3, kit.spoilers, kSpoilerBase, "", "Spoiler", "Chassis/SpoilerMount", kit.spoilers - 1),
      Lights(car, root, "RearLights", 4, kit.rearLights, kRearLightsBase),
      Lights(car, root, "HeadLights", 5, kit.headLights, kHeadLightsBase),
      RideHeights(car, root, kit),
      Tints(car, root, kit),
      Rims(car, root, kit),
  });
  json tuning = Object("Tuning", {}, json::array({{{"type", "ColorSetting"}, {"fields", std::move(paint)}}}), std::move(categories));
  tuning["tag"] = "Tuning";
  return tuning;
}

// The "CarBody" templates must already be in `folder`, since the shapes are read back from them.
// `shapes` grows in the order of CarModels(), and the garage scene relies on that when it pairs
// the two by index.
std::vector<ContentFile> TunedCarContent(const std::filesystem::path& folder) {
  std::vector<ContentFile> files;
  std::vector<CarBodyShape> shapes;
  for (const CarModel& car : CarModels()) {
    shapes.push_back(ReadCarBodyShape(folder / "templates" / (Numbered("CarBody", car.index) + ".json")));
    files.push_back({"templates/" + TunedCarTemplate(car.index) + ".json", Document(RaceTemplate(car, shapes.back()))});
  }
  for (ContentFile& f : PartTemplates(Kit())) files.push_back(std::move(f));
  files.push_back({"scenes/TunedGarage.json", TunedGarageScene(CarModels(), shapes)});
  return files;
}

}  // namespace chicane::cargen
