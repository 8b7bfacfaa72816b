// What projectiles in flight cost a frame: one device, and a room of four, each holding
// every projectile (its own and the copies of the others'), over the in-process room server.
// A frame is one 20 ms physics step of every device; its budget is that step. The projectiles
// are the shipped "Bullet/Slow", flying over open ground with their lifetime lifted so that
// their number holds.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "combat/Bullet.h"
#include "engine/ContentLibrary.h"
#include "platform/NetworkObjects.h"
#include "rooms/LoopbackHub.h"
#include "rooms/RoomClient.h"

namespace chicane {
namespace {

constexpr float kStep = 0.02f;

class Room {
 public:
  explicit Room(int devices) : hub_({}, Limits()) {
    content_ = ContentLibrary::FromFolder(ContentLibrary::DefaultFolder());
    content_.AddScene("Open", {"Open.json", nlohmann::json::parse(R"({"objects": [{"name": "Ground",
        "position": [0, -0.5, 0], "components": [{"type": "Collider", "fields": {"size": [4000, 1, 4000]}}]}]})")});
    app::RegisterGameComponents(registry_);
    for (int i = 0; i < devices; ++i) {
      app::PlayerDeviceOptions options;
      options.content = &content_;
      options.registry = &registry_;
      options.rooms = std::make_unique<rooms::RoomClient>(hub_.NewTransport(), "P" + std::to_string(i + 1));
      options.seed = static_cast<std::uint64_t>(i + 1);
      devices_.push_back(app::MakePlayerDevice(std::move(options)));
      devices_.back()->LoadSceneNow("Open");
    }
    for (auto& d : devices_) Rooms(*d).Connect("v1");
    Until([&](Device& d) { return Rooms(d).IsConnected(); });
    for (auto& d : devices_) Rooms(*d).JoinLobby();
    Until([&](Device& d) { return Rooms(d).InLobby(); });
    Rooms(*devices_[0]).CreateRoom("Bench", {});
    Until([&](Device& d) { return &d != devices_[0].get() || Rooms(d).InRoom(); });
    for (std::size_t i = 1; i < devices_.size(); ++i) Rooms(*devices_[i]).JoinRoom("Bench");
    Until([&](Device& d) { return Rooms(d).InRoom() && Rooms(d).PlayerList().size() == devices_.size(); });
  }

  // `each` projectiles from every device, from the points of a grid 5 m apart, all heading
  // the same way, as shots spread over an arena.
  void Fire(int each) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(each * devices_.size()))));
    int n = 0;
    for (int k = 0; k < each; ++k) {
      for (std::size_t i = 0; i < devices_.size(); ++i, ++n) {
        const Vector3 at{5.0f * static_cast<float>(n % side), 1.5f, 5.0f * static_cast<float>(n / side)};
        GameObject* shot = Net(*devices_[i]).Instantiate("Bullet/Slow", at, Quaternion::Identity());
        if (!shot) throw std::runtime_error("the room refused a projectile");
      }
      Frame();
      Lift();
    }
    for (int settle = 0; settle < 10; ++settle) {
      Frame();
      Lift();
    }
  }

  // Every copy that has arrived lives on, slowly, so that none leaves the open ground.
  void Lift() {
    for (auto& d : devices_) {
      for (Bullet* b : d->scene().FindObjectsOfType<Bullet>()) {
        b->lifetime = 1e6f;
        b->projectileSpeed = 10;
      }
    }
  }

  void Frame() {
    hub_.Step(devices_[0]->time().unscaledTime);
    for (auto& d : devices_) d->Frame(kStep);
  }

  [[nodiscard]] std::size_t InFlight() const { return devices_[0]->scene().FindObjectsOfType<Bullet>().size(); }

 private:
  static rooms::ServerLimits Limits() {
    // The bench measures frames, not the room's bounds on one player.
    rooms::ServerLimits limits;
    limits.maxLiveObjectsPerPlayer = 100000;
    limits.creationsPerSecond = 1e6;
    limits.creationBurst = 1e6;
    limits.maxCachedCreationsPerRoom = 100000;
    limits.messagesPerSecond = 1e6;
    limits.messageBurst = 1e6;
    return limits;
  }
  static NetworkObjects& Net(Device& d) { return d.services().Get<NetworkObjects>(); }
  static RoomService& Rooms(Device& d) { return Net(d).rooms(); }
  template <typename F>
  void Until(F done) {
    for (int i = 0; i < 500; ++i) {
      bool all = true;
      for (auto& d : devices_) all = all && done(*d);
      if (all) return;
      Frame();
    }
    throw std::runtime_error("the room did not come together");
  }

  ComponentRegistry registry_;
  ContentLibrary content_;
  rooms::LoopbackHub hub_;
  std::vector<std::unique_ptr<Device>> devices_;
};

// range(0): devices in the room; range(1): projectiles each device fires, at most the 999
// view ids of one player's range.
void BM_FrameWithProjectilesInFlight(benchmark::State& state) {
  Room room(static_cast<int>(state.range(0)));
  room.Fire(static_cast<int>(state.range(1)));
  for (auto _ : state) room.Frame();
  state.counters["in_flight_per_device"] = static_cast<double>(room.InFlight());
  state.counters["devices"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_FrameWithProjectilesInFlight)
    ->ArgsProduct({{1}, {0, 10, 30, 100, 300, 900}})
    ->ArgsProduct({{4}, {0, 3, 10, 25, 75, 225}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace chicane
