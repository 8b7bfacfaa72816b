/*
 * Keeps the rooms and passes messages between their members, checking each against what its sender
 * may do. OnReceive charges the peer's rate limit, forwards plain state packets through
 * RelayStates and decodes everything else for Handle. Whatever is sent passes Admits, which marks
 * peers with too much queued in lagging_; DropLagging removes them after the event, so rooms do
 * not change in the middle of a send. Update has to be called regularly, as it sends the lobby's
 * list changes and the states held for the next tick. Rooms are keyed by game version and name, so
 * clients of different versions never meet.
 */
#include "rooms/RoomServer.h"

#include <algorithm>
#include <array>

#include "rooms/Codec.h"
#include "rooms/StatesScan.h"
#include "rooms/Text.h"
#include "rooms/WireWriter.h"
#include "rooms/ViewIds.h"

namespace chicane::rooms {

namespace {

// Works out how many entries the table would have after the merge without changing it, so that a
// limit can be checked first. An empty value means removal. A table of a and b with the changes a
// removed, c set and d removed gives 2 - 1 + 1 = 2, as removing an absent key counts for nothing.
[[nodiscard]] std::size_t MergedSize(const PlayerProperties& table, const PlayerProperties& changed) {
  std::size_t size = table.size();
  for (const auto& [key, value] : changed) {
    const bool present = table.contains(key);
    const bool removal = std::holds_alternative<std::monostate>(value);
    if (present && removal) --size;
    if (!present && !removal) ++size;
  }
  return size;
}

}  // namespace

RoomServer::RoomServer(ServerOutput& output, ServerLimits limits, LogSink log)
    : output_(output), limits_(limits), log_(std::move(log)) {}

void RoomServer::OnConnect(PeerId peer, std::string_view address, double now) {
  Peer& p = peers_[peer];
  p.address = std::string(address);
  // Both allowances belong to the peer, so a client that uses up its own does not slow the others.
  p.messages = TokenBucket(limits_.messageBurst, now);
  p.creations = TokenBucket(limits_.creationBurst, now);
  log_(Cat("connection from ", p.address));
}

void RoomServer::OnDisconnect(PeerId peer, std::string_view reason, double) {
  Peer* p = peers_.Find(peer);
  // A peer that DropPeer has already removed is unknown here, so a later report of its
  // disconnection does nothing.
  if (p == nullptr) return;
  log_(Cat("disconnected ", Describe(*p), ": ", reason));
  // The room is left before the peer is erased, since leaving needs the peer's room and actor. The
  // others are told of it, which may push some of them over their queue limit, hence DropLagging
  // at the end.
  RemoveFromRoom(peer, *p);
  peers_.Erase(peer);
  lagging_.erase(peer);
  DropLagging();
}

void RoomServer::Update(double now) {
  if (now >= nextListingAt_) {
    bool sent = false;
    for (auto it = listings_.begin(); it != listings_.end();) {
      if (it->second.changed) {
        SendListingChanges(it->first, it->second);
        sent = true;
      }
      // A listing with nothing shown and nothing pending is removed, so the map does not keep an
      // entry for each game version ever seen. SendListingChanges has cleared the changed flag by
      // now.
      it = it->second.sent.empty() && !it->second.changed ? listings_.erase(it) : std::next(it);
    }
    // A quiet lobby hears of a change at once, a busy one at most once per interval.
    if (sent) nextListingAt_ = now + limits_.roomListInterval;
  }
  // With a tick of zero or less, RelayToRoom sends states at once and nothing is held.
  if (limits_.stateTick > 0 && now >= nextStateTickAt_) {
    SendHeldStates();
    // Ticks keep their pace; after a stall the next one is a whole tick away, not at once.
    nextStateTickAt_ += limits_.stateTick;
    // With a tick of 0.05 due at 1.00, an update at 1.02 sets the next to 1.05 and keeps the pace.
    // An update at 1.30 finds 1.05 already past and sets 1.35, so missed ticks are not made up
    // for.
    if (nextStateTickAt_ <= now) nextStateTickAt_ = now + limits_.stateTick;
  }
  DropLagging();
}

void RoomServer::OnReceive(PeerId peer, std::span<const std::uint8_t> bytes, double now) {
  Peer* found = peers_.Find(peer);
  // Packets from a peer that has been dropped can still come in; they are ignored.
  if (found == nullptr) return;
  Peer& p = *found;
  // Charged before anything is read, so state packets and undecodable ones count as well. After a
  // drop p refers to an erased peer, which is why each drop here returns at once.
  if (!p.messages.Take(now, limits_.messagesPerSecond, limits_.messageBurst)) {
    DropPeer(peer, Cat("more than ", limits_.messagesPerSecond, " messages per second"));
    return;
  }
  // Tried first because it forwards without decoding. A false result means that nothing was sent,
  // and the packet takes the full path below. Being in a room implies having greeted, since no
  // other message is handled before Hello.
  if (p.inRoom && RelayStates(peer, p, bytes)) {
    DropLagging();
    return;
  }
  Message message;
  if (const DecodeError error = Decode(bytes, kMaxClientMessageBytes, message); error != DecodeError::None) {
    DropPeer(peer, Cat(rooms::Describe(error), " (", bytes.size(), " bytes)"));
    return;
  }
  const MessageInfo& info = kMessageTable[message.index()];
  if (!info.fromClient) {
    DropPeer(peer, Cat(info.name, " is not a client message"));
    return;
  }
  if (!p.greeted && info.type != MessageType::Hello) {
    DropPeer(peer, Cat(info.name, " before Hello"));
    return;
  }
  Handle(peer, p, message, now);
  DropLagging();
}

// Messages that are valid outside a room come first; whatever gets past the inRoom check can rely
// on peer.in. A handler may drop the peer, so peer must not be used after a handler that can do
// so.
void RoomServer::Handle(PeerId id, Peer& peer, Message& message, double now) {
  if (auto* m = std::get_if<Hello>(&message)) return HandleHello(id, peer, *m);
  if (std::holds_alternative<JoinLobby>(message)) {
    HandleJoinLobby(id, peer);
    return;
  }
  if (auto* m = std::get_if<CreateRoom>(&message)) {
    HandleCreateRoom(id, peer, *m);
    return;
  }
  if (auto* m = std::get_if<JoinRoom>(&message)) {
    HandleJoinRoom(id, peer, *m);
    return;
  }
  if (auto* m = std::get_if<Ping>(&message)) {
    // The client's own time goes back unchanged, so the client can measure the round trip without
    // the server keeping anything.
    Send(id, Pong{m->clientTime, now});
    return;
  }
  // Outside a room there is nobody to tell. Inside one, the message goes on to the branch below
  // that informs the members.
  if (auto* m = std::get_if<SetNickname>(&message); m && !peer.inRoom) {
    peer.nickname = m->nickname;
    return;
  }
  if (!peer.inRoom) {
    // States sent just before a LeaveRoom may overtake it on their own channel.
    if (std::holds_alternative<States>(message)) return;
    DropPeer(id, Cat(kMessageTable[message.index()].name, " outside a room"));
    return;
  }
  Room& room = *peer.in;
  if (std::holds_alternative<LeaveRoom>(message)) {
    // If this was the last member the room is erased, so room must not be used after this call.
    RemoveFromRoom(id, peer);
    Send(id, LeftRoom{});
    // Peers in a room are left out of listing changes, so one that returns to the lobby needs the
    // whole list again.
    if (peer.inLobby) SendRoomList(id, peer);
  } else if (auto* props = std::get_if<SetProperties>(&message)) {
    HandleSetProperties(id, peer, room, *props);
  } else if (auto* nick = std::get_if<SetNickname>(&message)) {
    peer.nickname = nick->nickname;
    // The room keeps its own copy of each player, from which the snapshot for later joiners is
    // made, so both names have to change.
    room.players.at(peer.actor).nickname = nick->nickname;
    // The sender is written by the server, whatever the client put there. Members can therefore
    // rely on it to tell who spoke.
    nick->sender = peer.actor;
    SendToRoom(room, message, id);
  } else if (auto* open = std::get_if<SetRoomOpen>(&message)) {
    HandleSetRoomOpen(id, peer, room, *open);
  } else if (auto* call = std::get_if<RemoteCall>(&message)) {
    HandleRemoteCall(id, peer, room, *call);
  } else if (auto* inst = std::get_if<Instantiate>(&message)) {
    HandleInstantiate(id, peer, room, *inst, now);
  } else if (auto* destroy = std::get_if<Destroy>(&message)) {
    HandleDestroy(id, peer, room, *destroy);
  } else if (auto* states = std::get_if<States>(&message)) {
    HandleStates(id, peer, room, *states);
  }
}

void RoomServer::HandleHello(PeerId id, Peer& peer, Hello& m) {
  // With a second Hello refused, a peer's game version never changes after the greeting. It is
  // part of the room key and selects the listing, so both keep matching.
  if (peer.greeted) {
    DropPeer(id, "second Hello");
    return;
  }
  if (m.protocol != kProtocolVersion) {
    DropPeer(id, Cat("protocol version ", int{m.protocol}, ", expected ", int{kProtocolVersion}));
    return;
  }
  peer.greeted = true;
  peer.gameVersion = m.gameVersion;
  peer.nickname = m.nickname;
  Send(id, Welcome{});
}

void RoomServer::HandleJoinLobby(PeerId id, Peer& peer) {
  // The flag stays set while the peer is in a room; it is what brings the list back when the peer
  // leaves.
  peer.inLobby = true;
  Send(id, LobbyJoined{});
  if (!peer.inRoom) SendRoomList(id, peer);
}

// All checks come before rooms_[key], which creates the room. The same name under another game
// version is a different key and is not taken.
void RoomServer::HandleCreateRoom(PeerId id, Peer& peer, CreateRoom& m) {
  if (peer.inRoom) return Fail(id, Operation::CreateRoom, RoomErrorCode::InvalidRequest, "already in a room");
  if (m.name.empty()) return Fail(id, Operation::CreateRoom, RoomErrorCode::InvalidRequest, "empty room name");
  RoomKey key{peer.gameVersion, m.name};
  if (rooms_.contains(key))
    return Fail(id, Operation::CreateRoom, RoomErrorCode::NameTaken, "a room of that name exists");
  if (rooms_.size() >= limits_.maxRooms)
    return Fail(id, Operation::CreateRoom, RoomErrorCode::TooManyRooms, "the server is full");
  // The reference is later kept in peer.in and in held states, so rooms_ has to be a container
  // whose elements stay put while others come and go.
  Room& room = rooms_[key];
  room.name = m.name;
  room.open = m.open;
  room.visible = m.visible;
  room.maxPlayers = m.maxPlayers;
  log_(Cat("room \"", room.name, "\" created by ", Describe(peer), " (game version \"", peer.gameVersion, "\", ", room.maxPlayers, " players)"));
  peer.room = key;
  AddToRoom(id, peer, room, true, std::move(m.properties));
}

void RoomServer::HandleJoinRoom(PeerId id, Peer& peer, JoinRoom& m) {
  if (peer.inRoom) return Fail(id, Operation::JoinRoom, RoomErrorCode::InvalidRequest, "already in a room");
  RoomKey key{peer.gameVersion, m.name};
  auto it = rooms_.find(key);
  if (it == rooms_.end()) return Fail(id, Operation::JoinRoom, RoomErrorCode::RoomAbsent, "no such room");
  Room& room = it->second;
  if (!room.open) return Fail(id, Operation::JoinRoom, RoomErrorCode::RoomClosed, "the room is closed");
  if (static_cast<std::int32_t>(room.members.size()) >= room.maxPlayers)
    return Fail(id, Operation::JoinRoom, RoomErrorCode::RoomFull, "the room is full");
  // Actor numbers are never given out twice in a room, and view ids are derived from them. A room
  // with free places can therefore still run out after many joins and departures.
  if (room.nextActor > kMaxActor)
    return Fail(id, Operation::JoinRoom, RoomErrorCode::RoomFull, "the room has used up its actor numbers");
  peer.room = key;
  AddToRoom(id, peer, room, false, std::move(m.properties));
}

// Enters the peer into the room, tells the others, and then brings the newcomer up to date. The
// caller has checked that there is space and has set peer.room.
void RoomServer::AddToRoom(PeerId id, Peer& peer, Room& room, bool created, PlayerProperties properties) {
  // Numbers only rise and members are appended, so the front member always has the lowest number.
  // The clients' own choice of master depends on that.
  const std::int32_t actor = room.nextActor++;
  peer.inRoom = true;
  peer.in = &room;
  peer.actor = actor;
  PlayerEntry entry{actor, peer.nickname, {}};
  properties.erase(std::string());
  // Too many properties do not stop the join: the player comes in with none of them.
  if (MergedSize({}, properties) <= limits_.maxPropertiesPerPlayer) MergeProperties(entry.properties, properties);
  room.members.push_back({actor, id});
  room.players.emplace(actor, entry);
  log_(Cat(Describe(peer), " joined room \"", room.name, "\""));

  SendToRoom(room, PlayerEntered{entry}, id);
  JoinedRoom joined{InfoOf(room), actor, created, {}};
  // The newcomer is in the list too, having been added above; the client closes the connection if
  // it does not find itself there.
  for (const auto& [a, p] : room.players) joined.players.push_back(p);
  Send(id, joined);
  // Sent after the snapshot, so the client knows the room before its objects appear. Objects whose
  // creators have left are among them, because a departure does not remove creations.
  for (const Instantiate& creation : room.creations) Send(id, creation);
  ListingChanged(peer.gameVersion);
}

// Takes the peer out of its room, if it is in one, and closes the room when nobody is left. The
// peer's objects stay in room.creations and pass to the master through OwnerOf.
void RoomServer::RemoveFromRoom(PeerId id, Peer& peer) {
  if (!peer.inRoom) return;
  auto it = rooms_.find(peer.room);
  peer.inRoom = false;
  peer.in = nullptr;
  const std::int32_t actor = std::exchange(peer.actor, 0);
  Room& room = it->second;
  std::erase_if(room.members, [&](const Member& m) { return m.actor == actor; });
  room.players.erase(actor);
  // Has to come before the room can be erased, because held states point to it. Each member's
  // states are forgotten as it leaves, so none are left for a room that closes.
  ForgetHeldStates(id);
  log_(Cat(Describe(peer), " (actor ", actor, ") left room \"", room.name, "\""));
  if (room.members.empty()) {
    log_(Cat("room \"", room.name, "\" closed"));
    rooms_.erase(it);
  } else {
    // Only the departed actor is named. Each client works out the new master from the players that
    // remain.
    SendToRoom(room, PlayerLeft{actor}, id);
  }
  ListingChanged(peer.gameVersion);
}

void RoomServer::HandleSetProperties(PeerId, Peer& peer, Room& room, SetProperties& m) {
  m.sender = peer.actor;
  auto target = room.players.find(m.actor);
  if (target == room.players.end()) return Refuse(peer, Cat("properties of absent actor ", m.actor));
  if (m.actor != peer.actor && peer.actor != MasterOf(room))
    return Refuse(peer, Cat("properties of actor ", m.actor, " by a client that is not master"));
  // The size after the merge is checked beforehand, so a change is taken whole or not at all. A
  // change that removes as many keys as it adds passes even when the table is full.
  if (MergedSize(target->second.properties, m.properties) > limits_.maxPropertiesPerPlayer)
    return Refuse(peer, "more player properties than allowed");
  MergeProperties(target->second.properties, m.properties);
  // Sent back to the sender as well. Every client then applies competing changes in the server's
  // order and ends with the same values.
  SendToRoom(room, m, kNoPeer);
}

void RoomServer::HandleSetRoomOpen(PeerId, Peer& peer, Room& room, SetRoomOpen& m) {
  if (peer.actor != MasterOf(room)) return Refuse(peer, "room open flag by a client that is not master");
  m.sender = peer.actor;
  room.open = m.open;
  // The master receives this too, as its client does not change the flag by itself.
  SendToRoom(room, m, kNoPeer);
  ListingChanged(peer.gameVersion);
}

void RoomServer::HandleRemoteCall(PeerId id, Peer& peer, Room& room, RemoteCall& m) {
  m.sender = peer.actor;
  // The sender ran its own copy already when the group includes it, except when it became
  // master while its call to the master was on the way.
  if (m.target == TargetGroup::MasterClient) {
    // The master is looked up when the call arrives, not when it was made, so the call reaches
    // whoever holds the role now. The sender is a member, so front exists.
    Send(room.members.front().peer, m);
  } else {
    SendToRoom(room, m, id);
  }
}

void RoomServer::HandleInstantiate(PeerId id, Peer& peer, Room& room, Instantiate& m, double now) {
  m.sender = peer.actor;
  // An id from the sender's own range cannot clash with one from another player, and OwnerOf can
  // read the creator from the id alone.
  if (CreatorOf(m.viewId) != peer.actor)
    return Refuse(peer, Cat("creation of view ", m.viewId, " outside its range"));
  const bool exists = std::any_of(room.creations.begin(), room.creations.end(),
                                  [&](const Instantiate& c) { return c.viewId == m.viewId; });
  if (exists) return Refuse(peer, Cat("creation of view ", m.viewId, " that exists"));
  // The creator has made its object already, so a refused creation would leave it alone with
  // an object that nobody else sees; the game never comes near these bounds.
  const auto counted = room.liveByCreator.find(peer.actor);
  const std::size_t live = counted == room.liveByCreator.end() ? 0 : counted->second;
  if (live >= limits_.maxLiveObjectsPerPlayer)
    return DropPeer(id, Cat("creation of view ", m.viewId, " refused: more than ", limits_.maxLiveObjectsPerPlayer,
                            " live objects"));
  // Taken after the checks above, so a creation refused by them uses none of the allowance.
  if (!peer.creations.Take(now, limits_.creationsPerSecond, limits_.creationBurst))
    return DropPeer(id, Cat("creation of view ", m.viewId, " refused: more than ", limits_.creationsPerSecond,
                            " creations per second"));
  if (room.creations.size() >= limits_.maxCachedCreationsPerRoom)
    return Refuse(peer, "more creations than a room keeps");
  // The count and the stored creations change together here and in HandleDestroy; if they drifted
  // apart, the limit on live objects would be wrong.
  ++room.liveByCreator[peer.actor];
  // Stored with the sender filled in, so a later joiner receives the same message as the members
  // do now.
  room.creations.push_back(m);
  SendToRoom(room, m, id);
}

void RoomServer::HandleDestroy(PeerId id, Peer& peer, Room& room, Destroy& m) {
  m.sender = peer.actor;
  // The owner is the creator while it is in the room, and otherwise the master, who can thus clear
  // away objects left behind.
  if (OwnerOf(room, m.viewId) != peer.actor)
    return Refuse(peer, Cat("destruction of view ", m.viewId, " that it does not own"));
  auto it = std::find_if(room.creations.begin(), room.creations.end(),
                         [&](const Instantiate& c) { return c.viewId == m.viewId; });
  if (it != room.creations.end()) {
    // Counted against the creator, not the peer that destroys. If actor 2 left three objects and
    // the master destroys one, the entry for 2 goes from 3 to 2; at zero it is removed.
    if (auto live = room.liveByCreator.find(CreatorOf(m.viewId)); live != room.liveByCreator.end() && --live->second == 0)
      room.liveByCreator.erase(live);
    room.creations.erase(it);
  } else if (!IsSceneView(m.viewId)) {
    return Refuse(peer, Cat("destruction of view ", m.viewId, " that does not exist"));
  }
  SendToRoom(room, m, id);
}

// Forwards a state packet after scanning it for the sender and the view ids only. The result is
// false if the packet is not a plain States message or names a view the sender does not own;
// HandleStates then sorts out the single views.
bool RoomServer::RelayStates(PeerId id, Peer& peer, std::span<const std::uint8_t> bytes) {
  StatesScan scan;
  if (!ScanStates(bytes, kMaxClientMessageBytes, scan)) return false;
  Room& room = *peer.in;
  // A view in the sender's own range is its own, the sender being in the room: no look-up of
  // the members for the usual state of one's own car.
  for (std::int32_t view : scan.Views())
    if (CreatorOf(view) != peer.actor && OwnerOf(room, view) != peer.actor) return false;
  // A client writes its own actor number, so the bytes usually go on as they came.
  std::uint8_t sender[kMaxVarIntBytes];
  const std::size_t senderBytes = WriteVarI32(peer.actor, sender);
  const auto said = bytes.subspan(scan.senderBegin, scan.senderEnd - scan.senderBegin);
  // Another number in the packet is replaced. The field has a variable length: if one byte stands
  // where the right number takes two, the packet grows by one, so it is rebuilt in relayed_
  // instead of being patched in place.
  if (!std::equal(said.begin(), said.end(), sender, sender + senderBytes)) {
    relayed_.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(scan.senderBegin));
    relayed_.insert(relayed_.end(), sender, sender + senderBytes);
    relayed_.insert(relayed_.end(), bytes.begin() + static_cast<std::ptrdiff_t>(scan.senderEnd), bytes.end());
    bytes = relayed_;
  }
  // A packet without views counts as handled, but there is nothing to send on.
  if (scan.viewCount > 0) RelayToRoom(room, id, bytes);
  return true;
}

// The slower path, for packets RelayStates turned down. States of views the peer does not own are
// removed and the rest still goes out, encoded anew; the refusal is logged once per packet.
void RoomServer::HandleStates(PeerId id, Peer& peer, Room& room, States& m) {
  m.sender = peer.actor;
  const auto notOwned = [&](const ViewState& s) { return OwnerOf(room, s.viewId) != peer.actor; };
  if (std::any_of(m.states.begin(), m.states.end(), notOwned)) {
    Refuse(peer, "state of a view that it does not own");
    std::erase_if(m.states, notOwned);
  }
  if (!m.states.empty() && Encode(m, scratch_)) RelayToRoom(room, id, scratch_);
}

void RoomServer::RelayToRoom(Room& room, PeerId from, std::span<const std::uint8_t> bytes) {
  if (limits_.stateTick <= 0) return SendToRoom(room, Channel::Unreliable, bytes, from);
  // The bytes are copied, since the span may lie in a buffer that the next message overwrites.
  // held_ and heldBytes_ run in step: each entry's size marks the next stretch of bytes.
  held_.push_back({&room, from, bytes.size()});
  heldBytes_.insert(heldBytes_.end(), bytes.begin(), bytes.end());
}

// Cuts heldBytes_ up again by the recorded sizes: entries of 30 and 20 bytes are bytes 0 to 29 and
// 30 to 49. They go to the members present now, not those present when the states came in.
void RoomServer::SendHeldStates() {
  std::span<const std::uint8_t> rest = heldBytes_;
  for (const HeldStates& h : held_) {
    SendToRoom(*h.room, Channel::Unreliable, rest.first(h.size), h.from);
    rest = rest.subspan(h.size);
  }
  held_.clear();
  heldBytes_.clear();
}

// Removes one peer's entries by moving the others forward. With 30 bytes from A, 20 from B and 10
// from A, forgetting B moves the last 10 from offset 50 to 30 and leaves two entries and 40 bytes.
// The write position never passes the read position, so no unread bytes are overwritten.
void RoomServer::ForgetHeldStates(PeerId from) {
  std::size_t read = 0;
  std::size_t write = 0;
  std::size_t kept = 0;
  for (const HeldStates& h : held_) {
    if (h.from != from) {
      std::copy_n(heldBytes_.begin() + static_cast<std::ptrdiff_t>(read), h.size,
                  heldBytes_.begin() + static_cast<std::ptrdiff_t>(write));
      write += h.size;
      held_[kept++] = h;
    }
    read += h.size;
  }
  held_.resize(kept);
  heldBytes_.resize(write);
}

// Answers a failed create or join. The peer stays connected and may try again.
void RoomServer::Fail(PeerId id, Operation op, RoomErrorCode code, std::string_view reason) {
  Send(id, OperationFailed{op, static_cast<std::int32_t>(code), std::string(reason)});
}

// Only writes to the log: the client is not told that its message had no effect, and it stays
// connected. DropPeer is for what ends the connection.
void RoomServer::Refuse(const Peer& peer, std::string_view what) {
  log_(Cat("refused from ", Describe(peer), ": ", what));
}

// The peer must still be known. Its description is logged and its room left before it is erased,
// and any reference to it held by a caller is invalid afterwards.
void RoomServer::DropPeer(PeerId id, std::string_view reason, DropKind kind) {
  Peer& peer = *peers_.Find(id);
  log_(Cat("dropped client ", Describe(peer), ": ", reason));
  RemoveFromRoom(id, peer);
  peers_.Erase(id);
  output_.Drop(id, kind);
}

void RoomServer::DropLagging() {
  // A loop, because each drop sends PlayerLeft to a room, which can push another member over the
  // limit. It ends because every drop removes a peer.
  while (!lagging_.empty()) {
    const PeerId id = lagging_.extract(lagging_.begin()).value();
    // A marked peer may have been dropped for another reason in the meantime.
    if (peers_.Contains(id))
      DropPeer(id, Cat("cannot keep up: ", output_.QueuedBytes(id), " bytes queued, more than ",
                       limits_.maxQueuedBytesPerClient, " would be"),
               DropKind::Discard);
  }
}

void RoomServer::Send(PeerId id, const Message& message) {
  // The fields come from decoded client messages and the server's own bounded tables, so
  // encoding fails only on a server fault; nothing half-written is sent then.
  if (Encode(message, scratch_)) Deliver(id, kMessageTable[message.index()].channel, scratch_);
}

void RoomServer::SendToRoom(const Room& room, const Message& message, PeerId except) {
  // Encoded once for the whole room; passing kNoPeer as the exception reaches every member.
  if (Encode(message, scratch_)) SendToRoom(room, kMessageTable[message.index()].channel, scratch_, except);
}

void RoomServer::SendToRoom(const Room& room, Channel channel, std::span<const std::uint8_t> bytes, PeerId except) {
  std::array<PeerId, kMaxPlayersPerRoom> to{};
  std::size_t count = 0;
  for (const Member& member : room.members)
    if (member.peer != except && Admits(member.peer, bytes.size())) to[count++] = member.peer;
  if (count > 0) output_.SendToEach({to.data(), count}, channel, bytes);
}

void RoomServer::Deliver(PeerId id, Channel channel, std::span<const std::uint8_t> bytes) {
  if (Admits(id, bytes.size())) output_.Send(id, channel, bytes);
}

// Decides whether a peer can take more bytes. With a limit of 1000 and 900 queued, 100 more are
// let through and 101 mark the peer. Once marked, it gets nothing further, so a smaller message
// cannot slip through after a skipped one.
bool RoomServer::Admits(PeerId id, std::size_t bytes) {
  if (lagging_.contains(id)) return false;
  if (output_.QueuedBytes(id) + bytes > limits_.maxQueuedBytesPerClient) {
    // Dropped after the event at hand: the room or lobby being sent to must not change under it.
    lagging_.insert(id);
    return false;
  }
  return true;
}

void RoomServer::SendRoomList(PeerId id, const Peer& peer) {
  // The list the lobby last heard, so that the changes sent next apply to it.
  RoomList list;
  // Without a listing for this version, an empty list is sent.
  if (auto it = listings_.find(peer.gameVersion); it != listings_.end())
    for (const auto& [name, info] : it->second.sent) list.rooms.push_back(info);
  Send(id, list);
}

// Only sets a mark, creating the listing if needed. Several changes before the next round in
// Update therefore go out as one message.
void RoomServer::ListingChanged(const std::string& gameVersion) { listings_[gameVersion].changed = true; }

void RoomServer::SendListingChanges(const std::string& gameVersion, Listing& listing) {
  std::map<std::string, RoomInfo> now;
  // Rooms are sorted by version and then name, so those of one version lie together and start at
  // the version paired with an empty name. Only visible rooms count towards the limit.
  for (auto it = rooms_.lower_bound({gameVersion, std::string()});
       it != rooms_.end() && it->first.first == gameVersion && now.size() < kMaxListedRooms; ++it)
    if (it->second.visible) now.emplace(it->second.name, InfoOf(it->second));
  RoomListChanged changes;
  for (const auto& [name, info] : now) {
    auto before = listing.sent.find(name);
    if (before == listing.sent.end() || before->second != info) changes.changed.push_back(info);
  }
  // A room goes from the list when it has closed, been hidden or no longer fits under the limit.
  for (const auto& [name, info] : listing.sent)
    if (!now.contains(name)) changes.removed.push_back(name);
  // Stored before anything is sent, as it is both the basis of the next comparison and what
  // SendRoomList gives to newcomers.
  listing.sent = std::move(now);
  listing.changed = false;
  // Changes can cancel out: a player who joined and left since the last round leaves the same
  // entry behind.
  if (changes.changed.empty() && changes.removed.empty()) return;
  // Past the size of the whole list, the whole list is the shorter message.
  bool encoded = false;
  // With ten rooms listed, one change and one removal make two entries, and the changes are sent.
  // If three rooms shrink to one, two removals exceed a list of one, so the list itself goes out.
  if (changes.changed.size() + changes.removed.size() <= listing.sent.size()) {
    encoded = Encode(changes, scratch_);
  } else {
    RoomList list;
    for (const auto& [name, info] : listing.sent) list.rooms.push_back(info);
    encoded = Encode(list, scratch_);
  }
  if (!encoded) return;
  // One packet for the whole lobby, however many are in it. Admits only marks the peers it
  // cannot send to; peers_ stays as it is.
  listeners_.clear();
  peers_.ForEach([&](PeerId id, const Peer& peer) {
    if (peer.inLobby && !peer.inRoom && peer.gameVersion == gameVersion && Admits(id, scratch_.size()))
      listeners_.push_back(id);
  });
  if (!listeners_.empty()) output_.SendToEach(listeners_, Channel::Reliable, scratch_);
}

// The front member is the one longest in the room. An empty room gives 0.
std::int32_t RoomServer::MasterOf(const Room& room) {
  return room.members.empty() ? 0 : room.members.front().actor;
}

// Has to match the client's OwnerOf, or clients would send states and destructions that are
// refused here.
std::int32_t RoomServer::OwnerOf(const Room& room, std::int32_t viewId) {
  const std::int32_t creator = CreatorOf(viewId);
  if (creator != 0 && std::any_of(room.members.begin(), room.members.end(),
                                  [&](const Member& m) { return m.actor == creator; }))
    return creator;
  return IsSceneView(viewId) || creator != 0 ? MasterOf(room) : 0;
}

// The player count is part of the info, so a join or departure makes the entry differ and sends it
// to the lobby again.
RoomInfo RoomServer::InfoOf(const Room& room) {
  return RoomInfo{room.name, room.open, room.visible, static_cast<std::int32_t>(room.members.size()),
                  room.maxPlayers};
}

std::string RoomServer::Describe(const Peer& peer) const {
  // Before the Hello there is no nickname, so log lines fall back to the address.
  if (peer.nickname.empty()) return peer.address;
  return Cat("\"", peer.nickname, "\" (", peer.address, ")");
}

}  // namespace chicane::rooms
