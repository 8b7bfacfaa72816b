#include "race/CarOwner.h"

#include "platform/GameObject.h"
#include "platform/NetworkObjects.h"
#include "platform/NetworkView.h"
#include "platform/Runtime.h"
#include "platform/rooms/RoomService.h"
#include "race/CarRaceControl.h"

namespace chicane {

namespace {
// A device without a room service is a room of one.
const RoomPlayer kAlonePlayer{0, {}, {}, true};
}  // namespace

const RoomPlayer* CarOwner::Of(const GameObject& car) {
  const CarRaceControl* tracker = car.GetComponent<CarRaceControl>();
  return Of(car.runtime(), car.GetComponentInParent<NetworkView>(), tracker && tracker->bot);
}

const RoomPlayer* CarOwner::Of(Runtime& runtime, const NetworkView* view, bool bot) {
  NetworkObjects* net = runtime.services().Find<NetworkObjects>();
  if (!net) return &kAlonePlayer;
  const RoomService& rooms = net->rooms();
  if (!rooms.InRoom()) return &rooms.LocalPlayer();
  if (!view) return nullptr;
  // A player's car is driven by its creator, not by the service's current owner: a departed
  // player's car passes to the master, but its driver is gone. A bot is driven for the master
  // client, and races on under the next one when the master leaves.
  const std::int32_t creator = view->creation().creator;
  return rooms.FindPlayer(bot || creator == 0 ? view->OwnerActor() : creator);
}

std::string CarOwner::LocalNickName(const GameObject& anyObject) {
  NetworkObjects* net = anyObject.runtime().services().Find<NetworkObjects>();
  return net ? net->rooms().NickName() : std::string();
}

}  // namespace chicane
