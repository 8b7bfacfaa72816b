#include "race/CarOwner.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/NetworkObjects.h"
#include "platform/NetworkView.h"
#include "platform/Runtime.h"
#include "platform/rooms/RoomService.h"
#include "race/CarRaceControl.h"

namespace chicane {

std::optional<RoomPlayer> CarOwner::Of(const GameObject& car) {
  NetworkObjects* net = car.runtime().services().Find<NetworkObjects>();
  if (!net || !net->rooms().InRoom()) {
    RoomPlayer local = net ? net->rooms().LocalPlayer() : RoomPlayer{};
    local.isLocal = true;
    return local;
  }
  const NetworkView* view = car.GetComponentInParent<NetworkView>();
  if (!view) return std::nullopt;
  // A player's car is driven by its creator, not by the service's current owner: a departed
  // player's car passes to the master, but its driver is gone. A bot is driven for the master
  // client, and races on under the next one when the master leaves.
  const CarRaceControl* tracker = car.GetComponent<CarRaceControl>();
  const bool bot = tracker && tracker->bot;
  const std::int32_t creator = view->creation().creator;
  const std::int32_t actor = bot || creator == 0 ? view->OwnerActor() : creator;
  const std::vector<RoomPlayer> players = net->rooms().PlayerList();
  const auto it = std::find_if(players.begin(), players.end(),
                               [actor](const RoomPlayer& p) { return p.actorNumber == actor; });
  if (it == players.end()) return std::nullopt;
  return *it;
}

std::string CarOwner::LocalNickName(const GameObject& anyObject) {
  NetworkObjects* net = anyObject.runtime().services().Find<NetworkObjects>();
  return net ? net->rooms().NickName() : std::string();
}

}  // namespace chicane
