#pragma once
// The client of the room networking service over any ClientTransport. Single-threaded: every
// call and every notification happens on the caller's thread, and the transport is polled
// only from Service.

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/rooms/RoomService.h"
#include "rooms/ClientTransport.h"
#include "rooms/ClockSync.h"
#include "rooms/Protocol.h"
#include "rooms/StateSchedule.h"

namespace chicane::rooms {

class RoomClient final : public RoomService {
 public:
  explicit RoomClient(std::unique_ptr<ClientTransport> transport, std::string nickname = "Player");

  void AddListener(RoomListener* listener) override;
  void RemoveListener(RoomListener* listener) override;
  void Service(double now) override;

  bool Connect(std::string_view gameVersion) override;
  void Disconnect() override;
  [[nodiscard]] bool IsConnected() const override { return connection_ == Connection::Connected; }
  [[nodiscard]] bool InLobby() const override { return IsConnected() && inLobby_ && room_ == RoomStage::None; }
  [[nodiscard]] bool InRoom() const override { return room_ == RoomStage::In; }

  bool JoinLobby() override;
  [[nodiscard]] const std::vector<RoomInfo>& RoomList() const override { return roomList_; }

  bool CreateRoom(std::string_view name, const RoomOptions& options) override;
  bool JoinRoom(std::string_view name) override;
  bool LeaveRoom() override;
  [[nodiscard]] std::optional<RoomInfo> CurrentRoom() const override;
  bool SetRoomOpen(bool open) override;

  [[nodiscard]] const RoomPlayer& LocalPlayer() const override;
  [[nodiscard]] std::vector<RoomPlayer> PlayerList() const override;
  [[nodiscard]] const RoomPlayer* FindPlayer(std::int32_t actorNumber) const override;
  [[nodiscard]] std::vector<RoomPlayer> OtherPlayers() const override;
  [[nodiscard]] bool IsMasterClient() const override;
  [[nodiscard]] std::int32_t MasterClientActor() const override;

  bool SetPlayerProperties(std::int32_t actorNumber, const PlayerProperties& changed) override;
  [[nodiscard]] const std::string& NickName() const override { return LocalPlayer().nickname; }
  void SetNickName(std::string_view nickname) override;

  bool RemoteCall(std::int32_t viewId, std::string_view method, TargetGroup target,
                  const Values& args) override;
  std::int32_t Instantiate(std::string_view templateName, const Vector3& position,
                           const Quaternion& rotation, std::int32_t group, const Values& data) override;
  bool DestroyView(std::int32_t viewId) override;
  [[nodiscard]] std::int32_t OwnerOf(std::int32_t viewId) const override;
  [[nodiscard]] bool IsMine(std::int32_t viewId) const override;

  [[nodiscard]] double SendRate() const override { return sendRate_; }
  void SetSendRate(double statesPerSecond) override;
  [[nodiscard]] bool StateSendDue(double now) const override;
  bool SendStates(double now, std::vector<ViewState> states) override;

  [[nodiscard]] double ServerTime(double now) const override { return now + clock_.Offset(); }
  // Round trip of the best clock sample, seconds.
  [[nodiscard]] double RoundTrip() const { return clock_.RoundTrip(); }

  void LoadLevel(std::string_view scene) override;
  void SetHoldMessages(bool hold) override { hold_ = hold; }
  [[nodiscard]] bool HoldsMessages() const override { return hold_; }

 private:
  enum class Connection : std::uint8_t {
    Disconnected = 0,  // no connection
    Opening = 1,       // the transport is connecting
    Greeting = 2,      // Hello sent, Welcome awaited
    Connected = 3,     // welcomed by the server
  };
  enum class RoomStage : std::uint8_t {
    None = 0,     // not in a room and not asking for one
    Joining = 1,  // CreateRoom or JoinRoom sent
    In = 2,       // in a room
    Leaving = 3,  // LeaveRoom sent
  };
  struct ConnectionLost {
    std::string reason;
  };
  using Incoming = std::variant<Message, ConnectionLost>;

  struct StreamMark {
    std::int32_t sender;
    std::uint32_t sequence;
  };

  bool SendMessage(const Message& message);
  // Runs at once unless messages are held, in which case it waits its turn behind them.
  void DeliverLocal(Message message);
  void Dispatch(Incoming& incoming);
  void Apply(Message& message);
  void ApplyJoined(JoinedRoom& m);
  void ApplyRoomListChanged(RoomListChanged& m);
  void ApplyPlayerLeft(std::int32_t actor);
  void ApplyStates(const States& m);
  void ResetRoom();
  void ResetConnection();
  [[nodiscard]] RoomPlayer* Member(std::int32_t actor);

  template <typename F>
  void Notify(F&& f) {
    // A listener may add or remove listeners while it is told, so each notification goes to
    // those there were when it began. They are copied onto the stack while they are few, as
    // they are: every received state is a notification.
    std::array<RoomListener*, 8> few{};
    std::vector<RoomListener*> many;
    std::span<RoomListener* const> told;
    if (listeners_.size() <= few.size()) {
      std::copy(listeners_.begin(), listeners_.end(), few.begin());
      told = std::span(few.data(), listeners_.size());
    } else {
      many = listeners_;
      told = many;
    }
    for (RoomListener* l : told) f(*l);
  }

  std::unique_ptr<ClientTransport> transport_;
  std::vector<RoomListener*> listeners_;
  Connection connection_ = Connection::Disconnected;
  RoomStage room_ = RoomStage::None;
  bool inLobby_ = false;
  bool hold_ = false;
  double now_ = 0;
  std::string gameVersion_;

  RoomPlayer local_;  // the local player outside a room
  PlayerProperties unpublished_;  // set while a join was on its way
  RoomInfo roomInfo_;
  std::int32_t localActor_ = 0;
  std::map<std::int32_t, RoomPlayer> players_;
  std::vector<RoomInfo> roomList_;
  std::map<std::int32_t, std::int32_t> views_;  // view id to creator
  std::map<std::int32_t, StreamMark> streamMarks_;
  std::int32_t nextViewSerial_ = 1;

  std::deque<Incoming> incoming_;
  std::vector<TransportEvent> events_;
  std::vector<std::uint8_t> scratch_;
  ClockSync clock_;
  double nextPingAt_ = 0;
  int pingsSent_ = 0;
  double sendRate_ = 20;
  StateSchedule stateSchedule_;
  std::uint32_t stateSequence_ = 0;
};

}  // namespace chicane::rooms
