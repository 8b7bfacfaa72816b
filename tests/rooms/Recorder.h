#pragma once
// A listener that writes down every notification as a short line, so tests can compare
// whole sequences, and keeps the last payloads for closer looks.

#include <string>
#include <vector>

#include "platform/rooms/RoomListener.h"

namespace chicane::rooms::testing {

class Recorder final : public RoomListener {
 public:
  std::vector<std::string> lines;
  std::vector<RoomInfo> lastRoomList;
  Values lastFailure;
  std::vector<ViewCreation> creations;
  std::vector<Values> states;

  // Lines that start with `prefix`, in order.
  [[nodiscard]] std::vector<std::string> With(const std::string& prefix) const;
  void Clear() { lines.clear(); }

  void OnConnectedToMaster() override;
  void OnJoinedLobby() override;
  void OnRoomListUpdate(const std::vector<RoomInfo>& rooms) override;
  void OnCreatedRoom() override;
  void OnCreateRoomFailed(const Values& report) override;
  void OnJoinedRoom() override;
  void OnJoinRoomFailed(const Values& report) override;
  void OnPlayerEnteredRoom(const RoomPlayer& player) override;
  void OnPlayerLeftRoom(const RoomPlayer& player) override;
  void OnMasterClientSwitched(const RoomPlayer& newMaster) override;
  void OnPlayerPropertiesUpdate(const RoomPlayer& player, const PlayerProperties& changed) override;
  void OnLeftRoom() override;
  void OnDisconnected(std::string_view reason) override;
  void OnLevelLoadRequested(std::string_view scene) override;
  void OnViewCreated(const ViewCreation& creation) override;
  void OnViewDestroyed(std::int32_t viewId, std::int32_t sender) override;
  void OnRemoteCall(std::int32_t viewId, std::string_view method, std::int32_t sender, const Values& args) override;
  void OnViewState(std::int32_t viewId, std::int32_t sender, const Values& values) override;
};

// "[1, 2.5f, "a"]" and the like, for call arguments in lines.
[[nodiscard]] std::string Show(const Values& values);

}  // namespace chicane::rooms::testing
