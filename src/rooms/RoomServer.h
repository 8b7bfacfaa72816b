#pragma once
// The room server as a state machine: connections, lobbies, rooms, players, cached creations
// and the authority rules. It knows nothing of sockets; a transport feeds it events with the
// time and carries out what it sends. Time is the caller's clock in seconds, and is also the
// shared clock that clients synchronise to.

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/rooms/RoomErrorCode.h"
#include "rooms/Protocol.h"
#include "rooms/ServerLimits.h"
#include "rooms/ServerOutput.h"

namespace chicane::rooms {

class RoomServer {
 public:
  using LogSink = std::function<void(std::string_view line)>;

  RoomServer(ServerOutput& output, ServerLimits limits, LogSink log);

  void OnConnect(PeerId peer, std::string_view address, double now);
  void OnReceive(PeerId peer, std::span<const std::uint8_t> bytes, double now);
  // The transport lost the connection or the client said goodbye.
  void OnDisconnect(PeerId peer, std::string_view reason, double now);

  [[nodiscard]] std::size_t RoomCount() const { return rooms_.size(); }
  [[nodiscard]] std::size_t ConnectionCount() const { return peers_.size(); }

 private:
  using RoomKey = std::pair<std::string, std::string>;  // game version, room name

  struct Peer {
    std::string address;
    bool greeted = false;
    std::string gameVersion;
    std::string nickname;
    bool inLobby = false;
    bool inRoom = false;
    RoomKey room;
    std::int32_t actor = 0;
    double tokens = 0;
    double refilledAt = 0;
  };

  struct Room {
    std::string name;
    bool open = true;
    bool visible = true;
    std::int32_t maxPlayers = 4;
    std::int32_t nextActor = 1;
    std::map<std::int32_t, PeerId> members;  // by actor: the first is the master client
    std::map<std::int32_t, PlayerEntry> players;
    std::vector<Instantiate> creations;  // in creation order, for late joiners
  };

  void Handle(PeerId id, Peer& peer, Message& message, double now);
  void HandleHello(PeerId id, Peer& peer, Hello& m);
  void HandleJoinLobby(PeerId id, Peer& peer);
  void HandleCreateRoom(PeerId id, Peer& peer, CreateRoom& m);
  void HandleJoinRoom(PeerId id, Peer& peer, JoinRoom& m);
  void HandleSetProperties(PeerId id, Peer& peer, Room& room, SetProperties& m);
  void HandleSetRoomOpen(PeerId id, Peer& peer, Room& room, SetRoomOpen& m);
  void HandleRemoteCall(PeerId id, Peer& peer, Room& room, RemoteCall& m);
  void HandleInstantiate(PeerId id, Peer& peer, Room& room, Instantiate& m);
  void HandleDestroy(PeerId id, Peer& peer, Room& room, Destroy& m);
  void HandleStates(PeerId id, Peer& peer, Room& room, States& m);

  void AddToRoom(PeerId id, Peer& peer, Room& room, bool created, PlayerProperties properties);
  void RemoveFromRoom(PeerId id, Peer& peer);
  void Fail(PeerId id, Operation op, RoomErrorCode code, std::string_view reason);
  void DropPeer(PeerId id, std::string_view reason);
  void Refuse(const Peer& peer, std::string_view what);
  bool TakeToken(Peer& peer, double now);

  void Send(PeerId id, const Message& message);
  void SendToRoom(const Room& room, const Message& message, PeerId except);
  void SendRoomList(PeerId id, const Peer& peer);
  void RoomListChanged(const std::string& gameVersion);

  [[nodiscard]] static std::int32_t MasterOf(const Room& room);
  [[nodiscard]] static std::int32_t OwnerOf(const Room& room, std::int32_t viewId);
  [[nodiscard]] static RoomInfo InfoOf(const Room& room);
  [[nodiscard]] std::string Describe(const Peer& peer) const;

  ServerOutput& output_;
  ServerLimits limits_;
  LogSink log_;
  std::map<PeerId, Peer> peers_;
  std::map<RoomKey, Room> rooms_;
  std::vector<std::uint8_t> scratch_;
};

}  // namespace chicane::rooms
