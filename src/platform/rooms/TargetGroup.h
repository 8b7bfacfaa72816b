#pragma once

#include <cstdint>

namespace chicane {

// Who receives a remote call. A group that includes the sender runs the call on the sender at
// once, without a round trip through the server.
enum class TargetGroup : std::uint8_t {
  All = 0,           // every player of the room, the sender included
  Others = 1,        // every player of the room but the sender
  MasterClient = 2,  // the master client alone, which may be the sender itself
};

inline constexpr TargetGroup kLastTargetGroup = TargetGroup::MasterClient;

}  // namespace chicane
