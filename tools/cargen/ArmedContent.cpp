#include "ArmedContent.h"

#include <string>

#include "CarModels.h"
#include "ContentJson.h"

namespace chicane::cargen {
namespace {

// The layer of every projectile, which does not touch itself.
constexpr int kProjectileLayer = 8;

json Shown(const std::string& material, const json& color, const json& size, const json& center = {0, 0, 0}) {
  json shape = {{"type", "MeshShape"}, {"fields", {{"size", size}}}};
  if (center != json::array({0, 0, 0})) shape["fields"]["center"] = center;
  return json::array(
      {{{"type", "Renderer"}, {"fields", {{"material", {{"name", material}, {"colors", {{"_Color", color}}}}}}}}, shape});
}

struct Projectile {
  const char* name;
  int type;          // 0 ranged, 1 fixed
  float speed;       // m/s
  float lifetime;    // s
  json effect;
  json position;     // the template's own pose: a fixed one's height
  json trigger;      // its trigger volume, clear of the road
};

// A projectile is a kinematic trigger: it moves by its node and touches the level and the cars.
json ProjectileTemplate(const Projectile& p) {
  json components = {
      {{"type", "NetworkView"}},
      {{"type", "Rigidbody"}, {"fields", {{"isKinematic", true}, {"useGravity", false}}}},
      {{"type", "Collider"}, {"fields", p.trigger}},
      {{"type", "Bullet"}, {"fields", {{"type", p.type}, {"projectileSpeed", p.speed}, {"lifetime", p.lifetime}}}},
      p.effect,
  };
  for (const json& c : Shown("Combat/" + std::string(p.name), {1.0, 0.55, 0.1, 1.0}, {0.4, 0.4, 0.9})) components.push_back(c);
  json o = {{"name", p.name}, {"tag", "Bullet"}, {"layer", kProjectileLayer}};
  if (p.position != json::array({0, 0, 0})) o["position"] = p.position;
  o["components"] = components;
  return o;
}

struct Pickup {
  const char* name;
  json effect;
  json color;
};

json PickupTemplate(const Pickup& p) {
  json components = {{{"type", "NetworkView"}},
                     {{"type", "Collider"}, {"fields", {{"isTrigger", true}, {"size", {2, 2, 2}}, {"center", {0, 1, 0}}}}},
                     p.effect};
  for (const json& c : Shown("Combat/" + std::string(p.name), p.color, {1, 1, 1}, {0, 1, 0})) components.push_back(c);
  return {{"name", p.name}, {"tag", "Collectable"}, {"components", components}};
}

json WeaponObject(const char* name, int order, const char* bullet, float cooldown, int maxAmmo, const json& position) {
  return {{"name", name},
          {"position", position},
          {"components",
           {{{"type", "Weapon"},
             {"fields",
              {{"order", order},
               {"bullet", std::string("Magazine/") + bullet},
               {"cooldown", cooldown},
               {"maxAmmo", maxAmmo},
               {"sprite", std::string("Weapons/") + name}}}}}}};
}

// The race car (which collects pickups already, and has the top speed they change) with three
// weapons: a gun that knocks back (Weapon1), a mine layer at the tail
// (Weapon2), a gun that spins (Weapon3). The projectile templates ride along asleep, for
// their names, kinds and poses.
json ArmedCarTemplate(const CarModel& car) {
  const std::string base = "Car" + std::to_string(car.index);
  json weapons = json::array({WeaponObject("Gun", 1, "Slow", 0.5f, 10, {0, 0.9, 2.6}),
                              WeaponObject("MineLayer", 2, "Mine", 1.0f, 5, {0, 0.9, -2.8}),
                              WeaponObject("Twister", 3, "Spin", 1.0f, 5, {0, 0.9, 2.6})});
  json magazine = json::array({{{"name", "Slow"}, {"template", "Bullet/Slow"}},
                               {{"name", "Mine"}, {"template", "Bullet/Mine"}},
                               {{"name", "Spin"}, {"template", "Bullet/Spin"}}});
  return {{"name", "Armed" + base},
          {"template", base},
          {"components", {{{"type", "WeaponManager"}}}},
          {"children",
           {{{"name", "Weapons"}, {"children", weapons}},
            {{"name", "Magazine"}, {"active", false}, {"children", magazine}}}}};
}

}  // namespace

std::vector<ContentFile> ArmedContent() {
  const json sphere = {{"isTrigger", true}, {"shape", 1}, {"radius", 0.45}};
  // A mine rests 0.6 m up, its volume clear of the road's surface at 0.
  const json low = {{"isTrigger", true}, {"size", {1.4, 0.6, 1.4}}};
  const std::vector<Projectile> projectiles = {
      {"Slow", 0, 100, 3, {{"type", "BulletEffectSlowDown"}, {"fields", {{"impact", 5000}}}}, {0, 0, 0}, sphere},
      {"Mine", 1, 0, 3, {{"type", "BulletEffectSlowDown"}, {"fields", {{"impact", 8000}}}}, {0, 0.6, 0}, low},
      {"Spin", 0, 80, 2.5f, {{"type", "BulletEffectSpin"}, {"fields", {{"impact", 5000}, {"rotationTime", 0.5}}}},
       {0, 0, 0}, sphere},
  };
  const std::vector<Pickup> pickups = {
      {"Ammo", {{"type", "CollectableEffectAmmo"}, {"fields", {{"ammount", 5}}}}, {0.2, 0.8, 0.2, 1.0}},
      {"Boost", {{"type", "CollectableEffectMaxSpeed"}, {"fields", {{"maxSpeedMultiplier", 1.3}, {"lifetime", 5}}}},
       {0.2, 0.5, 1.0, 1.0}},
      {"SlowOthers",
       {{"type", "CollectableEffectMaxSpeed"},
        {"fields", {{"executionTarget", 1}, {"maxSpeedMultiplier", 0.6}, {"lifetime", 4}}}},
       {0.9, 0.2, 0.9, 1.0}},
  };
  std::vector<ContentFile> files;
  for (const Projectile& p : projectiles) {
    files.push_back({"templates/Bullet/" + std::string(p.name) + ".json", Document(ProjectileTemplate(p))});
  }
  for (const Pickup& p : pickups) {
    files.push_back({"templates/Collectable/" + std::string(p.name) + ".json", Document(PickupTemplate(p))});
  }
  json explosion = {{"name", "Explosion"}};
  explosion["components"] = Shown("Combat/Explosion", {1.0, 0.8, 0.3, 1.0}, {2, 2, 2});
  explosion["components"].push_back({{"type", "SelfDestruct"}, {"fields", {{"timeout", 1}}}});
  files.push_back({"templates/Explosion.json", Document(explosion)});
  for (const CarModel& car : CarModels()) {
    files.push_back({"templates/ArmedCar" + std::to_string(car.index) + ".json", Document(ArmedCarTemplate(car))});
  }
  return files;
}

}  // namespace chicane::cargen
