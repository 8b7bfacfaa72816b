#pragma once

#include <cstdint>
#include <string>

namespace chicane {

// A room as the lobby lists it, or the current room of a client.
struct RoomInfo {
  std::string name;
  bool open = true;     // false: nobody may join any more
  bool visible = true;  // false: never listed, joinable by name only
  std::int32_t playerCount = 0;
  std::int32_t maxPlayers = 0;

  friend bool operator==(const RoomInfo&, const RoomInfo&) = default;
};

}  // namespace chicane
