#pragma once

#include <cstdint>

namespace chicane {

// First element of the report that a failed room creation or join carries. The values fit a
// 16-bit integer, which is how game code reads them.
enum class RoomErrorCode : std::int32_t {
  InvalidRequest = 32760,  // a request that the current state or the limits do not allow
  TooManyRooms = 32762,    // the server holds as many rooms as it may
  RoomAbsent = 32758,      // no room of that name for this game version
  RoomClosed = 32764,      // the room exists but its open flag is false
  RoomFull = 32765,        // the room holds its maximum of players
  NameTaken = 32766,       // a room of that name exists already
};

}  // namespace chicane
