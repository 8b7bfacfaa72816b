#pragma once
// Notifications of the room networking service. Every one is delivered on the thread that
// services the client, from inside RoomService::Service, except the local copies of the
// client's own calls, creations and destructions, which run at once (see RoomService).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Value.h"
#include "platform/rooms/PlayerProperties.h"
#include "platform/rooms/RoomInfo.h"
#include "platform/rooms/RoomPlayer.h"
#include "platform/rooms/ViewCreation.h"

namespace chicane {

class RoomListener {
 public:
  virtual ~RoomListener() = default;

  virtual void OnConnectedToMaster() {}
  virtual void OnJoinedLobby() {}
  virtual void OnRoomListUpdate(const std::vector<RoomInfo>& /*rooms*/) {}
  virtual void OnCreatedRoom() {}
  // report[0] is the RoomErrorCode as an int32, report[1] a text for people.
  virtual void OnCreateRoomFailed(const Values& /*report*/) {}
  // Follows OnCreatedRoom for the creator.
  virtual void OnJoinedRoom() {}
  virtual void OnJoinRoomFailed(const Values& /*report*/) {}
  virtual void OnPlayerEnteredRoom(const RoomPlayer& /*player*/) {}
  virtual void OnPlayerLeftRoom(const RoomPlayer& /*player*/) {}
  virtual void OnMasterClientSwitched(const RoomPlayer& /*newMaster*/) {}
  // `changed` holds the keys of this update only; a nickname change comes with none.
  virtual void OnPlayerPropertiesUpdate(const RoomPlayer& /*player*/,
                                        const PlayerProperties& /*changed*/) {}
  virtual void OnLeftRoom() {}
  virtual void OnDisconnected(std::string_view /*reason*/) {}

  // The game should load `scene` and call RoomService::SetHoldMessages(false) once its
  // objects exist; until then every incoming message waits.
  virtual void OnLevelLoadRequested(std::string_view /*scene*/) {}

  virtual void OnViewCreated(const ViewCreation& /*creation*/) {}
  virtual void OnViewDestroyed(std::int32_t /*viewId*/, std::int32_t /*sender*/) {}
  virtual void OnRemoteCall(std::int32_t /*viewId*/, std::string_view /*method*/,
                            std::int32_t /*sender*/, const Values& /*args*/) {}
  // Only ever a newer state than the last one delivered for the view.
  virtual void OnViewState(std::int32_t /*viewId*/, std::int32_t /*sender*/,
                           const Values& /*values*/) {}
};

}  // namespace chicane
