#pragma once
// The room server as a state machine: connections, lobbies, rooms, players, cached creations
// and the authority rules. It knows nothing of sockets; a transport feeds it events with the
// time and carries out what it sends. Time is the caller's clock in seconds, and is also the
// shared clock that clients synchronise to.

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/rooms/RoomErrorCode.h"
#include "rooms/PeerTable.h"
#include "rooms/Protocol.h"
#include "rooms/ServerInput.h"
#include "rooms/ServerLimits.h"
#include "rooms/ServerOutput.h"
#include "rooms/TokenBucket.h"

namespace chicane::rooms {

class RoomServer final : public ServerInput {
 public:
  using LogSink = std::function<void(std::string_view line)>;

  RoomServer(ServerOutput& output, ServerLimits limits, LogSink log);

  void OnConnect(PeerId peer, std::string_view address, double now) override;
  void OnReceive(PeerId peer, std::span<const std::uint8_t> bytes, double now) override;
  // The transport lost the connection or the client said goodbye.
  void OnDisconnect(PeerId peer, std::string_view reason, double now) override;
  // The server's own timed work; the transport calls it at least every few tens of ms.
  void Update(double now) override;

  [[nodiscard]] std::size_t RoomCount() const { return rooms_.size(); }
  [[nodiscard]] std::size_t ConnectionCount() const { return peers_.Size(); }

 private:
  using RoomKey = std::pair<std::string, std::string>;  // game version, room name

  struct Room;
  struct HeldStates {
    Room* room;
    PeerId from;
    std::size_t size;
  };
  // What every message of a client reads comes first, in the first cache line of the peer.
  struct Peer {
    TokenBucket messages;
    bool inRoom = false;
    std::int32_t actor = 0;
    Room* in = nullptr;  // the room of `room` while inRoom
    bool greeted = false;
    bool inLobby = false;
    std::string address;
    std::string gameVersion;
    std::string nickname;
    RoomKey room;
    TokenBucket creations;
  };

  struct Member {
    std::int32_t actor;
    PeerId peer;
  };
  struct Room {
    // By rising actor, as actors are handed out: the first is the master client. A flat list,
    // walked for every state relayed.
    std::vector<Member> members;
    std::string name;
    bool open = true;
    bool visible = true;
    std::int32_t maxPlayers = 4;
    std::int32_t nextActor = 1;
    std::map<std::int32_t, PlayerEntry> players;
    std::vector<Instantiate> creations;  // in creation order, for late joiners
    std::map<std::int32_t, std::size_t> liveByCreator;  // of `creations`, by creator actor
  };

  // The room list of one game version as the lobby last heard it.
  struct Listing {
    std::map<std::string, RoomInfo> sent;  // by name
    bool changed = false;                  // rooms changed since
  };

  void Handle(PeerId id, Peer& peer, Message& message, double now);
  // Relays a well-formed States message of the peer's own views without decoding it; false
  // leaves the message to the full decode and its checks.
  bool RelayStates(PeerId id, Peer& peer, std::span<const std::uint8_t> bytes);
  void HandleHello(PeerId id, Peer& peer, Hello& m);
  void HandleJoinLobby(PeerId id, Peer& peer);
  void HandleCreateRoom(PeerId id, Peer& peer, CreateRoom& m);
  void HandleJoinRoom(PeerId id, Peer& peer, JoinRoom& m);
  void HandleSetProperties(PeerId id, Peer& peer, Room& room, SetProperties& m);
  void HandleSetRoomOpen(PeerId id, Peer& peer, Room& room, SetRoomOpen& m);
  void HandleRemoteCall(PeerId id, Peer& peer, Room& room, RemoteCall& m);
  void HandleInstantiate(PeerId id, Peer& peer, Room& room, Instantiate& m, double now);
  void HandleDestroy(PeerId id, Peer& peer, Room& room, Destroy& m);
  void HandleStates(PeerId id, Peer& peer, Room& room, States& m);
  // Relays a checked States message to the others of the room, at once or at the tick's end.
  void RelayToRoom(Room& room, PeerId from, std::span<const std::uint8_t> bytes);
  void SendHeldStates();
  // A client that leaves takes its states of the current tick with it.
  void ForgetHeldStates(PeerId from);

  void AddToRoom(PeerId id, Peer& peer, Room& room, bool created, PlayerProperties properties);
  void RemoveFromRoom(PeerId id, Peer& peer);
  void Fail(PeerId id, Operation op, RoomErrorCode code, std::string_view reason);
  void DropPeer(PeerId id, std::string_view reason, DropKind kind = DropKind::AfterQueued);
  // Drops the clients whose queue overflowed; dropping one may overflow another's.
  void DropLagging();
  void Refuse(const Peer& peer, std::string_view what);

  void Send(PeerId id, const Message& message);
  void SendToRoom(const Room& room, const Message& message, PeerId except);
  void SendToRoom(const Room& room, Channel channel, std::span<const std::uint8_t> bytes, PeerId except);
  // Hands encoded bytes to the transport unless the client's queue would pass its bound.
  void Deliver(PeerId id, Channel channel, std::span<const std::uint8_t> bytes);
  // Whether `bytes` more may be queued for the client; marks it lagging when not.
  [[nodiscard]] bool Admits(PeerId id, std::size_t bytes);
  void SendRoomList(PeerId id, const Peer& peer);
  void ListingChanged(const std::string& gameVersion);
  void SendListingChanges(const std::string& gameVersion, Listing& listing);

  [[nodiscard]] static std::int32_t MasterOf(const Room& room);
  [[nodiscard]] static std::int32_t OwnerOf(const Room& room, std::int32_t viewId);
  [[nodiscard]] static RoomInfo InfoOf(const Room& room);
  [[nodiscard]] std::string Describe(const Peer& peer) const;

  ServerOutput& output_;
  ServerLimits limits_;
  LogSink log_;
  PeerTable<Peer> peers_;
  std::map<RoomKey, Room> rooms_;
  std::map<std::string, Listing> listings_;  // by game version; none is an empty list
  double nextListingAt_ = 0;
  double nextStateTickAt_ = 0;
  // States to relay at the end of the tick, of all rooms in the order they came, one after
  // another in `heldBytes_`: holding one touches no room, and a room leaves the list only
  // once its last member has taken its own states out of it.
  std::vector<HeldStates> held_;
  std::vector<std::uint8_t> heldBytes_;
  std::set<PeerId> lagging_;  // queue bound passed; dropped once the current event is handled
  std::vector<std::uint8_t> scratch_;
  std::vector<std::uint8_t> relayed_;  // a relayed States message with its sender set
  std::vector<PeerId> listeners_;      // the lobby that a room list change goes to
};

}  // namespace chicane::rooms
