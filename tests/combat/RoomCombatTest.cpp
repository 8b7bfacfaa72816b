// Combat across devices in one room over the in-process transport, clean and impaired: every
// device sees a projectile end once, a pickup act once, and the room lets go of both.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CombatGame.h"

namespace chicane::test {
namespace {

TEST_P(Combat, AHitIsSeenOnceOnEveryDeviceWithOneExplosionEach) {
  ASSERT_NO_FATAL_FAILURE(Start(3));
  Device& master = *players[0];
  Device& shooter = *players[1];
  Device& target = *players[2];
  Car(master, {-30, 0.5f, 0}, 0);
  Car(shooter, {0, 0.5f, 0}, 0);
  GameObject* victim = Car(target, {0, 0.5f, 40}, 180);
  room->Steps(30);
  ExplosionWatch explosions(players);
  const float before = victim->GetComponent<Rigidbody>()->velocity().z;
  Press(shooter, "Fire1");
  for (int i = 0; i < 300 && !(NoneLive() && explosions.On(0) + explosions.On(1) + explosions.On(2) == 3); ++i) {
    room->Step();
    explosions.Look();
  }
  room->Steps(10);
  explosions.Look();
  for (std::size_t i = 0; i < players.size(); ++i) {
    SCOPED_TRACE("device " + std::to_string(i + 1));
    EXPECT_EQ(explosions.On(i), 1u);
    EXPECT_EQ(Live<Bullet>(*players[i]), 0u);
    EXPECT_EQ(LinesStarting(*players[i], "Hit:").size(), &*players[i] == &target ? 1u : 0u);
  }
  ASSERT_EQ(LinesStarting(target, "Hit:").size(), 1u);
  EXPECT_EQ(LinesStarting(target, "Hit:")[0], "Hit: P3 by Slow from P2");
  EXPECT_EQ(LinesStarting(shooter, "Shot:").size(), 1u);
  // Knocked back along its heading (−z) by 5000 N s: +4.2 m/s along z.
  EXPECT_GT(victim->GetComponent<Rigidbody>()->velocity().z - before, 2.0f);
  EXPECT_TRUE(ServerComplaints().empty()) << ServerComplaints().front();
}

TEST_P(Combat, FiringForMinutesKeepsTheRoomsObjectsBoundedAndNobodyIsDropped) {
  // A room that holds few live objects per player: without the owner's removal of every
  // ended projectile, the shooter would be dropped after its first dozens of shots.
  rooms::ServerLimits limits;
  limits.maxLiveObjectsPerPlayer = 40;
  ASSERT_NO_FATAL_FAILURE(Start(2, "Track", limits));
  Device& a = *players[0];
  Device& b = *players[1];
  // Back to back: the shots fly off into the open and end by their lifetime.
  GameObject* carA = Car(a, {0, 0.5f, 0}, 0);
  GameObject* carB = Car(b, {10, 0.5f, 0}, 180);
  std::vector<Weapon*> guns = {carA->GetComponent<WeaponManager>()->weapons[0],
                               carB->GetComponent<WeaponManager>()->weapons[0]};
  for (Weapon* gun : guns) gun->cooldown = 0.1f;
  a.input().SetAxis("Fire1", 1);
  b.input().SetAxis("Fire1", 1);
  std::size_t most = 0;
  // 120 s of play at ten shots a second: past the 999 view ids of each player's range.
  for (int frame = 0; frame < 6000; ++frame) {
    for (Weapon* gun : guns) gun->currentAmmo = 10;
    room->Step();
    for (Device* d : players) most = std::max(most, Live<Bullet>(*d));
  }
  EXPECT_TRUE(ServerComplaints().empty()) << ServerComplaints().front();
  EXPECT_EQ(room->hub.Server().ConnectionCount(), 2u);
  for (Device* d : players) EXPECT_GE(LinesStarting(*d, "Shot:").size(), 1150u);
  // Ten a second for three seconds, from each of two players, seen on each device.
  EXPECT_LE(most, 70u);
}

INSTANTIATE_TEST_SUITE_P(Networks, Combat, ::testing::Values(kClean, kImpaired),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace chicane::test
