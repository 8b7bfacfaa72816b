/*
 * Tests each listed player against the confirmed set, so confirmations of departed players are
 * ignored and one gap decides.
 */
#include "race/LoadConfirmations.h"

#include "platform/rooms/RoomService.h"

namespace chicane {

bool LoadConfirmations::Everyone(const RoomService* rooms, std::int32_t calls) const {
  if (!rooms || !rooms->InRoom()) return calls >= 1;
  for (const RoomPlayer& p : rooms->PlayerList()) {
    if (!confirmed_.contains(p.actorNumber)) return false;
  }
  return true;
}

}  // namespace chicane
