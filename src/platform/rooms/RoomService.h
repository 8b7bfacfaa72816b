#pragma once
// What the game sees of the room networking service, whichever transport carries it.
//
// Time: the caller passes its clock in seconds to Service and to the stream calls; the client
// never reads a clock of its own. Dispatch: everything received is delivered from inside
// Service, on the caller's thread, in the order in which the server sent it. Holding: while
// SetHoldMessages(true) is in force (LoadLevel turns it on) received messages wait, and are
// delivered, still in order, by the first Service after the hold ends.
//
// Operations that the current state does not allow return false (0 for Instantiate) and send
// nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/Value.h"
#include "platform/rooms/PlayerProperties.h"
#include "platform/rooms/RoomInfo.h"
#include "platform/rooms/RoomListener.h"
#include "platform/rooms/RoomOptions.h"
#include "platform/rooms/RoomPlayer.h"
#include "platform/rooms/TargetGroup.h"
#include "platform/rooms/ViewState.h"

namespace chicane {

class RoomService {
 public:
  virtual ~RoomService() = default;

  // Listeners are not owned and must outlive their registration.
  virtual void AddListener(RoomListener* listener) = 0;
  virtual void RemoveListener(RoomListener* listener) = 0;

  // Moves the connection on and delivers what arrived. `now` is the caller's clock, seconds.
  virtual void Service(double now) = 0;

  // Clients with different game versions never see each other's rooms.
  virtual bool Connect(std::string_view gameVersion) = 0;
  virtual void Disconnect() = 0;
  [[nodiscard]] virtual bool IsConnected() const = 0;
  [[nodiscard]] virtual bool InLobby() const = 0;
  [[nodiscard]] virtual bool InRoom() const = 0;

  virtual bool JoinLobby() = 0;
  [[nodiscard]] virtual const std::vector<RoomInfo>& RoomList() const = 0;

  virtual bool CreateRoom(std::string_view name, const RoomOptions& options) = 0;
  virtual bool JoinRoom(std::string_view name) = 0;
  virtual bool LeaveRoom() = 0;
  [[nodiscard]] virtual std::optional<RoomInfo> CurrentRoom() const = 0;
  // Master client only.
  virtual bool SetRoomOpen(bool open) = 0;

  // Marked isLocal, in a room and outside.
  [[nodiscard]] virtual const RoomPlayer& LocalPlayer() const = 0;
  // In actor-number order; outside a room the local player alone.
  [[nodiscard]] virtual std::vector<RoomPlayer> PlayerList() const = 0;
  // One player of PlayerList() without copying the list: nullptr when no player has that
  // number (outside a room only the local player's 0 is known). The pointer lasts until the
  // next Service or Disconnect, which may change or drop the player.
  [[nodiscard]] virtual const RoomPlayer* FindPlayer(std::int32_t actorNumber) const = 0;
  [[nodiscard]] virtual std::vector<RoomPlayer> OtherPlayers() const = 0;
  [[nodiscard]] virtual bool IsMasterClient() const = 0;
  [[nodiscard]] virtual std::int32_t MasterClientActor() const = 0;

  // One update carrying all of `changed`. Outside a room only the local player's table is
  // written, and it is published on the next join. In a room the change shows when the server
  // echoes it, with OnPlayerPropertiesUpdate; only the player itself or the master may write.
  virtual bool SetPlayerProperties(std::int32_t actorNumber, const PlayerProperties& changed) = 0;
  [[nodiscard]] virtual const std::string& NickName() const = 0;
  virtual void SetNickName(std::string_view nickname) = 0;

  // Runs locally at once when `target` includes this client.
  virtual bool RemoteCall(std::int32_t viewId, std::string_view method, TargetGroup target,
                          const Values& args) = 0;
  // Returns the new view id, or 0. The creator receives OnViewCreated at once.
  virtual std::int32_t Instantiate(std::string_view templateName, const Vector3& position,
                                   const Quaternion& rotation, std::int32_t group,
                                   const Values& data) = 0;
  // The owner only; the destroyer receives OnViewDestroyed at once.
  virtual bool DestroyView(std::int32_t viewId) = 0;
  // Owner of a view: its creator while present, else the master client; scene views
  // (ids below 1000) belong to the master client.
  [[nodiscard]] virtual std::int32_t OwnerOf(std::int32_t viewId) const = 0;
  [[nodiscard]] virtual bool IsMine(std::int32_t viewId) const = 0;

  // States per second that owners write; default 20.
  [[nodiscard]] virtual double SendRate() const = 0;
  virtual void SetSendRate(double statesPerSecond) = 0;
  // True when the owner's objects should write their streams at `now`.
  [[nodiscard]] virtual bool StateSendDue(double now) const = 0;
  // Sends one state per owned view (others are skipped) and schedules the next send. Takes
  // the states, so that their values go into the message without a copy.
  virtual bool SendStates(double now, std::vector<ViewState> states) = 0;

  // The clock shared by the room's clients, seconds; estimated from ping and pong.
  [[nodiscard]] virtual double ServerTime(double now) const = 0;

  // Holds incoming messages and asks the listeners to load `scene`.
  virtual void LoadLevel(std::string_view scene) = 0;
  virtual void SetHoldMessages(bool hold) = 0;
  [[nodiscard]] virtual bool HoldsMessages() const = 0;
};

}  // namespace chicane
