#pragma once
// One player's Device of the game, wired the same way for the program and for tests that
// play whole games: every component type, the physics world, the room networking client
// behind the network bridge, and the Device's seeded random source.

#include <cstdint>
#include <memory>

#include "engine/ComponentRegistry.h"
#include "engine/ContentLibrary.h"
#include "engine/Device.h"
#include "platform/rooms/RoomService.h"

namespace chicane::app {

// Every component type that content files may name.
void RegisterGameComponents(ComponentRegistry& registry);

struct PlayerDeviceOptions {
  const ContentLibrary* content = nullptr;
  const ComponentRegistry* registry = nullptr;
  std::unique_ptr<Preferences> prefs;  // an in-memory store when empty
  std::unique_ptr<RoomService> rooms;  // the room networking client of this player
  std::uint64_t seed = 1;              // bots' looks, name suffixes: reproducible per seed
  AppInfo app;
};

[[nodiscard]] std::unique_ptr<Device> MakePlayerDevice(PlayerDeviceOptions options);

}  // namespace chicane::app
