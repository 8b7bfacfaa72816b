#pragma once
// The player who drives a car: the creator of its networked object while that player is in
// the room; for a bot, the master client, whichever player that is now. Outside a room the
// device is the whole room and every car is its own. A player's car whose creator has left
// has no owner.

#include <optional>
#include <string>

#include "platform/rooms/RoomPlayer.h"

namespace chicane {

class GameObject;

class CarOwner {
 public:
  [[nodiscard]] static std::optional<RoomPlayer> Of(const GameObject& car);
  // The nickname this device sends as the sender of its calls; empty without a room service.
  [[nodiscard]] static std::string LocalNickName(const GameObject& anyObject);
};

}  // namespace chicane
