#include "CarContent.h"

#include <array>
#include <cmath>

#include "ContentJson.h"
#include "GarageScene.h"

namespace chicane::cargen {
namespace {

struct Wheel {
  const char* name;  // as the tuning fields spell it: rimsFL, spawnRimsFL …
  float side;        // −1 left, 1 right
  bool front;
};
constexpr std::array<Wheel, 4> kWheels = {{{"FL", -1, true}, {"FR", 1, true}, {"RL", -1, false}, {"RR", 1, false}}};

json Numbers(const std::vector<float>& values) {
  json list = json::array();
  for (float v : values) list.push_back(Round(v));
  return list;
}

// The rims inside the shown tyres.
constexpr float kRimShare = 0.65f;

json NumberedList(const std::string& stem, int count) {
  json list = json::array();
  for (int k = 0; k < count; ++k) list.push_back(Numbered(stem, k));
  return list;
}

// Variants of one painted body part at one place, added to `parts`; as authored, the first
// one shows. Each variant stands a step taller than the one before, so that they look apart.
void PaintedVariants(const CarModel& car, const std::string& part, int count, const Vector3& at, const Vector3& size,
                     float lift, json& parts, json& paths) {
  for (int k = 0; k < count; ++k) {
    const float grow = 1 + 0.3f * static_cast<float>(k);
    const Vector3 shown{size.x, size.y * grow, size.z};
    json o = Object(Numbered(part, k), at,
                    json::array({Renderer(car.style + "/" + Numbered(part, k), {{"_Color", Rgba(car.paint[0])}}),
                                 Shape(kBox, {0, lift * grow, 0}, shown)}));
    if (k > 0) o["active"] = false;
    parts.push_back(std::move(o));
    paths.push_back("Body/" + Numbered(part, k));
  }
}

json Lights(const CarModel& car, const std::string& part, const Vector3& at, const Color& glow, float width) {
  const json textures = {{"_MainTex", car.style + "/" + part + "0"}, {"_Illum", car.style + "/" + part + "Glow0"}};
  return Object(part, at, json::array({Renderer(car.style + "/" + part, {{"_Color", Rgba(glow)}}, textures),
                                       Shape(kBox, {}, {width, 0.12f, 0.06f})}));
}

struct Body {
  json object;
  Vector3 deck;  // where the spoilers sit
  json colorParts = json::array({"Body", "Body/Cabin"});
  json frontBumper = json::array();
  json rearBumper = json::array();
  json spoiler = json::array();
};

// The body parts sit on the faces of the body collider: bumpers low at both ends, the spoiler
// on the top at the back, the lights just under the top edge.
Body MakeBody(const CarModel& car, const CarBodyShape& shape) {
  Body b;
  const Vector3 c = shape.boxCenter;
  const Vector3 half = shape.boxSize * 0.5f;
  const float bumperHeight = c.y - half.y + 0.15f;
  const float top = c.y + half.y;
  const Vector3 front{c.x, bumperHeight, c.z + half.z};
  const Vector3 rear{c.x, bumperHeight, c.z - half.z};
  const Vector3 deck{c.x, top, c.z - half.z + 0.35f};
  b.deck = deck;
  json parts = json::array();
  const Vector3 bumper{shape.boxSize.x, 0.3f, 0.3f};
  const Vector3 wing{shape.boxSize.x * 0.85f, 0.08f, 0.4f};
  PaintedVariants(car, "FrontBumper", car.variants.frontBumpers, front, bumper, 0, parts, b.frontBumper);
  PaintedVariants(car, "RearBumper", car.variants.rearBumpers, rear, bumper, 0, parts, b.rearBumper);
  PaintedVariants(car, "Spoiler", car.variants.spoilers, deck, wing, 0.2f, parts, b.spoiler);
  for (const json* list : {&b.frontBumper, &b.rearBumper, &b.spoiler}) {
    for (const json& path : *list) b.colorParts.push_back(path);
  }
  parts.push_back(Lights(car, "RearLights", {c.x, top - 0.2f, rear.z}, {0.85f, 0.08f, 0.08f, 1}, shape.boxSize.x * 0.8f));
  parts.push_back(Lights(car, "HeadLights", {c.x, top - 0.25f, front.z}, {1, 0.95f, 0.75f, 1}, shape.boxSize.x * 0.8f));
  parts.push_back(Object("SpoilerMount", deck));
  // The cabin stands on the body behind its middle.
  const Vector3 cabin{shape.boxSize.x * 0.85f, 0.55f, shape.boxSize.z * 0.45f};
  parts.push_back(Object("Cabin", {c.x, top + cabin.y * 0.5f, c.z - shape.boxSize.z * 0.08f},
                         json::array({Renderer(car.style + "/Paint", {{"_Color", Rgba(car.paint[0])}}),
                                      Shape(kBox, {}, cabin)})));
  b.object = Object("Body", {0, 0, 0},
                    json::array({Renderer(car.style + "/Paint", {{"_Color", Rgba(car.paint[0])}}),
                                 Shape(kBox, c, shape.boxSize)}),
                    parts);
  return b;
}

json Tyre() {
  return Object("Tyre", {0, 0, 0},
                json::array({Renderer("Tyre", {{"_Color", Rgba({0.08f, 0.08f, 0.08f, 1})}}),
                             Shape(kCylinder, {}, {kTyreWidth, 2 * kWheelRadius, 2 * kWheelRadius})}));
}

struct Wheels {
  json object;
  json alloyRims = json::array();
  json rims = json::object();    // rimsFL … rimsRR
  json mounts = json::object();  // spawnRimsFL … spawnRimsRR
};

// One hub per wheel at the shown wheel's centre, holding that wheel's rim variants and the
// mount of a bonus rim. The right rims are the left ones turned over, so their faces look out.
Wheels MakeWheels(const CarModel& car, const CarBodyShape& shape) {
  Wheels w;
  json hubs = json::array();
  for (std::size_t i = 0; i < kWheels.size(); ++i) {
    const Wheel& wheel = kWheels[i];
    const std::string hub = std::string("Hub") + wheel.name;
    const Vector3 at = shape.wheels[i];
    json rims = json::array();
    json& paths = w.rims[std::string("rims") + wheel.name];
    paths = json::array();
    for (int k = 0; k < car.variants.rims; ++k) {
      const float across = 2 * kWheelRadius * (kRimShare + 0.08f * static_cast<float>(k));
      json rim = Object(Numbered("Rim", k), {0, 0, 0},
                        json::array({Renderer(car.style + "/" + Numbered("Rim", k), {{"_Color", Rgba(RimPaint()[5])}}),
                                     Shape(kCylinder, {}, {kTyreWidth + 0.02f, across, across})}));
      if (wheel.side > 0) rim["rotation"] = json::array({0, 0, 180});
      if (k > 0) rim["active"] = false;
      rims.push_back(std::move(rim));
      paths.push_back("Rims/" + hub + "/" + Numbered("Rim", k));
      w.alloyRims.push_back(paths.back());
    }
    rims.push_back(Object("BonusMount", {0, 0, 0}));
    rims.push_back(Tyre());
    w.mounts[std::string("spawnRims") + wheel.name] = "Rims/" + hub + "/BonusMount";
    hubs.push_back(Object(hub, at, json::array(), std::move(rims)));
  }
  w.object = Object("Rims", {0, 0, 0}, json::array(), std::move(hubs));
  return w;
}

// The plate over the car; the picture is what turns to the camera, the name turns with it.
json NamePlate(const CarBodyShape& shape) {
  const json picture = Object(
      "Picture", {0, 0, 0},
      json::array({Renderer("NamePlate", json::object(), {{"_MainTex", "Avatars/Default"}}), Shape(kPlate, {}, {0.4f, 0.4f, 0})}),
      json::array({Object("Name", {0, -0.35f, 0}, json::array({{{"type", "Text3D"}}}))}));
  const Vector3 above{shape.boxCenter.x, shape.boxCenter.y + shape.boxSize.y * 0.5f + 0.9f, shape.boxCenter.z};
  return Object("NamePlate", above, json::array(), json::array({picture}));
}

json Templates(std::string (*name)(int), int count) {
  json list = json::array();
  for (int k = 0; k < count; ++k) list.push_back({{"template", name(k)}});
  return list;
}

// `placement` gives where the bonus parts come from and what the ride height moves: in a race
// templates copied onto mounts, in the garage objects shown in place.
json Tuning(const CarModel& car, const Body& body, const Wheels& wheels, bool garage, const json& placement) {
  const std::string s = car.style + "/";
  json f = {
      {"carIndex", car.index},
      {"isGarage", false},
      {"colors", Colors(car.paint)},
      {"colorParts", body.colorParts},
      {"colorsRims", Colors(RimPaint())},
      {"alloyRims", wheels.alloyRims},
      {"frontBumper", body.frontBumper},
      {"rearBumper", body.rearBumper},
      {"spoiler", body.spoiler},
      {"rearLightsTex", NumberedList(s + "RearLights", car.variants.rearLights)},
      {"rearLightsIllumTex", NumberedList(s + "RearLightsGlow", car.variants.rearLights)},
      {"rearLightsMesh", "Body/RearLights"},
      {"frontLightsTex", NumberedList(s + "HeadLights", car.variants.headLights)},
      {"frontLightsIllumTex", NumberedList(s + "HeadLightsGlow", car.variants.headLights)},
      {"frontLightsMesh", "Body/HeadLights"},
      {"deltaHeight", Numbers(car.rideHeights)},
      // What the ride height leaves where it is: the physical car's node of the shown wheels
      // in a race; in the garage, which has no physical car, the rims.
      {"wheels", garage ? "Rims" : "Wheels"},
  };
  f["isGarage"] = garage;
  f.update(wheels.rims);
  f.update(placement);
  return {{"type", "TuningManagerCar"}, {"fields", std::move(f)}};
}

json RacePlacement(const Wheels& wheels) {
  json f = json::object();
  // Only the left templates are copied; the right wheels take them turned over.
  for (const Wheel& wheel : kWheels) {
    f[std::string("rimsBonus") + wheel.name] = Templates(BonusRimTemplate, kBonusRims);
  }
  f["spoilerBonus"] = Templates(BonusSpoilerTemplate, kBonusSpoilers);
  f["spawnSpoiler"] = "Body/SpoilerMount";
  f.update(wheels.mounts);
  return f;
}

json CarTemplate(const CarModel& car, const CarBodyShape& shape) {
  const Body body = MakeBody(car, shape);
  const Wheels wheels = MakeWheels(car, shape);
  const json components = json::array({
      {{"type", "NetworkView"}},
      {{"type", "NetworkCar"}},
      {{"type", "CarRaceControl"}},
      // Switched on by the race manager for the local car only, with the HUD labels.
      {{"type", "CarGUI"}, {"enabled", false}},
      {{"type", "PlayerAvatar"},
       {"fields", {{"avatar", "NamePlate/Picture"}, {"Name", "NamePlate/Picture/Name"}, {"texture", "Avatars/Default"}}}},
      Tuning(car, body, wheels, false, RacePlacement(wheels)),
      {{"type", "Odometer"}},
      // Pickups: the car collects them, and they change its top speed.
      {{"type", "Damage"}},
      {{"type", "BasicCarController"}},
  });
  const std::string name = Numbered("Car", car.index);
  return {{"name", name},
          {"template", Numbered("CarBody", car.index)},
          {"components", components},
          {"children", json::array({body.object, wheels.object, NamePlate(shape)})}};
}

// Bonus parts keep their own finish: a race car does not paint the copies.
json BonusSpoiler(int k) {
  const std::string material = Numbered("Bonus/Spoiler", k);
  return Object(Numbered("SpoilerBonus", k), {0, 0, 0},
                json::array({Renderer(material, json::object(), {{"_MainTex", material}}),
                             Shape(kBox, {0, 0.3f, 0}, {1.7f, 0.06f, 0.45f})}));
}

// The disk is what the rim colour paints once the copies are on the car.
json BonusRim(int k) {
  const std::string disk = Numbered("Bonus/RimDisk", k);
  return Object(Numbered("RimBonusL", k), {0, 0, 0}, json::array(),
                json::array({Object(Numbered("Wheel_Disk_L", k), {0, 0, 0},
                                    json::array({Renderer(disk, {{"_Color", Rgba(RimPaint()[5])}},
                                                          {{"_MainTex", disk}}),
                                                 Shape(kCylinder, {}, {kTyreWidth + 0.03f, 0.5f, 0.5f})})),
                             Object("Tyre", {0, 0, 0},
                                    json::array({Renderer("Bonus/Tyre", {{"_Color", Rgba({0.1f, 0.1f, 0.1f, 1})}}),
                                                 Shape(kCylinder, {}, {kTyreWidth + 0.01f, 2 * kWheelRadius, 2 * kWheelRadius})}))}));
}

// Every bonus rim in place on each hub of the garage car, hidden; the right ones turned over
// like the regular rims.
json GarageBonusRims(const CarBodyShape& shape, json& fields) {
  json hubs = json::array();
  for (std::size_t i = 0; i < kWheels.size(); ++i) {
    const Wheel& wheel = kWheels[i];
    const std::string hub = std::string("Hub") + wheel.name;
    json& list = fields[std::string("rimsBonus") + wheel.name];
    list = json::array();
    json rims = json::array();
    for (int k = 0; k < kBonusRims; ++k) {
      json rim = BonusRim(k);
      rim["name"] = Numbered("RimBonus", k);
      rim["active"] = false;
      if (wheel.side > 0) rim["rotation"] = json::array({0, 0, 180});
      rims.push_back(std::move(rim));
      list.push_back({{"object", "RimsBonus/" + hub + "/" + Numbered("RimBonus", k)}});
    }
    hubs.push_back(Object(hub, shape.wheels[i], json::array(), std::move(rims)));
  }
  return Object("RimsBonus", {0, 0, 0}, json::array(), std::move(hubs));
}

json Prices(const CarModel& car) {
  const Variants& v = car.variants;
  return {{"type", "TuningManagerPrices"},
          {"fields",
           {{"frontBumperPrices", PartPrices(car, kFrontBumperBase, v.frontBumpers)},
            {"rearBumperPrices", PartPrices(car, kRearBumperBase, v.rearBumpers)},
            {"spoilerPrices", PartPrices(car, kSpoilerBase, v.spoilers)},
            {"rearLightsPrices", PartPrices(car, kRearLightsBase, v.rearLights)},
            {"frontLightsPrices", PartPrices(car, kHeadLightsBase, v.headLights)},
            {"lowRidePrices", PartPrices(car, kLowRideBase, static_cast<int>(car.rideHeights.size()))},
            {"rimsPrices", PartPrices(car, kRimsBase, v.rims)}}}};
}

// The garage's copy of a car: the same shown parts, variants and palettes as the race car,
// so that the indexes the garage stores mean the same parts in a race, without the
// physical car; every bonus part in place, the prices, and whether the car must be bought.
json GarageCarTemplate(const CarModel& car, const CarBodyShape& shape) {
  Body body = MakeBody(car, shape);
  const Wheels wheels = MakeWheels(car, shape);
  json placement = {{"wheelsBonus", "RimsBonus"}, {"spoilerBonus", json::array()}};
  for (int k = 0; k < kBonusSpoilers; ++k) {
    json spoiler = BonusSpoiler(k);
    spoiler["position"] = json::array({Round(body.deck.x), Round(body.deck.y), Round(body.deck.z)});
    spoiler["active"] = false;
    body.object["children"].push_back(std::move(spoiler));
    placement["spoilerBonus"].push_back({{"object", "Body/" + Numbered("SpoilerBonus", k)}});
  }
  const json bonusRims = GarageBonusRims(shape, placement);
  const json components = json::array({
      {{"type", "CarLocked"}, {"fields", {{"carLocked", car.price > 0}, {"carPrice", car.price}}}},
      Tuning(car, body, wheels, true, placement),
      Prices(car),
  });
  return {{"name", Numbered("GarageCar", car.index)},
          {"components", components},
          {"children", json::array({body.object, wheels.object, bonusRims})}};
}

}  // namespace

std::vector<ContentFile> CarContent(const std::filesystem::path& folder) {
  std::vector<ContentFile> files;
  for (const CarModel& car : CarModels()) {
    const CarBodyShape shape = ReadCarBodyShape(folder / "templates" / (Numbered("CarBody", car.index) + ".json"));
    files.push_back({"templates/" + Numbered("Car", car.index) + ".json", Document(CarTemplate(car, shape))});
    files.push_back(
        {"templates/" + Numbered("GarageCar", car.index) + ".json", Document(GarageCarTemplate(car, shape))});
  }
  for (int k = 0; k < kBonusSpoilers; ++k) {
    files.push_back({"templates/" + BonusSpoilerTemplate(k) + ".json", Document(BonusSpoiler(k))});
  }
  for (int k = 0; k < kBonusRims; ++k) {
    files.push_back({"templates/" + BonusRimTemplate(k) + ".json", Document(BonusRim(k))});
  }
  files.push_back({"scenes/Garage.json", GarageScene(CarModels())});
  return files;
}

}  // namespace chicane::cargen
