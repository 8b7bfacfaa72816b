/*
 * Binds the operation name "Join" to a request that passes RoomName unchanged to the room service,
 * if there is one.
 */
#include "network/RoomJoiner.h"

#include "platform/Runtime.h"
#include "platform/rooms/RoomService.h"

namespace chicane {

RoomJoiner::RoomJoiner() { Handle("Join", &RoomJoiner::Join); }

void RoomJoiner::Join() {
  if (RoomService* rooms = runtime().services().Find<RoomService>()) rooms->JoinRoom(RoomName);
}

}  // namespace chicane
