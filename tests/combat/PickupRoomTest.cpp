// Pickups and departures across devices: a pickup acts once on each device, top-speed changes
// on one car overlap and end right, a shooter's projectiles end after the shooter has left,
// and a new master keeps to one pickup per spawn point.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "CombatGame.h"
#include "combat/CollectableSpawn.h"
#include "platform/VehicleController.h"
#include "race/RaceManager.h"

namespace chicane::test {
namespace {

class Pickups : public Combat {
 protected:
  void Prepare(CombatRoom& r) override {
    // One spawn of the collector's boost; two of the slow-down on the others, side by side.
    r.AddSpawnScene("OneBoost", {{0, 0, 0}}, {"Boost"});
    r.AddSpawnScene("TwoSlowOthers", {{-1, 0, 0}, {1, 0, 0}}, {"SlowOthers"});
    r.AddSpawnScene("TwoAmmo", {{-20, 0, 0}, {20, 0, 0}}, {"Ammo"});
  }
  // `owner`'s car, held by its race manager as this device's own.
  GameObject* OwnCar(Device& owner, Vector3 at) {
    GameObject* car = Car(owner, at, 0);
    if (RaceManager* race = RaceManager::Instance(owner)) race->car = car;
    return car;
  }
  static float TopSpeed(const GameObject* car) { return car->GetComponent<VehicleController>()->topSpeed; }
  [[nodiscard]] std::size_t PickupsOn(Device& d) const { return Live<CollectableEffect>(d); }
};

TEST_P(Pickups, TwoCarsTouchingAPickupInOneMomentEachCollectItOnceOnTheirOwnDevice) {
  ASSERT_NO_FATAL_FAILURE(Start(3, "OneBoost"));
  Device& master = *players[0];
  room->Steps(5);
  ASSERT_EQ(PickupsOn(master), 1u);
  std::set<std::int32_t> made;  // view ids of the pickups the master made
  // Both appear on the pickup in the same frame, from opposite sides.
  GameObject* a = RoomDevices::net(*players[1]).Instantiate("ArmedCar", {-1.5f, 0.5f, 0}, Quaternion::Identity());
  GameObject* b = RoomDevices::net(*players[2]).Instantiate("ArmedCar", {1.5f, 0.5f, 0}, Quaternion::Identity());
  ASSERT_TRUE(a && b);
  const float base = TopSpeed(a);
  const auto watch = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      room->Step();
      for (CollectableEffect* p : master.scene().FindObjectsOfType<CollectableEffect>()) made.insert(p->GetComponent<NetworkView>()->viewId);
    }
  };
  watch(100);
  for (Device* d : {players[1], players[2]}) EXPECT_EQ(LinesStarting(*d, "Pickup:").size(), 1u);
  EXPECT_TRUE(LinesStarting(master, "Pickup:").empty());
  EXPECT_NEAR(TopSpeed(a), base * 1.5f, 0.01f);
  EXPECT_NEAR(TopSpeed(b), base * 1.5f, 0.01f);
  for (Device* d : players) EXPECT_EQ(PickupsOn(*d), 0u);
  EXPECT_EQ(made.size(), 1u);
  // The next one comes once, five seconds after the word reached the master, and the two
  // cars still standing there take it alike.
  watch(250);
  EXPECT_EQ(made.size(), 2u);
  for (Device* d : {players[1], players[2]}) EXPECT_EQ(LinesStarting(*d, "Pickup:").size(), 2u);
  EXPECT_NEAR(TopSpeed(a), base * 1.5f, 0.01f);
  EXPECT_NEAR(TopSpeed(b), base * 1.5f, 0.01f);
  EXPECT_TRUE(ServerComplaints().empty()) << ServerComplaints().front();
}

TEST_P(Pickups, OverlappingSlowDownsOnTheOthersEndWithTheirBaseTopSpeed) {
  ASSERT_NO_FATAL_FAILURE(Start(3, "TwoSlowOthers"));
  GameObject* m = OwnCar(*players[0], {0, 0.5f, 40});
  GameObject* b = OwnCar(*players[2], {10, 0.5f, 40});
  const float base = TopSpeed(m);
  room->Steps(5);
  ASSERT_EQ(PickupsOn(*players[0]), 2u);
  // The collector's car spans both pickups: two slow-downs reach every other device together.
  GameObject* a = OwnCar(*players[1], {0, 0.5f, 0});
  room->Steps(30);
  EXPECT_EQ(LinesStarting(*players[1], "Pickup:").size(), 2u);
  EXPECT_NEAR(TopSpeed(m), base * 0.25f, 0.01f);
  EXPECT_NEAR(TopSpeed(b), base * 0.25f, 0.01f);
  EXPECT_NEAR(TopSpeed(a), base, 0.01f);
  // Out of the way of the pickups that come next.
  a->transform().SetPosition({0, 0.5f, -60});
  room->Steps(260);
  for (const GameObject* car : {m, a, b}) EXPECT_NEAR(TopSpeed(car), base, 0.01f) << car->name;
}

TEST_P(Pickups, AShootersProjectilesEndOnEveryDeviceAfterTheShooterHasLeft) {
  ASSERT_NO_FATAL_FAILURE(Start(3));
  Device& shooter = *players[1];
  Car(*players[0], {-30, 0.5f, 0}, 0);
  GameObject* car = Car(shooter, {0, 0.5f, 0}, 0);
  Car(*players[2], {30, 0.5f, 0}, 0);
  car->GetComponent<WeaponManager>()->weapons[0]->cooldown = 0.1f;
  shooter.input().SetAxis("Fire1", 1);
  room->Steps(20);
  shooter.input().SetAxis("Fire1", 0);
  const std::size_t fired = LinesStarting(shooter, "Shot:").size();
  ASSERT_GE(fired, 3u);
  room->Steps(10);
  ASSERT_EQ(Live<Bullet>(*players[0]), fired);
  RoomDevices::rooms(shooter).LeaveRoom();
  ASSERT_TRUE(room->StepUntil([&] { return RoomDevices::rooms(*players[0]).PlayerList().size() == 2; }));
  room->Steps(160);
  EXPECT_EQ(Live<Bullet>(*players[0]), 0u);
  EXPECT_EQ(Live<Bullet>(*players[2]), 0u);
  // The room let go of them: a player who joins now is given none.
  Device& late = room->Add("Late");
  RoomService& r = RoomDevices::rooms(late);
  ASSERT_TRUE(r.Connect("v1"));
  ASSERT_TRUE(room->StepUntil([&] { return r.IsConnected(); }));
  r.JoinLobby();
  ASSERT_TRUE(room->StepUntil([&] { return r.InLobby(); }));
  r.JoinRoom("R");
  ASSERT_TRUE(room->StepUntil([&] { return r.InRoom() && Live<WeaponManager>(late) == 3; }));
  room->Steps(5);
  EXPECT_EQ(Live<Bullet>(late), 0u);
  EXPECT_TRUE(ServerComplaints().empty()) << ServerComplaints().front();
}

TEST_P(Pickups, ANewMasterKeepsToOnePickupPerSpawnPoint) {
  ASSERT_NO_FATAL_FAILURE(Start(3, "TwoAmmo"));
  room->Steps(5);
  for (Device* d : players) ASSERT_EQ(PickupsOn(*d), 2u);
  RoomDevices::rooms(*players[0]).LeaveRoom();
  Device& next = *players[1];
  ASSERT_TRUE(room->StepUntil([&] { return RoomDevices::rooms(next).IsMasterClient(); }));
  std::size_t most = 0;
  for (int i = 0; i < 30; ++i) {
    room->Step();
    for (Device* d : {players[1], players[2]}) most = std::max(most, PickupsOn(*d));
  }
  EXPECT_EQ(most, 2u);
  // A pickup collected under the new master comes back once, from the new master.
  GameObject* collector = Car(*players[2], {20, 0.5f, 0}, 0);
  ASSERT_NE(collector, nullptr);
  ASSERT_TRUE(room->StepUntil([&] { return PickupsOn(next) == 1; }, 50));
  room->Steps(180);
  // Back at the spawn point, under the collector's car, and taken again.
  EXPECT_EQ(LinesStarting(*players[2], "Pickup:").size(), 2u);
  for (Device* d : {players[1], players[2]}) EXPECT_LE(PickupsOn(*d), 2u);
  EXPECT_TRUE(ServerComplaints().empty()) << ServerComplaints().front();
}

INSTANTIATE_TEST_SUITE_P(Networks, Pickups, ::testing::Values(kClean, kImpaired),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace chicane::test
