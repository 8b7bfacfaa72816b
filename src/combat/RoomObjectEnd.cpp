#include "combat/RoomObjectEnd.h"

#include "platform/GameObject.h"
#include "platform/NetworkObjects.h"
#include "platform/NetworkView.h"
#include "platform/Runtime.h"
#include "platform/rooms/RoomService.h"

namespace chicane {

void EndRoomObject(GameObject& object) {
  if (object.IsDestroyed()) return;
  NetworkObjects* net = object.runtime().services().Find<NetworkObjects>();
  const NetworkView* view = object.GetComponent<NetworkView>();
  const bool inRoom = net && net->rooms().InRoom();
  // A refused room destroy (the record is gone already) still ends the copy here.
  if (inRoom && view && view->creation().creator != 0 && view->IsMine() && net->Destroy(object)) return;
  object.scene().Destroy(object);
}

}  // namespace chicane
