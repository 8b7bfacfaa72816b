#pragma once

#include <cstdint>
#include <string>

#include "platform/rooms/PlayerProperties.h"

namespace chicane {

// One player as this client last heard of it.
struct RoomPlayer {
  // Unique within the room and never reused there; 0 for the local player outside a room.
  std::int32_t actorNumber = 0;
  std::string nickname;
  PlayerProperties properties;
  bool isLocal = false;

  friend bool operator==(const RoomPlayer&, const RoomPlayer&) = default;
};

}  // namespace chicane
