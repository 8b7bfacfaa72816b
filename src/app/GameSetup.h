#pragma once
// One player's Device of the game, wired the same way for the program and for tests that
// play whole games: every component type, and every service of the Device, installed here
// and nowhere else: the physics world, the room networking client behind the network bridge,
// the random source with the Device's seed, the progress store with its settings and local
// clock, the two ad networks (simulated in the process, or none), and the games service with
// the texture downloads of players' pictures from it (or neither, when the options give no
// connection to one).

#include <cstdint>
#include <memory>

#include "engine/ContentLibrary.h"
#include "engine/Device.h"
#include "platform/ComponentRegistry.h"
#include "platform/rooms/RoomService.h"
#include "rooms/ClientTransport.h"
#include "progress/LocalClock.h"
#include "progress/ProgressSettings.h"
#include "services/AdSimulationSettings.h"

namespace chicane::app {

// Every component type that content files may name.
void RegisterGameComponents(ComponentRegistry& registry);

struct PlayerDeviceOptions {
  const ContentLibrary* content = nullptr;
  const ComponentRegistry* registry = nullptr;
  std::unique_ptr<Preferences> prefs;  // an in-memory store when empty
  std::unique_ptr<RoomService> rooms;  // the room networking client of this player
  // The connection to a games service, and the service's name: "local" for the one over the
  // player's profile, else its HOST:PORT. None: no games service.
  std::unique_ptr<rooms::ClientTransport> games;
  std::string gamesAddress;
  std::uint64_t seed = 1;              // bots' looks, name suffixes: reproducible per seed
  ProgressSettings progress;           // the shipped settings unless a test changes them
  std::unique_ptr<LocalClock> clock;   // the system's local clock when empty
  services::AdSimulationSettings ads;  // the simulated ad networks; `enabled` false installs none
  AppInfo app;
};

[[nodiscard]] std::unique_ptr<Device> MakePlayerDevice(PlayerDeviceOptions options);

// A Device that loads scenes and templates for their geometry alone, with physics and without
// rooms: its components never run a frame. `setUp` names the caller in its messages.
[[nodiscard]] std::unique_ptr<Device> MakeGeometryDevice(const ContentLibrary& content, const ComponentRegistry& registry,
                                                         std::string setUp);

}  // namespace chicane::app
