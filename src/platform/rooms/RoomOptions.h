#pragma once

#include <cstdint>

namespace chicane {

// How a new room starts out.
struct RoomOptions {
  std::int32_t maxPlayers = 4;  // 1 to 16
  bool open = true;
  bool visible = true;
};

}  // namespace chicane
