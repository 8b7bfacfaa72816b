// What projectiles and pickups do, with worked numbers, on one device.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CombatRoom.h"
#include "combat/BulletEffect.h"
#include "combat/CollectableEffectMaxSpeed.h"
#include "combat/TopSpeedEffects.h"
#include "combat/CollectableSpawn.h"
#include "platform/TextLabel.h"
#include "platform/VehicleController.h"
#include "race/FreeRideManager.h"
#include "race/FreeRideManager2.h"
#include "race/RaceManager.h"

namespace chicane::test {
namespace {

// Runs a single device by hand. A test places a car with a shot or a pickup, calls the hit or
// collection itself or lets contact cause it, then steps the room and reads the result. A step is
// one frame of 0.02 s, so step counts below are times: 100 steps are 2 s.
class Effects : public ::testing::Test {
 protected:
  CombatRoom room;
  Device* d = nullptr;

  void SetUp() override {
    // A car's body without wheels, free of the ground: 1200 kg, 1.8 m by 4.2 m.
    room.Template("Block", {{"object",
                             {{"name", "Block"},
                              {"components",
                               {{{"type", "Rigidbody"}, {"fields", {{"mass", 1200}, {"useGravity", false}, {"angularDrag", 0}}}},
                                {{"type", "Collider"}, {"fields", {{"size", {1.8, 0.7, 4.2}}}}}}}}}});
    d = &room.Add("Solo");
    d->LoadSceneNow("Wall");
  }

  // Throws when the device returns null, so a missing template fails the test at once and callers
  // can use the reference unchecked.
  GameObject& Make(const std::string& name, Vector3 at, Quaternion rotation = Quaternion::Identity()) {
    GameObject* o = d->Instantiate(name, at, rotation);
    if (!o) throw std::runtime_error("no template " + name);
    return *o;
  }
  // Skips objects marked destroyed, since the scene's list can still hold them.
  [[nodiscard]] std::size_t LiveExplosions() const {
    std::size_t n = 0;
    for (const auto& o : d->scene().objects()) n += o->name == "Explosion" && !o->IsDestroyed() ? 1 : 0;
    return n;
  }
};

TEST_F(Effects, ASlowDownHitTakesFiveThousandNewtonSecondsOffA1200KgCarAt20MetresPerSecond) {
  GameObject& car = Make("Block", {0, 5, -100});
  auto* body = car.GetComponent<Rigidbody>();
  body->SetVelocity({0, 0, 20});
  room.Step();
  // Turned by 180 degrees to face the oncoming car. In the one step before the hit it covers about
  // 2 m of the 10 m gap, so the first hit is the explicit call and not a contact.
  GameObject& shot = Make("Bullet/Slow", {0, 5, -90}, Quaternion::Euler(0, 180, 0));
  room.Step();
  // Read after the step and right before the hit, so the difference holds the impulse alone.
  const float before = body->velocity().Magnitude();
  shot.GetComponent<Bullet>()->EventHit(car);
  // 20 m/s - 5000 N s / 1200 kg = 15.83 m/s, against the heading.
  EXPECT_NEAR(before - body->velocity().Magnitude(), 5000.0f / 1200.0f, 0.01f);
  EXPECT_NEAR(body->velocity().z, before - 4.1667f, 0.01f);
  // Must have no effect: a second impulse would take the loss from 4.17 to 8.33 m/s, and a second
  // explosion would break the count below.
  shot.GetComponent<Bullet>()->EventHit(car);  // a second contact in the same moment
  room.Step();
  EXPECT_NEAR(body->velocity().z, before - 4.1667f, 0.05f);
  EXPECT_EQ(LiveExplosions(), 1u);
  EXPECT_EQ(Live<Bullet>(*d), 0u);
}

TEST_F(Effects, TheSpinTurnsA1200KgCarAtAboutOneRadianPerSecond) {
  GameObject& car = Make("Block", {0, 5, -100});
  room.Step();
  GameObject& shot = Make("Bullet/Spin", {0, 5, -100});
  room.Step();
  shot.GetComponent<Bullet>()->EventHit(car);
  // 60 steps are 1.2 s, well past the 0.5 s of torque. With no angular drag on the body, the yaw
  // rate reached by then stays and can be read late.
  room.Steps(60);
  const Vector3 w = car.GetComponent<Rigidbody>()->angularVelocity();
  // 5000 N m for 0.5 s about the vertical, against a yaw inertia of 1200/12 (1.8² + 4.2²) =
  // 2088 kg m²: 1.2 rad/s.
  EXPECT_NEAR(w.y, 1.2f, 0.15f);
  EXPECT_NEAR(w.x, 0, 0.01f);
  EXPECT_NEAR(w.z, 0, 0.01f);
  EXPECT_EQ(LiveExplosions(), 1u);
  EXPECT_EQ(Live<Bullet>(*d), 0u);
  // The line may name the car by its device or by its object. Adding both counts accepts either
  // form, but only one line in all.
  EXPECT_EQ(LinesStarting(*d, "Effect: Solo spins at").size() + LinesStarting(*d, "Effect: Block spins at").size(), 1u);
}

TEST_F(Effects, ARangedShotFliesThreeHundredMetresInItsThreeSecondsAndEndsOnce) {
  GameObject& shot = Make("Bullet/Slow", {0, 1, -150}, Quaternion::Euler(0, 90, 0));
  // The reference turns empty once the object is gone, so the loop can ask after the shot without
  // touching a dead object.
  Ref<GameObject> alive = &shot;
  float lived = 0;
  Vector3 last = shot.transform().position();
  // The 10 s bound ends the loop if the shot never does; the check on the time lived then fails.
  while (alive && !alive->IsDestroyed() && lived < 10) {
    // Taken before the step, because the shot may be gone after it. The last reading can therefore
    // be a frame short, about 2 m at 100 m/s, which the 3 m tolerance on x covers.
    last = alive->transform().position();
    room.Step();
    lived += RoomDevices::kFrame;
  }
  EXPECT_NEAR(lived, 3.0f, 0.05f);
  EXPECT_NEAR(last.x, 300, 3);
  EXPECT_NEAR(last.z, -150, 0.01f);
  EXPECT_EQ(LiveExplosions(), 1u);
}

TEST_F(Effects, AShotIntoTheLevelEndsThereWithOneExplosion) {
  GameObject& shot = Make("Bullet/Slow", {0, 1, 0});
  Ref<GameObject> alive = &shot;
  float z = 0;
  // 100 frames are 2 s, less than the 3 s lifetime, so a shot that is gone by the end of the loop
  // was stopped by the wall and did not run out of time.
  for (int i = 0; i < 100 && alive && !alive->IsDestroyed(); ++i) {
    z = alive->transform().position().z;
    room.Step();
  }
  EXPECT_FALSE(alive);
  EXPECT_LT(z, 42);  // the wall's face is at 39.5 m: it flew no further
  room.Step();
  EXPECT_EQ(LiveExplosions(), 1u);
}

TEST_F(Effects, AMineStaysAtItsHeightUntilItsLifetimeEnds) {
  GameObject& car = Make("ArmedCar", {0, 0.5f, -100});
  room.Step();
  // Loads the second weapon with a single round for the one mine dropped here.
  car.GetComponent<WeaponManager>()->weapons[1]->currentAmmo = 1;
  // Choosing the weapon and firing it take separate steps, so the choice has been handled before
  // the fire button goes down.
  d->input().PressButton("Weapon2");
  room.Step();
  d->input().ReleaseButton("Weapon2");
  d->input().PressButton("Fire1");
  room.Step();
  d->input().ReleaseButton("Fire1");
  ASSERT_EQ(Live<Bullet>(*d), 1u);
  Bullet* mine = d->scene().FindObjectOfType<Bullet>();
  const Vector3 at = mine->transform().position();
  EXPECT_FLOAT_EQ(at.y, 0.5f);
  // The mine is still there after 100 steps, 2 s, and gone after 160, 3.2 s; its lifetime ends
  // between the two.
  room.Steps(100);
  // Asserted, not expected: the next line reads through a plain pointer that is good only while
  // the mine lives.
  ASSERT_EQ(Live<Bullet>(*d), 1u);
  EXPECT_EQ(mine->transform().position(), at);
  room.Steps(60);
  EXPECT_EQ(Live<Bullet>(*d), 0u);
}

// One row per pickup whose target is absent. The name becomes part of the test's name, so it must
// be unique and hold only letters, digits and underscores.
struct Missing {
  const char* name;
  const char* pickup;
  bool removeWeapons;  // the car carries no weapon manager
  bool removeController;  // nor a basic car controller
  bool asEnemy;  // it arrives from another device, in a scene with no race manager
};

class WithoutWhatItActsOn : public Effects, public ::testing::WithParamInterface<Missing> {};

TEST_P(WithoutWhatItActsOn, APickupChangesNothingAndStillGoes) {
  const Missing& m = GetParam();
  GameObject& car = Make("ArmedCar", {0, 0.5f, -100});
  // Removed before the first step, so the car never runs a frame with the part the pickup would
  // act on.
  if (m.removeWeapons) d->scene().Destroy(*car.GetComponent<WeaponManager>());
  if (m.removeController) d->scene().Destroy(*car.GetComponent<BasicCarController>());
  room.Step();
  const float topSpeed = car.GetComponent<VehicleController>()->topSpeed;
  // On the car, the pickup is collected by contact. The enemy case lies far from it, so only the
  // direct call below can set it off.
  GameObject& pickup = Make(m.pickup, m.asEnemy ? Vector3{50, 0, 50} : car.transform().position());
  // An enemy pickup collected on another device reaches this one as "PreHitOnEnemies".
  if (m.asEnemy) pickup.GetComponent<CollectableEffect>()->PreHitOnEnemies();
  room.Steps(5);
  EXPECT_EQ(Live<CollectableEffect>(*d), 0u);
  EXPECT_EQ(car.GetComponent<VehicleController>()->topSpeed, topSpeed);
  // Without a manager the weapons hold 0 and the ammunition pickup must leave them so; with one
  // they hold 10.
  for (const Weapon* w : car.GetComponentsInChildren<Weapon>()) EXPECT_EQ(w->currentAmmo, m.removeWeapons ? 0 : 10);
}

INSTANTIATE_TEST_SUITE_P(Cases, WithoutWhatItActsOn,
                         ::testing::Values(Missing{"AmmoWithoutWeaponManager", "Collectable/Ammo", true, false, false},
                                           Missing{"BoostWithoutBasicController", "Collectable/Boost", false, true, false},
                                           Missing{"SlowOthersWithoutRaceManager", "Collectable/SlowOthers", false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Effects, OverlappingBoostsMultiplyAndTheBaseComesBackWhenTheLastEnds) {
  GameObject& car = Make("ArmedCar", {0, 0.5f, -100});
  room.Step();
  const float base = car.GetComponent<VehicleController>()->topSpeed;
  struct Row {
    float at;        // seconds after the first pickup
    float expected;  // times the base
  };
  // Boost 1.5 for 5 s at 0 s, another at 2 s: 2.25 until 5 s, 1.5 until 7 s, then the base.
  const std::vector<Row> rows = {{1, 1.5f}, {3, 2.25f}, {6, 1.5f}, {7.5f, 1}, {9, 1}};
  Make("Collectable/Boost", car.transform().position());
  float t = 0;
  bool second = false;
  // Time runs on from row to row, so the rows must stay in ascending order. The row at 9 s checks
  // that the base, once back, is not divided again.
  for (const Row& row : rows) {
    while (t < row.at) {
      // The flag lets the second pickup appear once, in the first frame at or after 2 s, while the
      // first boost still has about 3 s to run.
      if (!second && t >= 2) {
        Make("Collectable/Boost", car.transform().position() + Vector3{0, 0, 0.1f});
        second = true;
      }
      room.Step();
      t += RoomDevices::kFrame;
    }
    EXPECT_NEAR(car.GetComponent<VehicleController>()->topSpeed, base * row.expected, 0.01f) << "at " << row.at << " s";
  }
  EXPECT_EQ(LinesStarting(*d, "Pickup:").size(), 2u);
  EXPECT_EQ(Live<CollectableEffect>(*d), 0u);
}

}  // namespace
}  // namespace chicane::test

namespace chicane::test {
namespace {

class OneSpawn : public Effects {
 protected:
  // The scene is registered before the base sets up the device, and the closing step gives the
  // spawn point time to put out its pickup, which the tests expect to find.
  void SetUp() override {
    room.AddSpawnScene("Spawn", {{0, 0, 0}}, {"SlowOthers"});
    Effects::SetUp();
    d->LoadSceneNow("Spawn");
    room.Step();
  }
  [[nodiscard]] CollectableEffect* Out() const { return d->scene().FindObjectOfType<CollectableEffect>(); }
};

// The car stands 50 m from the pickup, so contact plays no part; the call reaches it through the
// race manager's car. Acting twice would leave a quarter of the base, not half.
TEST_F(OneSpawn, RepeatedWordOfOneCollectionActsOnce) {
  CollectableEffect* first = Out();
  ASSERT_NE(first, nullptr);
  GameObject& car = Make("ArmedCar", {0, 0.5f, -50});
  RaceManager::Instance(*d)->car = &car;
  room.Step();
  const float base = car.GetComponent<VehicleController>()->topSpeed;
  // Word of another device's collection, twice: this device's car is slowed once.
  first->PreHitOnEnemies();
  first->PreHitOnEnemies();
  EXPECT_NEAR(car.GetComponent<VehicleController>()->topSpeed, base * 0.5f, 0.01f);
  EXPECT_EQ(Out(), nullptr);
}

TEST_F(OneSpawn, AStaleCollectionNeverFreesTheSpawnPointOfItsNextPickup) {
  auto* spawn = d->scene().FindObjectOfType<CollectableSpawn>();
  Ref<CollectableEffect> first = Out();
  ASSERT_TRUE(first);
  // Collected elsewhere; its removal has not come yet.
  first->ResetSpawn();
  // 260 steps are 5.2 s, just over the five seconds a spawn point waits, so the second pickup is
  // out while the first still exists.
  room.Steps(260);
  CollectableEffect* second = spawn->current();
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second, first.get());
  first->ResetSpawn();  // the same word again, late
  first->Finish();
  // 6 s is longer than the wait: had the stale word freed the point, a third pickup would be out
  // by now and the count would be 2.
  room.Steps(300);
  EXPECT_EQ(Live<CollectableEffect>(*d), 1u);
  EXPECT_EQ(spawn->current(), second);
}

}  // namespace
}  // namespace chicane::test

namespace chicane::test {
namespace {

TEST_F(OneSpawn, TheScenesWeaponHudShowsThisDevicesOwnCarOnly) {
  RaceManager* race = RaceManager::Instance(*d);
  auto& label = d->scene().CreateObject("WeaponText").AddComponent<TextLabel>();
  race->weaponTextGUI = &label;
  GameObject& own = Make("ArmedCar", {0, 0.5f, -50});
  race->car = &own;
  GameObject& other = Make("ArmedCar", {10, 0.5f, -50});
  room.Step();
  EXPECT_EQ(label.text, "10");
  EXPECT_EQ(own.GetComponent<WeaponManager>()->weaponTextGUI, &label);
  EXPECT_EQ(other.GetComponent<WeaponManager>()->weaponTextGUI, nullptr);
  // One shot takes each car from 10 to 9. The other car is then filled up again, and the label
  // must stay at 9.
  d->input().PressButton("Fire1");
  room.Step();
  d->input().ReleaseButton("Fire1");
  // Both cars take this device's buttons offline; the label follows its own car.
  other.GetComponent<WeaponManager>()->Refill(std::nullopt, -1);
  EXPECT_EQ(label.text, "9");
}

}  // namespace
}  // namespace chicane::test

namespace chicane::test {
namespace {

class UnderEachManager : public Effects, public ::testing::WithParamInterface<const char*> {};

// A pickup that acts on every other player finds this device's car through whichever manager
// runs the scene, and the HUD of that manager shows the car's ammunition.
TEST_P(UnderEachManager, TheManagersCarIsThisDevicesOwn) {
  // A scene without spawn points, run by the manager the parameter names. Were none of the three
  // found, the label would stay unset and the check for "10" would fail.
  room.AddSpawnScene("Managed", {}, {}, GetParam());
  d->LoadSceneNow("Managed");
  room.Step();
  GameObject& own = Make("ArmedCar", {0, 0.5f, -50});
  auto& label = d->scene().CreateObject("WeaponText").AddComponent<TextLabel>();
  if (auto* race = RaceManager::Instance(*d)) {
    race->car = &own;
    race->weaponTextGUI = &label;
  } else if (auto* ride = FreeRideManager2::Instance(*d)) {
    ride->car = &own;
    ride->weaponTextGUI = &label;
  } else if (auto* arena = FreeRideManager::Instance(*d)) {
    arena->car = &own;
    arena->weaponTextGUI = &label;
  }
  room.Step();
  EXPECT_EQ(label.text, "10");
  const float base = own.GetComponent<VehicleController>()->topSpeed;
  // Placed far from the car, so the slow-down can reach it only through the manager's car.
  Make("Collectable/SlowOthers", {60, 0, 60}).GetComponent<CollectableEffect>()->PreHitOnEnemies();
  EXPECT_NEAR(own.GetComponent<VehicleController>()->topSpeed, base * 0.5f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Managers, UnderEachManager, ::testing::Values("RaceManager", "FreeRideManager2", "FreeRideManager"));

}  // namespace
}  // namespace chicane::test
