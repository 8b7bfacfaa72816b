#pragma once
// Which players have confirmed loading the race scene, for the master's countdown. Counted
// by player rather than by call, and against the players still in the room: a player who
// leaves during loading neither holds the start back nor makes the count pass the list.

#include <cstdint>
#include <set>

namespace chicane {

class RoomService;

class LoadConfirmations {
 public:
  // The "ConfirmLoad" of the player with actor number `actor` arrived.
  void Confirm(std::int32_t actor) { confirmed_.insert(actor); }
  // Every player in the room has confirmed; outside a room, this device has (`calls` >= 1).
  [[nodiscard]] bool Everyone(const RoomService* rooms, std::int32_t calls) const;

 private:
  std::set<std::int32_t> confirmed_;
};

}  // namespace chicane
