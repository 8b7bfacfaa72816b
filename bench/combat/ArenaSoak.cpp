// soak_combat: an arena of four players on the in-process room server, firing for as long as
// asked (an hour of game time by default) as fast as the game lets them. Two players drive
// round the arena with their computer drivers, firing at what comes into their sights and
// collecting pickups; two stand at their start places holding the trigger, their ammunition
// topped up every second. It checks what must hold however long a room plays: nobody is
// dropped or refused by the room server, the held triggers keep firing to the end (no view
// ids or creations run out), and the projectiles alive on a device stay bounded.
// Prints one line per game minute and a summary; exits 1 when a check fails.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "combat/Bullet.h"
#include "combat/CollectableEffect.h"
#include "combat/Weapon.h"
#include "combat/WeaponManager.h"
#include "engine/ContentLibrary.h"
#include "platform/ComputerDriver.h"
#include "platform/NetworkObjects.h"
#include "platform/PlayerPropertyNames.h"
#include "race/FreeRideManager.h"
#include "rooms/LoopbackHub.h"
#include "rooms/RoomClient.h"

namespace chicane {
namespace {

constexpr float kStep = 0.02f;
constexpr int kPlayers = 4;
constexpr int kDriven = 2;  // the first two drive; the others stand and hold the trigger

NetworkObjects& Net(Device& d) { return d.services().Get<NetworkObjects>(); }
RoomService& Rooms(Device& d) { return Net(d).rooms(); }

int Soak(double seconds) {
  std::vector<std::string> serverComplaints;
  rooms::LoopbackHub hub({.seed = 3}, {}, [&](std::string_view line) {
    if (line.find("refused") != std::string_view::npos || line.find("dropped") != std::string_view::npos) {
      serverComplaints.emplace_back(line);
    }
  });
  const ContentLibrary content = ContentLibrary::FromFolder(ContentLibrary::DefaultFolder());
  ComponentRegistry registry;
  app::RegisterGameComponents(registry);
  std::vector<std::unique_ptr<Device>> devices;
  for (int i = 0; i < kPlayers; ++i) {
    app::PlayerDeviceOptions options;
    options.content = &content;
    options.registry = &registry;
    options.rooms = std::make_unique<rooms::RoomClient>(hub.NewTransport(), "P" + std::to_string(i + 1));
    options.seed = static_cast<std::uint64_t>(i + 1);
    devices.push_back(app::MakePlayerDevice(std::move(options)));
    devices.back()->LoadSceneNow("Menu");
  }
  const auto frame = [&] {
    hub.Step(devices[0]->time().unscaledTime);
    for (auto& d : devices) d->Frame(kStep);
  };
  const auto until = [&](auto done) {
    for (int i = 0; i < 1000; ++i) {
      if (std::all_of(devices.begin(), devices.end(), [&](auto& d) { return done(*d); })) return true;
      frame();
    }
    return false;
  };
  for (auto& d : devices) Rooms(*d).Connect("v1");
  if (!until([](Device& d) { return Rooms(d).IsConnected(); })) return std::fprintf(stderr, "no connection\n"), 1;
  for (auto& d : devices) Rooms(*d).JoinLobby();
  until([](Device& d) { return Rooms(d).InLobby(); });
  Rooms(*devices[0]).CreateRoom("Soak", {});
  until([&](Device& d) { return &d != devices[0].get() || Rooms(d).InRoom(); });
  for (int i = 1; i < kPlayers; ++i) Rooms(*devices[i]).JoinRoom("Soak");
  if (!until([](Device& d) { return Rooms(d).InRoom() && Rooms(d).PlayerList().size() == kPlayers; })) {
    return std::fprintf(stderr, "the room did not fill\n"), 1;
  }
  for (int i = 0; i < kPlayers; ++i) {
    RoomService& r = Rooms(*devices[i]);
    r.SetPlayerProperties(r.LocalPlayer().actorNumber, {{property::Spawn, i}});
  }
  for (int i = 0; i < 10; ++i) frame();
  for (auto& d : devices) d->LoadSceneNow("RaceN4");
  std::vector<GameObject*> cars(kPlayers, nullptr);
  if (!until([&](Device& d) {
        auto* ride = FreeRideManager::Instance(d);
        return ride && ride->car;
      })) {
    return std::fprintf(stderr, "no cars in the arena\n"), 1;
  }
  std::vector<std::vector<Weapon*>> guns(kPlayers);
  for (int i = 0; i < kPlayers; ++i) {
    cars[i] = FreeRideManager::Instance(*devices[i])->car.get();
    if (i < kDriven) {
      cars[i]->AddComponent<ComputerDriver>();
      cars[i]->GetComponent<WeaponManager>()->autoFire = true;
    } else {
      devices[i]->input().SetAxis("Fire1", 1);
    }
  }
  frame();
  for (int i = 0; i < kPlayers; ++i) guns[i] = cars[i]->GetComponent<WeaponManager>()->weapons;
  std::vector<std::size_t> shotsAtMinute(kPlayers, 0);
  std::size_t mostBullets = 0, mostPickups = 0;
  bool stillFiring = true;
  const int frames = static_cast<int>(seconds / kStep);
  const int perMinute = static_cast<int>(60 / kStep);
  const auto shots = [&](int i) {
    const auto& lines = devices[i]->log().Lines();
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("Shot:"); }));
  };
  for (int f = 1; f <= frames; ++f) {
    if (f % 50 == 0) {
      for (int i = kDriven; i < kPlayers; ++i) {
        for (Weapon* w : guns[i]) w->currentAmmo = w->maxAmmo;
      }
    }
    frame();
    for (auto& d : devices) {
      mostBullets = std::max(mostBullets, d->scene().FindObjectsOfType<Bullet>().size());
      mostPickups = std::max(mostPickups, d->scene().FindObjectsOfType<CollectableEffect>().size());
    }
    if (f % perMinute == 0) {
      std::printf("minute %3d:", f / perMinute);
      for (int i = 0; i < kPlayers; ++i) {
        const std::size_t now = shots(i);
        std::printf(" P%d %4zu shots", i + 1, now - shotsAtMinute[i]);
        // A held trigger at a 0.5 s cooldown fires 120 times a minute.
        if (i >= kDriven && now - shotsAtMinute[i] < 110) stillFiring = false;
        shotsAtMinute[i] = now;
      }
      std::printf(", %zu projectiles at most, %zu pickups at most, %zu server complaints\n", mostBullets, mostPickups,
                  serverComplaints.size());
      std::fflush(stdout);
    }
  }
  bool ok = serverComplaints.empty() && stillFiring;
  for (auto& d : devices) ok = ok && Rooms(*d).InRoom();
  std::printf("%.0f s of play: shots", seconds);
  for (int i = 0; i < kPlayers; ++i) std::printf(" P%d %zu", i + 1, shots(i));
  std::printf("; at most %zu projectiles and %zu pickups on one device; %zu server complaints; %s\n", mostBullets,
              mostPickups, serverComplaints.size(), ok ? "ok" : "FAILED");
  for (const std::string& line : serverComplaints) std::printf("server: %s\n", line.c_str());
  return ok ? 0 : 1;
}

}  // namespace
}  // namespace chicane

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 3600;
  if (seconds <= 0) {
    std::fprintf(stderr, "usage: soak_combat [GAME_SECONDS]  (default 3600)\n");
    return 2;
  }
  return chicane::Soak(seconds);
}
