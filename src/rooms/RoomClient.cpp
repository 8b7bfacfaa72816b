/*
 * Turns transport events into room state and listener notifications, and the caller's requests
 * into messages for the server. Service drives the incoming side: it polls the transport, decodes
 * what came, queues it in incoming_ and works through the queue in order, stopping while hold_ is
 * set. Requests check connection_ and room_ first and then go out through SendMessage; joining,
 * creating and leaving complete only when the server's answer has come through the queue. The
 * client's own calls, creations and destructions are also applied here by the code that handles
 * the server's messages, so listeners learn of both in the same way.
 */
#include "rooms/RoomClient.h"

#include <algorithm>

#include "platform/rooms/RoomErrorCode.h"
#include "rooms/Codec.h"
#include "rooms/ViewIds.h"

namespace chicane::rooms {

namespace {

// A few quick pings after connecting give a clock estimate early; then one a second keeps it.
constexpr int kQuickPings = 4;
constexpr double kQuickPingInterval = 0.1;
constexpr double kPingInterval = 1.0;

// Tells whether one property change may be sent: a bounded number of entries, each with a
// non-empty key of bounded length and a value of a permitted type. An empty change passes. The
// total a player may hold is not looked at here; the server checks that when it merges.
[[nodiscard]] bool FitsUpdate(const PlayerProperties& props) {
  return props.size() <= kMaxPropertiesPerUpdate &&
         std::all_of(props.begin(), props.end(), [](const auto& kv) {
           return !kv.first.empty() && kv.first.size() <= kMaxKeyBytes && IsPropertyValue(kv.second);
         });
}

}  // namespace

RoomClient::RoomClient(std::unique_ptr<ClientTransport> transport, std::string nickname)
    : transport_(std::move(transport)) {
  local_.nickname = std::move(nickname);
  local_.isLocal = true;
}

// Adding a listener twice has no effect, so it is told of each event once. The pointer is kept
// without ownership and dereferenced on every notification, so a listener must be removed before
// it is destroyed. A notification in progress runs over a copy of the list and can still reach one
// removed meanwhile.
void RoomClient::AddListener(RoomListener* listener) {
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

void RoomClient::RemoveListener(RoomListener* listener) { std::erase(listeners_, listener); }

void RoomClient::Service(double now) {
  // Kept because Connect and ApplyJoined need the time but are not given it.
  now_ = now;
  if (connection_ != Connection::Disconnected) {
    events_.clear();
    transport_->Poll(now, events_);
    for (TransportEvent& event : events_) {
      if (event.kind == TransportEvent::Kind::Connected) {
        // Set before the send, since SendMessage refuses everything while the connection is still
        // Opening.
        connection_ = Connection::Greeting;
        SendMessage(Hello{kProtocolVersion, gameVersion_, local_.nickname});
      } else if (event.kind == TransportEvent::Kind::Disconnected) {
        // The loss takes its place in the queue, so messages that arrived before it still reach
        // the listeners first, even across a hold. Until Dispatch gets to it, connection_ keeps
        // its value.
        incoming_.emplace_back(ConnectionLost{event.reason});
        break;
      } else {
        Message message;
        const DecodeError error = Decode(event.bytes, kMaxServerMessageBytes, message);
        if (error != DecodeError::None) {
          // One undecodable message ends the connection: the rest of this batch is skipped and the
          // loss is queued like any other.
          transport_->Close();
          incoming_.emplace_back(ConnectionLost{std::string("server sent a ") + std::string(rooms::Describe(error))});
          break;
        }
        // A pong skips the queue because its sample is measured against the arrival time. Left
        // waiting through a level load, it would make the round trip look as long as the load.
        if (const auto* pong = std::get_if<Pong>(&message)) {
          clock_.AddSample(pong->clientTime, pong->serverTime, now);
        } else {
          incoming_.emplace_back(std::move(message));
        }
      }
    }
  }
  if (IsConnected() && (pingsSent_ == 0 || now >= nextPingAt_)) {
    SendMessage(Ping{now});
    ++pingsSent_;
    // The count already includes the ping just sent. A first ping at 5.0 is followed by pings due
    // at 5.1, 5.2 and 5.3, and from the fourth on the next is due a second later, at 6.3.
    nextPingAt_ = now + (pingsSent_ < kQuickPings ? kQuickPingInterval : kPingInterval);
  }
  // A listener may start holding in the middle, for a level load; the rest waits then.
  while (!hold_ && !incoming_.empty()) {
    // Moved out and popped before it is handled, because handling can change the queue: a lost
    // connection clears it, and ApplyJoined may put an entry at its front.
    Incoming next = std::move(incoming_.front());
    incoming_.pop_front();
    Dispatch(next);
  }
}

void RoomClient::Dispatch(Incoming& incoming) {
  if (auto* lost = std::get_if<ConnectionLost>(&incoming)) {
    const std::string reason = lost->reason;
    const bool wasConnected = connection_ != Connection::Disconnected;
    // The reset comes before the notification, so a listener that calls Connect from
    // OnDisconnected finds the client disconnected and its new attempt is not wiped afterwards.
    ResetConnection();
    if (wasConnected) Notify([&](RoomListener& l) { l.OnDisconnected(reason); });
    return;
  }
  Apply(std::get<Message>(incoming));
}

// Applies one message, from the server or made on this device, and tells the listeners. Where a
// message changes the client's state, the change comes first, so a listener that asks the client
// sees the new state. Parts of the message may be moved out, so callers must not use it
// afterwards.
void RoomClient::Apply(Message& message) {
  if (std::holds_alternative<Welcome>(message)) {
    connection_ = Connection::Connected;
    Notify([](RoomListener& l) { l.OnConnectedToMaster(); });
  } else if (std::holds_alternative<LobbyJoined>(message)) {
    inLobby_ = true;
    Notify([](RoomListener& l) { l.OnJoinedLobby(); });
  } else if (auto* list = std::get_if<rooms::RoomList>(&message)) {
    roomList_ = std::move(list->rooms);
    Notify([&](RoomListener& l) { l.OnRoomListUpdate(roomList_); });
  } else if (auto* changes = std::get_if<RoomListChanged>(&message)) {
    ApplyRoomListChanged(*changes);
  } else if (auto* joined = std::get_if<JoinedRoom>(&message)) {
    ApplyJoined(*joined);
  } else if (auto* failed = std::get_if<OperationFailed>(&message)) {
    // Leaving the Joining stage lets the caller ask again. The changes in unpublished_ can be
    // dropped because SetPlayerProperties merged them into local_.properties as well, which the
    // next request carries.
    room_ = RoomStage::None;
    unpublished_.clear();
    const Values report{failed->code, failed->reason};
    if (failed->operation == Operation::CreateRoom)
      Notify([&](RoomListener& l) { l.OnCreateRoomFailed(report); });
    else
      Notify([&](RoomListener& l) { l.OnJoinRoomFailed(report); });
  } else if (std::holds_alternative<LeftRoom>(message)) {
    ResetRoom();
    Notify([](RoomListener& l) { l.OnLeftRoom(); });
  } else if (auto* entered = std::get_if<PlayerEntered>(&message)) {
    PlayerEntry& e = entered->player;
    RoomPlayer& p = players_[e.actor];
    p = RoomPlayer{e.actor, std::move(e.nickname), std::move(e.properties), false};
    // Counted from the table instead of incremented, so an actor announced twice is not counted
    // twice.
    roomInfo_.playerCount = static_cast<std::int32_t>(players_.size());
    // Listeners get a copy because one of them may disconnect while being told, which clears
    // players_ and would leave a reference into it dangling.
    const RoomPlayer copy = p;
    Notify([&](RoomListener& l) { l.OnPlayerEnteredRoom(copy); });
  } else if (auto* left = std::get_if<PlayerLeft>(&message)) {
    ApplyPlayerLeft(left->actor);
  } else if (auto* props = std::get_if<SetProperties>(&message)) {
    // A change for an actor no longer in the table is ignored. Listeners receive the player after
    // the merge together with only the properties that changed.
    if (RoomPlayer* p = Member(props->actor)) {
      MergeProperties(p->properties, props->properties);
      const RoomPlayer copy = *p;
      Notify([&](RoomListener& l) { l.OnPlayerPropertiesUpdate(copy, props->properties); });
    }
  } else if (auto* nick = std::get_if<SetNickname>(&message)) {
    if (RoomPlayer* p = Member(nick->sender)) {
      p->nickname = nick->nickname;
      const RoomPlayer copy = *p;
      // A new nickname is reported as a property update with no changed properties.
      Notify([&](RoomListener& l) { l.OnPlayerPropertiesUpdate(copy, {}); });
    }
  } else if (auto* open = std::get_if<rooms::SetRoomOpen>(&message)) {
    // No listener is told of this; the new value shows through CurrentRoom.
    roomInfo_.open = open->open;
  } else if (auto* call = std::get_if<rooms::RemoteCall>(&message)) {
    Notify([&](RoomListener& l) { l.OnRemoteCall(call->viewId, call->method, call->sender, call->args); });
  } else if (auto* inst = std::get_if<rooms::Instantiate>(&message)) {
    views_[inst->viewId] = inst->sender;
    const ViewCreation creation{inst->viewId, inst->templateName, inst->position, inst->rotation,
                                inst->group, inst->data, inst->sender};
    Notify([&](RoomListener& l) { l.OnViewCreated(creation); });
  } else if (auto* destroy = std::get_if<Destroy>(&message)) {
    views_.erase(destroy->viewId);
    // View ids are used again once the serial wraps, so the mark must go with the object.
    // Otherwise a new object under the same id could have its first states taken for old ones.
    streamMarks_.erase(destroy->viewId);
    Notify([&](RoomListener& l) { l.OnViewDestroyed(destroy->viewId, destroy->sender); });
  } else if (auto* states = std::get_if<States>(&message)) {
    ApplyStates(*states);
  }
}

// Rebuilds the room from the server's snapshot, then tells the listeners, then publishes what was
// set while the request was on its way.
void RoomClient::ApplyJoined(JoinedRoom& m) {
  room_ = RoomStage::In;
  roomInfo_ = m.room;
  localActor_ = m.localActor;
  players_.clear();
  for (PlayerEntry& e : m.players) {
    players_[e.actor] = RoomPlayer{e.actor, std::move(e.nickname), std::move(e.properties),
                                   e.actor == localActor_};
  }
  if (!players_.contains(localActor_)) {
    // A server that leaves the joiner out of its own room is not one to talk to.
    transport_->Close();
    // Put at the front so that the loss is handled before messages already queued for this room.
    incoming_.emplace_front(ConnectionLost{"server sent a room without the local player"});
    return;
  }
  // The name held here wins over the snapshot, which may predate a SetNickName made during the
  // join. The server relays nicknames to the other members only, so no echo would correct it.
  players_[localActor_].nickname = local_.nickname;
  nextViewSerial_ = 1;
  stateSchedule_.Start(now_);
  if (m.created) Notify([](RoomListener& l) { l.OnCreatedRoom(); });
  Notify([](RoomListener& l) { l.OnJoinedRoom(); });
  // The request carried the properties as they were when it was sent, so later changes are
  // published now. InRoom is asked again because a listener told just above may have left or
  // disconnected.
  if (!unpublished_.empty() && InRoom()) {
    SendMessage(rooms::SetProperties{0, localActor_, std::exchange(unpublished_, {})});
  }
}

// Edits the sorted list by binary search. With rooms a and c listed, a change for b finds c, sees
// another name and inserts b before it; a change for c overwrites the entry. Removing an unlisted
// name does nothing.
void RoomClient::ApplyRoomListChanged(RoomListChanged& m) {
  // The server lists rooms in name order; the list kept here stays in that order.
  const auto byName = [](const RoomInfo& room, const std::string& name) { return room.name < name; };
  for (const std::string& name : m.removed) {
    auto it = std::lower_bound(roomList_.begin(), roomList_.end(), name, byName);
    if (it != roomList_.end() && it->name == name) roomList_.erase(it);
  }
  for (RoomInfo& room : m.changed) {
    auto it = std::lower_bound(roomList_.begin(), roomList_.end(), room.name, byName);
    if (it != roomList_.end() && it->name == room.name) *it = std::move(room);
    else roomList_.insert(it, std::move(room));
  }
  Notify([&](RoomListener& l) { l.OnRoomListUpdate(roomList_); });
}

void RoomClient::ApplyPlayerLeft(std::int32_t actor) {
  auto it = players_.find(actor);
  if (it == players_.end()) return;
  // Asked before the erase, since the master is the first entry of players_. With actors 2, 3 and
  // 5 present, the departure of 2 makes 3 master, while that of 5 changes nothing.
  const bool wasMaster = actor == MasterClientActor();
  const RoomPlayer gone = it->second;
  players_.erase(it);
  roomInfo_.playerCount = static_cast<std::int32_t>(players_.size());
  Notify([&](RoomListener& l) { l.OnPlayerLeftRoom(gone); });
  if (wasMaster && !players_.empty()) {
    const RoomPlayer master = players_.begin()->second;
    Notify([&](RoomListener& l) { l.OnMasterClientSwitched(master); });
  }
}

// Drops states that arrive late or twice, judged per view by sender and sequence. If the mark
// holds sender 2 and sequence 7, then 6 or 7 from sender 2 is skipped and 8 is taken, while a
// message from sender 1 is taken whatever its number.
void RoomClient::ApplyStates(const States& m) {
  for (const ViewState& state : m.states) {
    auto [it, fresh] = streamMarks_.try_emplace(state.viewId, StreamMark{m.sender, m.sequence});
    if (!fresh) {
      // A new writer (the master taking over a view) starts its own sequence.
      if (it->second.sender == m.sender && m.sequence <= it->second.sequence) continue;
      it->second = StreamMark{m.sender, m.sequence};
    }
    Notify([&](RoomListener& l) { l.OnViewState(state.viewId, m.sender, state.values); });
  }
}

// A true result means only that opening has begun. Success is reported by OnConnectedToMaster,
// once the server has answered the Hello.
bool RoomClient::Connect(std::string_view gameVersion) {
  if (connection_ != Connection::Disconnected || gameVersion.size() > kMaxNameBytes) return false;
  gameVersion_ = std::string(gameVersion);
  connection_ = Connection::Opening;
  transport_->Open(now_);
  return true;
}

// Messages still queued or held are discarded, and OnDisconnected is not raised, as the caller
// knows already.
void RoomClient::Disconnect() {
  if (connection_ == Connection::Disconnected) return;
  transport_->Close();
  ResetConnection();
}

// Returns to the state before Connect for the room, the lobby, the queue and the clock. The
// listeners and hold_ stay, so a level load under way goes on holding messages of a later
// connection.
void RoomClient::ResetConnection() {
  ResetRoom();
  connection_ = Connection::Disconnected;
  inLobby_ = false;
  roomList_.clear();
  incoming_.clear();
  clock_.Reset();
  pingsSent_ = 0;
  nextPingAt_ = 0;
}

void RoomClient::ResetRoom() {
  // Has to run before the lines below: InRoom reads room_, and the properties are copied out of
  // players_.
  if (InRoom()) local_.properties = players_[localActor_].properties;
  room_ = RoomStage::None;
  roomInfo_ = {};
  localActor_ = 0;
  players_.clear();
  views_.clear();
  streamMarks_.clear();
}

bool RoomClient::JoinLobby() {
  return IsConnected() && SendMessage(rooms::JoinLobby{});
}

// The player limit is checked against its range before it is narrowed to one byte. Once the
// request is sent, the Joining stage blocks a second one until JoinedRoom or OperationFailed is
// applied.
bool RoomClient::CreateRoom(std::string_view name, const RoomOptions& options) {
  if (!IsConnected() || room_ != RoomStage::None || name.empty() || options.maxPlayers < 1 ||
      options.maxPlayers > static_cast<std::int32_t>(kMaxPlayersPerRoom))
    return false;
  const bool sent = SendMessage(rooms::CreateRoom{std::string(name), static_cast<std::uint8_t>(options.maxPlayers),
                                                  options.open, options.visible, local_.properties});
  if (sent) room_ = RoomStage::Joining;
  return sent;
}

bool RoomClient::JoinRoom(std::string_view name) {
  if (!IsConnected() || room_ != RoomStage::None) return false;
  const bool sent = SendMessage(rooms::JoinRoom{std::string(name), local_.properties});
  if (sent) room_ = RoomStage::Joining;
  return sent;
}

bool RoomClient::LeaveRoom() {
  if (!InRoom() || !SendMessage(rooms::LeaveRoom{})) return false;
  // InRoom turns false at once, so calls, creations and states are refused from here on, while
  // players_ and views_ stay until LeftRoom is applied.
  room_ = RoomStage::Leaving;
  return true;
}

std::optional<RoomInfo> RoomClient::CurrentRoom() const {
  if (!InRoom()) return std::nullopt;
  return roomInfo_;
}

// The flag in roomInfo_ is left alone here. The server sends the change back to the whole room,
// its sender included, and fills in the sender, given as 0.
bool RoomClient::SetRoomOpen(bool open) {
  return InRoom() && IsMasterClient() && SendMessage(rooms::SetRoomOpen{0, open});
}

// Refers into players_ while in a room and to local_ otherwise, so the reference should not be
// kept across joining, leaving or disconnecting.
const RoomPlayer& RoomClient::LocalPlayer() const {
  if (InRoom()) return players_.at(localActor_);
  return local_;
}

std::vector<RoomPlayer> RoomClient::PlayerList() const {
  if (!InRoom()) return {local_};
  std::vector<RoomPlayer> list;
  for (const auto& [actor, p] : players_) list.push_back(p);
  return list;
}

const RoomPlayer* RoomClient::FindPlayer(std::int32_t actorNumber) const {
  if (!InRoom()) return actorNumber == local_.actorNumber ? &local_ : nullptr;
  const auto it = players_.find(actorNumber);
  return it == players_.end() ? nullptr : &it->second;
}

std::vector<RoomPlayer> RoomClient::OtherPlayers() const {
  std::vector<RoomPlayer> list;
  if (!InRoom()) return list;
  for (const auto& [actor, p] : players_)
    if (actor != localActor_) list.push_back(p);
  return list;
}

bool RoomClient::IsMasterClient() const { return InRoom() && MasterClientActor() == localActor_; }

// The map is ordered by actor number, so its first entry is the lowest. The server names its
// longest-standing member master and hands out rising numbers, so both sides arrive at the same
// player. Outside a room the answer is 0.
std::int32_t RoomClient::MasterClientActor() const {
  return InRoom() && !players_.empty() ? players_.begin()->first : 0;
}

bool RoomClient::SetPlayerProperties(std::int32_t actorNumber, const PlayerProperties& changed) {
  if (!FitsUpdate(changed)) return false;
  if (!InRoom()) {
    if (actorNumber != local_.actorNumber) return false;
    MergeProperties(local_.properties, changed);
    // Kept a second time because the join request has already gone out without this change;
    // ApplyJoined publishes it.
    if (room_ == RoomStage::Joining) MergeProperties(unpublished_, changed);
    return true;
  }
  // The same rule the server applies: players change their own properties, and the master may
  // change anyone's. Another player's entry changes here only when the server's echo arrives.
  if (actorNumber != localActor_ && !IsMasterClient()) return false;
  if (!players_.contains(actorNumber)) return false;
  if (!SendMessage(rooms::SetProperties{0, actorNumber, changed})) return false;
  // A player's own properties hold on its device at once: the master's start can reach it
  // ahead of the server's echo, and the race it loads reads the start slot published here.
  // The echo, in the server's order, still settles what every device ends up holding.
  if (actorNumber == localActor_) MergeProperties(players_[localActor_].properties, changed);
  return true;
}

void RoomClient::SetNickName(std::string_view nickname) {
  const std::string name(nickname.substr(0, kMaxNameBytes));
  local_.nickname = name;
  if (InRoom()) players_[localActor_].nickname = name;
  if (IsConnected()) SendMessage(SetNickname{0, name});
}

bool RoomClient::RemoteCall(std::int32_t viewId, std::string_view method, TargetGroup target,
                            const Values& args) {
  if (!InRoom()) return false;
  rooms::RemoteCall call{localActor_, viewId, std::string(method), target, args};
  // Checked before anything happens, so a call too large to send does not run on this device
  // alone.
  if (EncodedSize(call) == 0 || EncodedSize(call) > kMaxClientMessageBytes) return false;
  // A call to All runs here and goes out. One to MasterClient runs only here if this client is
  // master and only goes out otherwise. Any other group only goes out.
  const bool runsHere = target == TargetGroup::All || (target == TargetGroup::MasterClient && IsMasterClient());
  const bool goesOut = target != TargetGroup::MasterClient || !IsMasterClient();
  if (goesOut) SendMessage(call);
  if (runsHere) DeliverLocal(std::move(call));
  return true;
}

std::int32_t RoomClient::Instantiate(std::string_view templateName, const Vector3& position,
                                     const Quaternion& rotation, std::int32_t group, const Values& data) {
  if (!InRoom()) return 0;
  const std::int32_t base = localActor_ * kViewIdsPerActor;
  std::int32_t viewId = 0;
  for (int tries = 0; tries < kViewIdsPerActor - 1 && viewId == 0; ++tries) {
    const std::int32_t candidate = base + nextViewSerial_;
    // Serials run from 1 to kViewIdsPerActor - 1 and then start over. Were there 1000 ids per
    // actor, actor 3 would use 3001 to 3999 and then 3001 again, passing over ids still in views_.
    // If all are taken the result is 0, which is never a created id.
    nextViewSerial_ = nextViewSerial_ % (kViewIdsPerActor - 1) + 1;
    if (!views_.contains(candidate)) viewId = candidate;
  }
  if (viewId == 0) return 0;
  rooms::Instantiate creation{localActor_, viewId, std::string(templateName), position, rotation, group, data};
  if (!SendMessage(creation)) return 0;
  views_[viewId] = localActor_;
  // The creator's code goes on using the object it asked for, so it is made at once, even
  // while a scene load holds what arrives from the others.
  Message made{std::move(creation)};
  Apply(made);
  return viewId;
}

bool RoomClient::DestroyView(std::int32_t viewId) {
  // Scene views are let through without a look-up, since views_ records only objects that were
  // instantiated. IsMine also holds for the master when the creator has left.
  if (!IsMine(viewId) || (!IsSceneView(viewId) && !views_.contains(viewId))) return false;
  if (!SendMessage(Destroy{localActor_, viewId})) return false;
  // Erased now although the notification may be held back, so a second call for the same created
  // object is refused meanwhile.
  views_.erase(viewId);
  streamMarks_.erase(viewId);
  DeliverLocal(Destroy{localActor_, viewId});
  return true;
}

// The creator owns its view while it is in the room; after that, and for scene views, the master
// does. An id that is neither yields 0. The server decides by the same rule, so the two must
// change together.
std::int32_t RoomClient::OwnerOf(std::int32_t viewId) const {
  if (!InRoom()) return 0;
  const std::int32_t creator = CreatorOf(viewId);
  if (creator != 0 && players_.contains(creator)) return creator;
  return IsSceneView(viewId) || creator != 0 ? MasterClientActor() : 0;
}

bool RoomClient::IsMine(std::int32_t viewId) const { return InRoom() && OwnerOf(viewId) == localActor_; }

void RoomClient::SetSendRate(double statesPerSecond) {
  // Zero, negative and NaN rates fail the comparison and leave the old rate in place.
  if (statesPerSecond > 0) sendRate_ = statesPerSecond;
}

bool RoomClient::StateSendDue(double now) const { return InRoom() && stateSchedule_.Due(now); }

bool RoomClient::SendStates(double now, std::vector<ViewState> states) {
  if (!InRoom()) return false;
  // Marked as sent even if nothing goes out below, so a client that owns no views waits a full
  // interval instead of being due on every call.
  stateSchedule_.Sent(now, sendRate_);
  std::erase_if(states, [this](const ViewState& s) { return !IsMine(s.viewId); });
  States message{localActor_, stateSequence_ + 1, std::move(states)};
  if (message.states.empty()) return false;
  if (!SendMessage(message)) return false;
  // The number is used up only by a successful send. The first message carries 1.
  ++stateSequence_;
  return true;
}

void RoomClient::LoadLevel(std::string_view scene) {
  // Set before the listeners are told, so Service hands out nothing more after this message until
  // SetHoldMessages(false).
  hold_ = true;
  const std::string name(scene);
  Notify([&](RoomListener& l) { l.OnLevelLoadRequested(name); });
}

// Greeting is let through because Hello is sent then; the other senders check for a connection or
// a room themselves. The channel is looked up by variant index, so kMessageTable must keep the
// order of the alternatives in Message.
bool RoomClient::SendMessage(const Message& message) {
  if (connection_ == Connection::Disconnected || connection_ == Connection::Opening) return false;
  if (!Encode(message, scratch_) || scratch_.size() > kMaxClientMessageBytes) return false;
  transport_->Send(kMessageTable[message.index()].channel, scratch_);
  return true;
}

void RoomClient::DeliverLocal(Message message) {
  if (hold_) {
    incoming_.emplace_back(std::move(message));
    return;
  }
  // Called from a listener while Service empties the queue, this runs nested and ahead of the
  // messages still waiting.
  Apply(message);
}

RoomPlayer* RoomClient::Member(std::int32_t actor) {
  auto it = players_.find(actor);
  return it == players_.end() ? nullptr : &it->second;
}

}  // namespace chicane::rooms
