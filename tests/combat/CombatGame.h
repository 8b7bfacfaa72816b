#pragma once
// A room of devices with armed cars, over a clean or an impaired network, for the combat
// tests that play across devices.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "CombatRoom.h"

namespace chicane::test {

struct Network {
  const char* name;
  rooms::LoopbackOptions options;
};

inline void PrintTo(const Network& n, std::ostream* os) { *os << n.name; }

inline const Network kClean{"Clean", {}};
// Reliable messages 20 ms late; states late by up to 150 ms, reordered, a fifth lost and a
// fifth of the rest twice.
inline const Network kImpaired{"Impaired", {.seed = 5, .minDelay = 0.02, .maxDelay = 0.15, .lossRate = 0.2, .duplicateRate = 0.2}};

class Combat : public ::testing::TestWithParam<Network> {
 protected:
  std::unique_ptr<CombatRoom> room;
  std::vector<Device*> players;

  void Start(int count, const std::string& scene = "Track", rooms::ServerLimits limits = {}) {
    room = std::make_unique<CombatRoom>(GetParam().options, limits);
    Prepare(*room);
    for (int i = 0; i < count; ++i) players.push_back(&room->Add("P" + std::to_string(i + 1)));
    ASSERT_NO_FATAL_FAILURE(room->JoinRoom());
    for (Device* d : players) d->LoadSceneNow(scene);
  }
  virtual void Prepare(CombatRoom& /*r*/) {}

  // `owner`'s armed car, and its copy on every other device.
  GameObject* Car(Device& owner, Vector3 at, float yaw) {
    GameObject* car = RoomDevices::net(owner).Instantiate("ArmedCar", at, Quaternion::Euler(0, yaw, 0));
    EXPECT_NE(car, nullptr);
    const std::int32_t id = car->GetComponent<NetworkView>()->viewId;
    EXPECT_TRUE(room->StepUntil([&] {
      for (Device* d : players) {
        if (RoomDevices::rooms(*d).InRoom() && !RoomDevices::Copy(*d, id)) return false;
      }
      return true;
    }));
    return car;
  }
  void Press(Device& d, const std::string& button) {
    d.input().PressButton(button);
    room->Step();
    d.input().ReleaseButton(button);
  }
  [[nodiscard]] bool NoneLive() const {
    for (Device* d : players) {
      if (Live<Bullet>(*d) != 0) return false;
    }
    return true;
  }
  [[nodiscard]] std::vector<std::string> ServerComplaints() const {
    std::vector<std::string> out;
    for (const std::string& line : room->serverLines) {
      if (line.find("refused") != std::string::npos || line.find("dropped") != std::string::npos) out.push_back(line);
    }
    return out;
  }
};

// Counts the explosions each device shows, by watching its objects frame by frame.
class ExplosionWatch {
 public:
  explicit ExplosionWatch(const std::vector<Device*>& devices) : seen_(devices.size()), devices_(devices) {}
  void Look() {
    for (std::size_t i = 0; i < devices_.size(); ++i) {
      for (const auto& o : devices_[i]->scene().objects()) {
        if (o->name == "Explosion") seen_[i].insert(o.get());
      }
    }
  }
  [[nodiscard]] std::size_t On(std::size_t device) const { return seen_[device].size(); }

 private:
  std::vector<std::set<const GameObject*>> seen_;
  std::vector<Device*> devices_;
};

}  // namespace chicane::test
