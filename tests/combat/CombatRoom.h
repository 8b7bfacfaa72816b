/*
 * Builds the content of the combat tests as JSON in memory and hands it to the devices of a room.
 * The free functions each make one object; CombatRoom's constructor registers them as templates,
 * and AddSpawnScene adds scenes on request. The parts find each other by name: a weapon names a
 * path in the car's "Magazine", whose children name the "Bullet/..." templates, and spawn points
 * do the same with "Collectable/...". A name changed in one place must change in the others.
 * LinesStarting and Live then read back what a device logged or holds.
 */
#pragma once
// Devices of armed cars for the combat tests: the race tests' room of devices, with an armed
// car, three projectiles, three pickups and an explosion in its content, all small.
//
// "ArmedCar" carries three weapons: "Gun" (order 1, "Slow": ranged, knocks back), "Layer"
// (order 2, "Mine": fixed at 0.5 m), "Twister" (order 3, "Spin": ranged, spins).

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "combat/Bullet.h"
#include "combat/CollectableEffect.h"
#include "combat/Weapon.h"
#include "combat/WeaponManager.h"
#include "platform/BasicCarController.h"
#include "platform/Rigidbody.h"
#include "race/RoomDevices.h"

namespace chicane::test {

// `effect` is a whole component and goes last in the list; it is what sets one projectile apart
// from another of the same type and speed.
inline nlohmann::json BulletObject(const std::string& name, int type, float speed, float lifetime,
                                   nlohmann::json effect, nlohmann::json position = {0, 0, 0}) {
  // nlohmann::json turns a brace list into an object when every entry is a pair led by a string,
  // and into an array otherwise. The depth of the braces therefore matters: one pair too few turns
  // a list of components into something else.
  return {{"object",
           {{"name", name},
            {"tag", "Bullet"},
            {"position", position},
            {"components",
             {{{"type", "NetworkView"}},
              {{"type", "Rigidbody"}, {"fields", {{"isKinematic", true}, {"useGravity", false}}}},
              {{"type", "Collider"}, {"fields", {{"isTrigger", true}, {"shape", 1}, {"radius", 0.6}}}},
              {{"type", "Bullet"}, {"fields", {{"type", type}, {"projectileSpeed", speed}, {"lifetime", lifetime}}}},
              effect}}}}};
}

// The trigger box is 2 m a side with its centre 1 m up, so a pickup placed at height 0 stands on
// the ground and reaches from 0 to 2 m.
inline nlohmann::json PickupObject(const std::string& name, nlohmann::json effect) {
  return {{"object",
           {{"name", name},
            {"tag", "Collectable"},
            {"components",
             {{{"type", "NetworkView"}},
              {{"type", "Renderer"}},
              {{"type", "Collider"}, {"fields", {{"isTrigger", true}, {"size", {2, 2, 2}}, {"center", {0, 1, 0}}}}},
              effect}}}}};
}

inline nlohmann::json WeaponObject(const std::string& name, int order, const std::string& bullet, float cooldown,
                                   int maxAmmo) {
  return {{"name", name},
          {"position", {0, 0.8, 3}},
          {"components",
           {{{"type", "Weapon"},
             {"fields",
              {{"order", order}, {"bullet", "Magazine/" + bullet}, {"cooldown", cooldown}, {"maxAmmo", maxAmmo}}}}}}};
}

inline nlohmann::json ArmedCarTemplate() {
  // `car` is this function's own value and `object` a reference into it, so the edits below end up
  // in what is returned.
  nlohmann::json car = CarTemplate();
  auto& object = car["object"];
  object["name"] = "ArmedCar";
  object["components"].push_back({{"type", "BasicCarController"}});
  object["components"].push_back({{"type", "WeaponManager"}});
  object["components"].push_back({{"type", "Damage"}});
  object["children"].push_back(
      {{"name", "Contacts"},
       {"components", {{{"type", "Collider"}, {"fields", {{"isTrigger", true}, {"size", {1.9, 1.0, 4.3}}, {"center", {0, 0.5, 0}}}}}}}});
  // The numbers after the projectile's name are cooldown and most ammunition: the gun has 0.5 and
  // 10, the other two 1 and 5.
  object["children"].push_back({{"name", "Weapons"},
                                {"children",
                                 {WeaponObject("Gun", 1, "Slow", 0.5f, 10), WeaponObject("Layer", 2, "Mine", 1, 5),
                                  WeaponObject("Twister", 3, "Spin", 1, 5)}}});
  // One child per projectile, named as WeaponObject spells it: the gun's "Magazine/Slow" leads to
  // the child "Slow", made from the template "Bullet/Slow". The parent is inactive, as these
  // copies are there to be fired from and not to take part themselves.
  object["children"].push_back({{"name", "Magazine"},
                                {"active", false},
                                {"children",
                                 {{{"name", "Slow"}, {"template", "Bullet/Slow"}},
                                  {{"name", "Mine"}, {"template", "Bullet/Mine"}},
                                  {{"name", "Spin"}, {"template", "Bullet/Spin"}}}}});
  return car;
}

// A spawn point template: its pickup list as inactive copies.
inline nlohmann::json SpawnObject(const std::string& name, nlohmann::json position, int viewId,
                                  const std::vector<std::string>& pickups) {
  // Made as arrays outright, so that a spawn point without pickups gets empty lists and not null.
  nlohmann::json list = nlohmann::json::array();
  nlohmann::json children = nlohmann::json::array();
  for (const std::string& p : pickups) {
    // The path starts at the spawn point's own name, such as "Spawn1/Choices/Ammo", and must match
    // the child added next. A pickup listed twice would give two children with the same path.
    list.push_back(name + "/Choices/" + p);
    children.push_back({{"name", p}, {"template", "Collectable/" + p}});
  }
  // The view id is fixed in the scene, so each device that loads it knows this spawn point by the
  // same number.
  return {{"name", name},
          {"position", position},
          {"components",
           {{{"type", "NetworkView"}, {"fields", {{"viewId", viewId}}}},
            {{"type", "Renderer"}},
            {{"type", "CollectableSpawn"}, {"fields", {{"collectables", list}}}}}},
          {"children", {{{"name", "Choices"}, {"active", false}, {"children", children}}}}};
}

class CombatRoom : public RoomDevices {
 public:
  // The base class gets a callback that writes to `serverLines`, a member built only after the
  // base. The callback may run only once that member exists, and it holds `this`, so the room has
  // to stay at its address.
  explicit CombatRoom(rooms::LoopbackOptions network = {}, rooms::ServerLimits limits = {})
      : RoomDevices(network, limits, [this](std::string_view line) { serverLines.emplace_back(line); }) {
    using nlohmann::json;
    Template("Bullet/Slow", BulletObject("Slow", 0, 100, 3, {{"type", "BulletEffectSlowDown"}}));
    // Type 1 with speed 0: it stays where it is laid, half a metre up.
    Template("Bullet/Mine", BulletObject("Mine", 1, 0, 3, {{"type", "BulletEffectSlowDown"}}, {0, 0.5, 0}));
    Template("Bullet/Spin", BulletObject("Spin", 0, 100, 3, {{"type", "BulletEffectSpin"}}));
    Template("Collectable/Ammo", PickupObject("Ammo", {{"type", "CollectableEffectAmmo"}, {"fields", {{"ammount", -1}}}}));
    Template("Collectable/Boost", PickupObject("Boost", {{"type", "CollectableEffectMaxSpeed"},
                                                         {"fields", {{"maxSpeedMultiplier", 1.5}, {"lifetime", 5}}}}));
    // Same component as "Boost", with a multiplier below 1 and an `executionTarget`, which "Boost"
    // leaves at its default.
    Template("Collectable/SlowOthers",
             PickupObject("SlowOthers", {{"type", "CollectableEffectMaxSpeed"},
                                         {"fields", {{"maxSpeedMultiplier", 0.5}, {"lifetime", 5}, {"executionTarget", 1}}}}));
    // ExplosionWatch counts objects by this very name, and has to look often enough to see each
    // before its timeout of 1 removes it.
    Template("Explosion", {{"object", {{"name", "Explosion"}, {"components", {{{"type", "SelfDestruct"}, {"fields", {{"timeout", 1}}}}}}}}});
    Template("ArmedCar", ArmedCarTemplate());
    // The wall's near face is at z 39.5; it spans x −20 to 20 and heights 0 to 4, so a shot along
    // z from the weapons' height of 0.8 meets it.
    content.AddScene("Wall", {"scenes/Wall.json", json::parse(R"({"objects": [
        {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "Collider", "fields": {"size": [400, 1, 400]}}]},
        {"name": "Wall", "tag": "World", "position": [0, 2, 40], "components": [{"type": "Collider", "fields": {"size": [40, 4, 1]}}]}]})")});
  }

  // The name also makes the path: "Bullet/Slow" is filed as "templates/Bullet/Slow.json". The
  // document itself comes from memory.
  void Template(const std::string& name, nlohmann::json doc) { content.AddTemplate(name, {"templates/" + name + ".json", doc}); }

  // A scene of flat ground with spawn points at `points` (view ids 901, 902 ...), each offering
  // `pickups`, and a race manager (or `manager`) without start slots, which holds whatever car
  // a test gives it.
  void AddSpawnScene(const std::string& name, const std::vector<Vector3>& points, const std::vector<std::string>& pickups,
                     const std::string& manager = "RaceManager") {
    nlohmann::json objects = nlohmann::json::array();
    objects.push_back(nlohmann::json::parse(R"({"name": "Ground", "position": [0, -0.5, 0],
        "components": [{"type": "Collider", "fields": {"size": [400, 1, 400]}}]})"));
    // The first point becomes "Spawn1" with view id 901, the second "Spawn2" with 902.
    for (std::size_t i = 0; i < points.size(); ++i) {
      objects.push_back(SpawnObject("Spawn" + std::to_string(i + 1), {points[i].x, points[i].y, points[i].z},
                                    static_cast<int>(901 + i), pickups));
    }
    // The manager takes 900, just below the spawn points, so no two views of the scene share an
    // id.
    objects.push_back({{"name", "Race"},
                       {"components", {{{"type", "NetworkView"}, {"fields", {{"viewId", 900}}}}, {{"type", manager}}}}});
    content.AddScene(name, {"scenes/" + name + ".json", {{"objects", objects}}});
  }

  // What the server reported, oldest first, kept as copies because the callback is only lent a
  // view of each line. Tests search it for refused or dropped messages.
  std::vector<std::string> serverLines;
};

// Log lines of `d` that start with `prefix`.
inline std::vector<std::string> LinesStarting(Device& d, std::string_view prefix) {
  std::vector<std::string> out;
  for (const std::string& line : d.log().Lines()) {
    if (line.starts_with(prefix)) out.push_back(line);
  }
  return out;
}

// How many T the scene of this one device holds right now. Devices hear of each other over the
// network, so their counts may differ until messages have arrived.
template <typename T>
[[nodiscard]] std::size_t Live(Device& d) {
  return d.scene().FindObjectsOfType<T>().size();
}

}  // namespace chicane::test
