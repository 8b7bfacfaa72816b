/*
 * Builds the content of a test car in memory: JSON nodes for its parts, and beside them the fields
 * of a TuningManagerCar that point at those nodes by path or at bonus parts by template name. Node
 * names and the paths to them are spelled separately, so a rename has to reach both. The garage
 * flag decides whether bonus parts are objects inside the car or references to separate templates.
 * AddCarTemplates gathers wheels, body, mounts and fields first, then registers "Car" and after it
 * the bonus templates.
 */
#include "TuningTestCar.h"

#include "platform/Math.h"

namespace chicane::test {
namespace {

using nlohmann::json;

json Renderer() { return json{{"type", "Renderer"}}; }

// Children come before components, so a leaf that has just a renderer must pass an empty array
// first. Callers build both with json::array, because a braced list of pairs that start with a
// string would turn into an object.
json Object(const std::string& name, json children = json::array(), json components = json::array(),
            json position = json{0, 0, 0}, json rotation = json{0, 0, 0}) {
  return json{{"name", name}, {"position", position}, {"rotation", rotation},
              {"components", components}, {"children", children}};
}

json Names(const std::string& prefix, int count) {
  json list = json::array();
  for (int i = 0; i < count; ++i) list.push_back(prefix + std::to_string(i));
  return list;
}

// Alpha is dropped: index 3 of the body palette is stored as [0.3, 0, 0], although BodyColor gives
// it an alpha of 1.
json Palette(Color (*color)(int)) {
  json list = json::array();
  for (int i = 0; i < 9; ++i) {
    const Color c = color(i);
    list.push_back(json{c.r, c.g, c.b});
  }
  return list;
}

ContentLibrary::Document Doc(const std::string& name, json object) {
  return {"templates/" + name + ".json", json{{"object", std::move(object)}}};
}

}  // namespace

// Red steps for the body and green steps for the rims let one colour tell both its palette and its
// index, except at index 0, which is black in both.
Color BodyColor(int i) { return {0.1f * static_cast<float>(i), 0, 0, 1}; }
Color RimColor(int i) { return {0, 0.1f * static_cast<float>(i), 0, 1}; }

void AddCarTemplates(ContentLibrary& content, const CarModel& model) {
  const int n = model.variants;
  const int b = model.bonusVariants;
  json wheels = json::array();
  json wheelsBonus = json::array();
  json alloyRims = json::array();
  json rims = json::object();
  json rimsBonus = json::object();
  for (const std::string wheel : {"FL", "FR", "RL", "RR"}) {
    rims["rims" + wheel] = json::array();
    for (int i = 0; i < n; ++i) {
      const std::string name = "Rim" + wheel + std::to_string(i);
      wheels.push_back(Object(name, json::array(), json::array({Renderer()})));
      rims["rims" + wheel].push_back("Wheels/" + name);
      // This list joins the wheels in loop order, FL, FR, RL, RR: with three variants it holds 12
      // paths, and RimFR1 is at index 4.
      alloyRims.push_back("Wheels/" + name);
    }
    rimsBonus["rimsBonus" + wheel] = json::array();
    for (int i = 0; i < b; ++i) {
      const std::string name = "Bonus" + wheel + std::to_string(i);
      if (model.garage) {
        wheelsBonus.push_back(Object(name, json::array(), json::array({Renderer()})));
        rimsBonus["rimsBonus" + wheel].push_back(json{{"object", "WheelsBonus/" + name}});
      } else {
        // The first letter alone names the template, so FL and FR both refer to Parts/RimBonusF0:
        // left and right share one template.
        const std::string side = wheel.substr(0, 1);
        rimsBonus["rimsBonus" + wheel].push_back(json{{"template", "Parts/RimBonus" + side + std::to_string(i)}});
      }
    }
  }

  json body = json::array();
  json lists = json::object();
  for (const std::string part : {"FrontBumper", "RearBumper", "Spoiler"}) {
    for (int i = 0; i < n; ++i) body.push_back(Object(part + std::to_string(i), json::array(), json::array({Renderer()})));
    // The count has to match the nodes pushed above; three variants give Body/Spoiler0 to
    // Body/Spoiler2.
    lists[part] = Names("Body/" + part, n);
  }
  json spoilerBonus = json::array();
  for (int i = 0; i < b; ++i) {
    if (model.garage) {
      body.push_back(Object("SpoilerBonus" + std::to_string(i)));
      spoilerBonus.push_back(json{{"object", "Body/SpoilerBonus" + std::to_string(i)}});
    } else {
      spoilerBonus.push_back(json{{"template", "Parts/SpoilerBonus" + std::to_string(i)}});
    }
  }
  body.push_back(Object("RearLights", json::array(), json::array({Renderer()})));
  body.push_back(Object("FrontLights", json::array(), json::array({Renderer()})));

  json mounts = json::array({
      Object("SpawnSpoiler", json::array(), json::array(), json{0, 1, -2}),
      Object("SpawnRimsFL", json::array(), json::array(), json{-1, 0, 1.5}, json{0, 90, 0}),
      Object("SpawnRimsFR", json::array(), json::array(), json{1, 0, 1.5}, json{0, 90, 0}),
      Object("SpawnRimsRL", json::array(), json::array(), json{-1, 0, -1.5}, json{0, 90, 0}),
      Object("SpawnRimsRR", json::array(), json::array(), json{1, 0, -1.5}, json{0, 90, 0}),
  });

  // Front bumpers are the sole variants that join the body here; rear bumpers and spoilers stay
  // out, so three variants give four entries.
  json colorParts = json::array({"Body"});
  for (const json& bumper : lists["FrontBumper"]) colorParts.push_back(bumper);
  json deltaHeight = json::array();
  for (int i = 0; i < n; ++i) deltaHeight.push_back(0.05 * i);

  // The glow lists are one shorter than the texture lists, and empty for a single variant. The
  // field wheelsBonus is set in both modes because its node is added in both, without children
  // outside the garage.
  json fields = {
      {"carIndex", 2},
      {"isGarage", model.garage},
      {"colors", Palette(BodyColor)},
      {"colorParts", colorParts},
      {"colorsRims", Palette(RimColor)},
      {"alloyRims", alloyRims},
      {"frontBumper", lists["FrontBumper"]},
      {"rearBumper", lists["RearBumper"]},
      {"spoiler", lists["Spoiler"]},
      {"rearLightsTex", Names("RearTex", n)},
      {"rearLightsIllumTex", Names("RearGlow", n - 1)},
      {"rearLightsMesh", "Body/RearLights"},
      {"frontLightsTex", Names("FrontTex", n)},
      {"frontLightsIllumTex", Names("FrontGlow", n - 1)},
      {"frontLightsMesh", "Body/FrontLights"},
      {"deltaHeight", deltaHeight},
      {"wheels", "Wheels"},
      {"wheelsBonus", "WheelsBonus"},
      {"spoilerBonus", spoilerBonus},
      {"spawnSpoiler", "Mounts/SpawnSpoiler"},
      {"spawnRimsFL", "Mounts/SpawnRimsFL"},
      {"spawnRimsFR", "Mounts/SpawnRimsFR"},
      {"spawnRimsRL", "Mounts/SpawnRimsRL"},
      {"spawnRimsRR", "Mounts/SpawnRimsRR"},
  };
  // The per-wheel keys, such as rimsFL and rimsBonusFL, differ from those above, so update adds
  // fields here and replaces none.
  fields.update(rims);
  fields.update(rimsBonus);

  json components = json::array({json{{"type", "TuningManagerCar"}, {"fields", fields}}});
  // The check is for null, not for emptiness: an empty object still adds the component.
  if (!model.prices.is_null()) components.push_back(json{{"type", "TuningManagerPrices"}, {"fields", model.prices}});
  content.AddTemplate("Car", Doc("Car", Object("Car",
                                              json::array({Object("Wheels", wheels), Object("WheelsBonus", wheelsBonus),
                                                           Object("Body", body, json::array({Renderer()})),
                                                           Object("Mounts", mounts)}),
                                              components)));
  // These are registered for a garage car too, though its fields then point at its own objects.
  for (int i = 0; i < b; ++i) {
    const std::string k = std::to_string(i);
    content.AddTemplate("Parts/SpoilerBonus" + k, Doc("Parts/SpoilerBonus" + k, Object("SpoilerBonus" + k)));
    for (const std::string side : {"F", "R"}) {
      content.AddTemplate("Parts/RimBonus" + side + k,
                          Doc("Parts/RimBonus" + side + k,
                              Object("RimBonus" + side + k,
                                     json::array({Object("Bolts", json::array(), json::array({Renderer()})),
                                                  Object("Wheel_Disk_" + side + k, json::array(),
                                                         json::array({Renderer()}))}))));
    }
  }
}

}  // namespace chicane::test
