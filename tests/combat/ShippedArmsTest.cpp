// The shipped armed cars, projectiles and pickups: each loads and fires, and what four cars of
// one player may keep in flight stays inside what the room lets one player have alive.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "app/GameSetup.h"
#include "combat/Bullet.h"
#include "combat/CollectableSpawn.h"
#include "combat/CollectableEffect.h"
#include "combat/Weapon.h"
#include "combat/WeaponManager.h"
#include "rooms/LoopbackHub.h"
#include "rooms/RoomClient.h"
#include "rooms/ServerLimits.h"
#include "support/ShippedGame.h"

namespace chicane::test {
namespace {

class ShippedArms : public ::testing::TestWithParam<int> {
 protected:
  rooms::LoopbackHub hub;
  std::unique_ptr<Device> device;

  void SetUp() override {
    app::PlayerDeviceOptions options;
    options.content = &ShippedContent();
    options.registry = &GameRegistry();
    options.rooms = std::make_unique<rooms::RoomClient>(hub.NewTransport(), "Solo");
    device = app::MakePlayerDevice(std::move(options));
    device->LoadSceneNow("RaceN0");
  }
};

TEST_P(ShippedArms, AnArmedCarCarriesThreeWeaponsThatFireTheirOwnProjectiles) {
  GameObject* car = device->Instantiate("ArmedCar" + std::to_string(GetParam()), {0, 1, 0}, Quaternion::Identity());
  ASSERT_NE(car, nullptr);
  device->Frame(0.02f);
  auto* manager = car->GetComponent<WeaponManager>();
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(manager->weapons.size(), 3u);
  EXPECT_EQ(manager->weaponSelected->gameObject().name, "Gun");
  for (const Weapon* w : manager->weapons) {
    SCOPED_TRACE(w->gameObject().name);
    ASSERT_NE(w->bullet, nullptr);
    EXPECT_EQ(w->currentAmmo, 10);
    EXPECT_FALSE(w->sprite.empty());
    EXPECT_NE(ShippedContent().Template(w->BulletResource()), nullptr);
  }
  device->input().PressButton("Fire1");
  device->Frame(0.02f);
  device->input().ReleaseButton("Fire1");
  ASSERT_EQ(device->scene().FindObjectsOfType<Bullet>().size(), 1u);
  EXPECT_EQ(device->scene().FindObjectOfType<Bullet>()->gameObject().name, "Slow");
}

TEST_P(ShippedArms, FourCarsOfOnePlayerStayInsideTheRoomsBounds) {
  GameObject* car = device->Instantiate("ArmedCar" + std::to_string(GetParam()), {0, 1, 0}, Quaternion::Identity());
  ASSERT_NE(car, nullptr);
  device->Frame(0.02f);
  // Switching weapons, a car may have every weapon's projectiles in flight at once.
  int inFlight = 0;
  float fastest = 0;  // shots per second
  for (const Weapon* w : car->GetComponent<WeaponManager>()->weapons) {
    inFlight += static_cast<int>(std::ceil(w->bullet->lifetime / w->cooldown));
    fastest = std::max(fastest, 1 / w->cooldown);
  }
  // The master client: its car and three bots, each firing, and a pickup at each of a scene's
  // spawn points, of which none has more than six.
  const rooms::ServerLimits limits;
  constexpr int kCars = 4;
  constexpr int kSpawnPoints = 6;
  EXPECT_LE(kCars * (1 + inFlight) + kSpawnPoints, static_cast<int>(limits.maxLiveObjectsPerPlayer));
  EXPECT_LE(kCars * fastest, limits.creationsPerSecond / 2);
}

INSTANTIATE_TEST_SUITE_P(Cars, ShippedArms, ::testing::Range(0, 4));

TEST_F(ShippedArms, TheArenaAndTheLastRaceTrackPutOutAPickupAtEverySpawnPoint) {
  for (const auto& [scene, spawns] : {std::pair{"RaceN3", 3u}, std::pair{"RaceN4", 8u}}) {
    SCOPED_TRACE(scene);
    device->LoadSceneNow(scene);
    device->Frame(0.02f);
    EXPECT_EQ(device->scene().FindObjectsOfType<CollectableSpawn>().size(), spawns);
    EXPECT_EQ(device->scene().FindObjectsOfType<CollectableEffect>().size(), spawns);
  }
}


}  // namespace
}  // namespace chicane::test
