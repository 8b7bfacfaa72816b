#pragma once
// The wire protocol between room clients and the room server: one struct and one Serialize
// function per message, shared by WireWriter, WireReader and WireMeasurer, and the table of
// message types. A message on the wire is its type byte followed by its fields.
//
// Fields named `sender` are written by clients as anything and overwritten by the server with
// the actor number of the connection the message came from.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/Value.h"
#include "platform/rooms/PlayerProperties.h"
#include "platform/rooms/RoomInfo.h"
#include "platform/rooms/TargetGroup.h"
#include "platform/rooms/ViewState.h"

namespace chicane::rooms {

// 2: values may be raw bytes, which the car state is packed into.
inline constexpr std::uint8_t kProtocolVersion = 2;

// Limits on every field. Clients refuse to send beyond them, the server drops a client whose
// message breaks them.
inline constexpr std::size_t kMaxClientMessageBytes = 4096;
inline constexpr std::size_t kMaxServerMessageBytes = 65536;
inline constexpr std::size_t kMaxNameBytes = 64;      // room names, nicknames, game versions
inline constexpr std::size_t kMaxKeyBytes = 32;       // property keys
inline constexpr std::size_t kMaxMethodBytes = 64;    // remote call and template names
inline constexpr std::size_t kMaxTextValueBytes = 1024;
inline constexpr std::size_t kMaxBytesValue = 256;
inline constexpr std::size_t kMaxValues = 64;         // arguments, creation data, one state
inline constexpr std::size_t kMaxPropertiesPerUpdate = 32;
inline constexpr std::size_t kMaxStatesPerMessage = 32;
inline constexpr std::size_t kMaxListedRooms = 500;
inline constexpr std::size_t kMaxPlayersPerRoom = 16;

// Which ENet-style channel a message travels on.
enum class Channel : std::uint8_t {
  Reliable = 0,    // ordered, retransmitted: everything that changes room state
  Unreliable = 1,  // sequenced, may be lost: state streams and clock pings
};

enum class Operation : std::uint8_t {
  CreateRoom = 0,  // the failure answers a CreateRoom
  JoinRoom = 1,    // the failure answers a JoinRoom
};

enum class MessageType : std::uint8_t {
  Hello = 0,            // client: first message, version and nickname
  Welcome = 1,          // server: the connection is accepted
  JoinLobby = 2,        // client: send me the room list from now on
  LobbyJoined = 3,      // server: the lobby is joined; a RoomList follows
  RoomList = 4,         // server: every listed room of the client's game version
  CreateRoom = 5,       // client: create a room and join it
  JoinRoom = 6,         // client: join a room by name
  JoinedRoom = 7,       // server: the client is in the room; cached creations follow
  OperationFailed = 8,  // server: a CreateRoom or JoinRoom was refused
  LeaveRoom = 9,        // client: leave the current room
  LeftRoom = 10,        // server: the room is left
  PlayerEntered = 11,   // server: another player joined the room
  PlayerLeft = 12,      // server: a player left the room
  SetProperties = 13,   // both: one update of a player's property table
  SetNickname = 14,     // both: a player's new nickname
  SetRoomOpen = 15,     // both: the room's open flag
  RemoteCall = 16,      // both: a call by name through a view
  Instantiate = 17,     // both: a networked creation
  Destroy = 18,         // both: a networked destruction
  States = 19,          // both: state stream samples of the sender's views
  Ping = 20,            // client: clock probe
  Pong = 21,            // server: clock probe answered with the server's time
  RoomListChanged = 22, // server: what changed in the room list since the last list or change
};
inline constexpr std::size_t kMessageTypeCount = 23;

struct PlayerEntry {
  std::int32_t actor = 0;
  std::string nickname;
  PlayerProperties properties;
  friend bool operator==(const PlayerEntry&, const PlayerEntry&) = default;
};

struct Hello {
  static constexpr MessageType kType = MessageType::Hello;
  std::uint8_t protocol = kProtocolVersion;
  std::string gameVersion;
  std::string nickname;
  friend bool operator==(const Hello&, const Hello&) = default;
};
struct Welcome {
  static constexpr MessageType kType = MessageType::Welcome;
  friend bool operator==(const Welcome&, const Welcome&) = default;
};
struct JoinLobby {
  static constexpr MessageType kType = MessageType::JoinLobby;
  friend bool operator==(const JoinLobby&, const JoinLobby&) = default;
};
struct LobbyJoined {
  static constexpr MessageType kType = MessageType::LobbyJoined;
  friend bool operator==(const LobbyJoined&, const LobbyJoined&) = default;
};
struct RoomList {
  static constexpr MessageType kType = MessageType::RoomList;
  std::vector<RoomInfo> rooms;
  friend bool operator==(const RoomList&, const RoomList&) = default;
};
// Applied to the list the client holds, it gives the server's list: rooms in `changed` are
// new or replace the room of their name, rooms named in `removed` are no longer listed.
struct RoomListChanged {
  static constexpr MessageType kType = MessageType::RoomListChanged;
  std::vector<RoomInfo> changed;
  std::vector<std::string> removed;
  friend bool operator==(const RoomListChanged&, const RoomListChanged&) = default;
};
struct CreateRoom {
  static constexpr MessageType kType = MessageType::CreateRoom;
  std::string name;
  std::uint8_t maxPlayers = 4;
  bool open = true;
  bool visible = true;
  PlayerProperties properties;  // the creator's, set before it joined
  friend bool operator==(const CreateRoom&, const CreateRoom&) = default;
};
struct JoinRoom {
  static constexpr MessageType kType = MessageType::JoinRoom;
  std::string name;
  PlayerProperties properties;
  friend bool operator==(const JoinRoom&, const JoinRoom&) = default;
};
struct JoinedRoom {
  static constexpr MessageType kType = MessageType::JoinedRoom;
  RoomInfo room;
  std::int32_t localActor = 0;
  bool created = false;
  std::vector<PlayerEntry> players;  // actor-number order, the joiner included
  friend bool operator==(const JoinedRoom&, const JoinedRoom&) = default;
};
struct OperationFailed {
  static constexpr MessageType kType = MessageType::OperationFailed;
  Operation operation = Operation::CreateRoom;
  std::int32_t code = 0;
  std::string reason;
  friend bool operator==(const OperationFailed&, const OperationFailed&) = default;
};
struct LeaveRoom {
  static constexpr MessageType kType = MessageType::LeaveRoom;
  friend bool operator==(const LeaveRoom&, const LeaveRoom&) = default;
};
struct LeftRoom {
  static constexpr MessageType kType = MessageType::LeftRoom;
  friend bool operator==(const LeftRoom&, const LeftRoom&) = default;
};
struct PlayerEntered {
  static constexpr MessageType kType = MessageType::PlayerEntered;
  PlayerEntry player;
  friend bool operator==(const PlayerEntered&, const PlayerEntered&) = default;
};
struct PlayerLeft {
  static constexpr MessageType kType = MessageType::PlayerLeft;
  std::int32_t actor = 0;
  friend bool operator==(const PlayerLeft&, const PlayerLeft&) = default;
};
struct SetProperties {
  static constexpr MessageType kType = MessageType::SetProperties;
  std::int32_t sender = 0;
  std::int32_t actor = 0;  // whose table changes
  PlayerProperties properties;
  friend bool operator==(const SetProperties&, const SetProperties&) = default;
};
struct SetNickname {
  static constexpr MessageType kType = MessageType::SetNickname;
  std::int32_t sender = 0;
  std::string nickname;
  friend bool operator==(const SetNickname&, const SetNickname&) = default;
};
struct SetRoomOpen {
  static constexpr MessageType kType = MessageType::SetRoomOpen;
  std::int32_t sender = 0;
  bool open = true;
  friend bool operator==(const SetRoomOpen&, const SetRoomOpen&) = default;
};
struct RemoteCall {
  static constexpr MessageType kType = MessageType::RemoteCall;
  std::int32_t sender = 0;
  std::int32_t viewId = 0;
  std::string method;
  TargetGroup target = TargetGroup::All;
  Values args;
  friend bool operator==(const RemoteCall&, const RemoteCall&) = default;
};
struct Instantiate {
  static constexpr MessageType kType = MessageType::Instantiate;
  std::int32_t sender = 0;
  std::int32_t viewId = 0;
  std::string templateName;
  Vector3 position;
  Quaternion rotation;
  std::int32_t group = 0;
  Values data;
  friend bool operator==(const Instantiate&, const Instantiate&) = default;
};
struct Destroy {
  static constexpr MessageType kType = MessageType::Destroy;
  std::int32_t sender = 0;
  std::int32_t viewId = 0;
  friend bool operator==(const Destroy&, const Destroy&) = default;
};
struct States {
  static constexpr MessageType kType = MessageType::States;
  std::int32_t sender = 0;
  std::uint32_t sequence = 0;  // per sender, rising; receivers drop what is not newer
  std::vector<ViewState> states;
  friend bool operator==(const States&, const States&) = default;
};
struct Ping {
  static constexpr MessageType kType = MessageType::Ping;
  double clientTime = 0;
  friend bool operator==(const Ping&, const Ping&) = default;
};
struct Pong {
  static constexpr MessageType kType = MessageType::Pong;
  double clientTime = 0;
  double serverTime = 0;
  friend bool operator==(const Pong&, const Pong&) = default;
};

// In MessageType order: the index of an alternative is its type byte.
using Message = std::variant<Hello, Welcome, JoinLobby, LobbyJoined, RoomList, CreateRoom,
                             JoinRoom, JoinedRoom, OperationFailed, LeaveRoom, LeftRoom,
                             PlayerEntered, PlayerLeft, SetProperties, SetNickname, SetRoomOpen,
                             RemoteCall, Instantiate, Destroy, States, Ping, Pong, RoomListChanged>;

struct MessageInfo {
  MessageType type;
  std::string_view name;
  Channel channel;
  bool fromClient;  // a client may send it
  bool fromServer;  // the server may send it
};

inline constexpr std::array<MessageInfo, kMessageTypeCount> kMessageTable{{
    {MessageType::Hello, "Hello", Channel::Reliable, true, false},
    {MessageType::Welcome, "Welcome", Channel::Reliable, false, true},
    {MessageType::JoinLobby, "JoinLobby", Channel::Reliable, true, false},
    {MessageType::LobbyJoined, "LobbyJoined", Channel::Reliable, false, true},
    {MessageType::RoomList, "RoomList", Channel::Reliable, false, true},
    {MessageType::CreateRoom, "CreateRoom", Channel::Reliable, true, false},
    {MessageType::JoinRoom, "JoinRoom", Channel::Reliable, true, false},
    {MessageType::JoinedRoom, "JoinedRoom", Channel::Reliable, false, true},
    {MessageType::OperationFailed, "OperationFailed", Channel::Reliable, false, true},
    {MessageType::LeaveRoom, "LeaveRoom", Channel::Reliable, true, false},
    {MessageType::LeftRoom, "LeftRoom", Channel::Reliable, false, true},
    {MessageType::PlayerEntered, "PlayerEntered", Channel::Reliable, false, true},
    {MessageType::PlayerLeft, "PlayerLeft", Channel::Reliable, false, true},
    {MessageType::SetProperties, "SetProperties", Channel::Reliable, true, true},
    {MessageType::SetNickname, "SetNickname", Channel::Reliable, true, true},
    {MessageType::SetRoomOpen, "SetRoomOpen", Channel::Reliable, true, true},
    {MessageType::RemoteCall, "RemoteCall", Channel::Reliable, true, true},
    {MessageType::Instantiate, "Instantiate", Channel::Reliable, true, true},
    {MessageType::Destroy, "Destroy", Channel::Reliable, true, true},
    {MessageType::States, "States", Channel::Unreliable, true, true},
    {MessageType::Ping, "Ping", Channel::Unreliable, true, false},
    {MessageType::Pong, "Pong", Channel::Unreliable, false, true},
    {MessageType::RoomListChanged, "RoomListChanged", Channel::Reliable, false, true},
}};

namespace detail {
template <std::size_t... I>
consteval bool TableMatches(std::index_sequence<I...>) {
  return ((kMessageTable[I].type == static_cast<MessageType>(I) &&
           std::variant_alternative_t<I, Message>::kType == static_cast<MessageType>(I)) &&
          ...);
}
}  // namespace detail
static_assert(std::variant_size_v<Message> == kMessageTypeCount);
static_assert(detail::TableMatches(std::make_index_sequence<kMessageTypeCount>{}),
              "kMessageTable, Message and MessageType must list the types in one order");

[[nodiscard]] constexpr const MessageInfo& InfoOf(MessageType type) {
  return kMessageTable[static_cast<std::size_t>(type)];
}

// ---- field serializers -------------------------------------------------------------------

template <typename S>
bool SerializeVector(S& s, Vector3& v) {
  return s.F32(v.x) && s.F32(v.y) && s.F32(v.z);
}
template <typename S>
bool SerializeQuaternion(S& s, Quaternion& q) {
  return s.F32(q.x) && s.F32(q.y) && s.F32(q.z) && s.F32(q.w);
}

namespace detail {
template <std::size_t... I>
Value ValueOfIndex(std::size_t index, std::index_sequence<I...>) {
  Value v;
  (void)((index == I && (v.emplace<I>(), true)) || ...);
  return v;
}
}  // namespace detail

template <typename S>
bool SerializeValue(S& s, Value& v) {
  std::uint8_t tag = static_cast<std::uint8_t>(v.index());
  if (!s.U8(tag)) return false;
  if constexpr (S::kReading) {
    if (tag >= std::variant_size_v<Value>) return false;
    v = detail::ValueOfIndex(tag, std::make_index_sequence<std::variant_size_v<Value>>{});
  }
  return std::visit(
      [&s](auto& x) -> bool {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::monostate>) return true;
        else if constexpr (std::is_same_v<T, bool>) return s.Bool(x);
        else if constexpr (std::is_same_v<T, std::int32_t>) return s.VarI32(x);
        else if constexpr (std::is_same_v<T, float>) return s.F32(x);
        else if constexpr (std::is_same_v<T, double>) return s.F64(x);
        else if constexpr (std::is_same_v<T, std::string>) return s.String(x, kMaxTextValueBytes);
        else if constexpr (std::is_same_v<T, Vector3>) return SerializeVector(s, x);
        else if constexpr (std::is_same_v<T, Quaternion>) return SerializeQuaternion(s, x);
        else return s.Blob(x, kMaxBytesValue);
      },
      v);
}

template <typename S, typename T, typename F>
bool SerializeVectorOf(S& s, std::vector<T>& items, std::size_t max, F&& each) {
  std::size_t n = items.size();
  if (!s.Count(n, max)) return false;
  if constexpr (S::kReading) items.resize(n);
  for (T& item : items)
    if (!each(s, item)) return false;
  return true;
}

template <typename S>
bool SerializeValues(S& s, Values& values) {
  return SerializeVectorOf(s, values, kMaxValues, [](S& st, Value& v) { return SerializeValue(st, v); });
}

// Player property values are the scalar kinds plus absent (a removal); no vectors or bytes.
[[nodiscard]] inline bool IsPropertyValue(const Value& v) {
  return !std::holds_alternative<Vector3>(v) && !std::holds_alternative<Quaternion>(v) &&
         !std::holds_alternative<Bytes>(v);
}

template <typename S>
bool SerializeProperties(S& s, PlayerProperties& props) {
  std::size_t n = props.size();
  if (!s.Count(n, kMaxPropertiesPerUpdate)) return false;
  if constexpr (S::kReading) {
    for (std::size_t i = 0; i < n; ++i) {
      std::string key;
      Value v;
      if (!s.String(key, kMaxKeyBytes) || key.empty() || !SerializeValue(s, v) || !IsPropertyValue(v))
        return false;
      // Writers send keys in table order, so anything else, a repeated key included, is forged.
      if (!props.empty() && !(props.rbegin()->first < key)) return false;
      props.emplace_hint(props.end(), std::move(key), std::move(v));
    }
    return true;
  } else {
    for (auto& [key, v] : props) {
      std::string k = key;
      if (k.empty() || !IsPropertyValue(v) || !s.String(k, kMaxKeyBytes) || !SerializeValue(s, v))
        return false;
    }
    return true;
  }
}

template <typename S>
bool SerializeRoomInfo(S& s, RoomInfo& r) {
  std::uint32_t count = static_cast<std::uint32_t>(r.playerCount);
  std::uint32_t max = static_cast<std::uint32_t>(r.maxPlayers);
  if (!s.String(r.name, kMaxNameBytes) || !s.Bool(r.open) || !s.Bool(r.visible) ||
      !s.VarU32(count) || !s.VarU32(max) || count > kMaxPlayersPerRoom || max > kMaxPlayersPerRoom)
    return false;
  r.playerCount = static_cast<std::int32_t>(count);
  r.maxPlayers = static_cast<std::int32_t>(max);
  return true;
}

template <typename S>
bool SerializePlayer(S& s, PlayerEntry& p) {
  return s.VarI32(p.actor) && s.String(p.nickname, kMaxNameBytes) && SerializeProperties(s, p.properties);
}

template <typename S>
bool SerializeViewState(S& s, ViewState& v) {
  return s.VarI32(v.viewId) && SerializeValues(s, v.values);
}

// ---- messages ----------------------------------------------------------------------------

template <typename S>
bool Serialize(S& s, Hello& m) {
  return s.U8(m.protocol) && s.String(m.gameVersion, kMaxNameBytes) && s.String(m.nickname, kMaxNameBytes);
}
template <typename S>
bool Serialize(S&, Welcome&) {
  return true;
}
template <typename S>
bool Serialize(S&, JoinLobby&) {
  return true;
}
template <typename S>
bool Serialize(S&, LobbyJoined&) {
  return true;
}
template <typename S>
bool Serialize(S& s, RoomList& m) {
  return SerializeVectorOf(s, m.rooms, kMaxListedRooms, [](S& st, RoomInfo& r) { return SerializeRoomInfo(st, r); });
}
template <typename S>
bool Serialize(S& s, RoomListChanged& m) {
  return SerializeVectorOf(s, m.changed, kMaxListedRooms, [](S& st, RoomInfo& r) { return SerializeRoomInfo(st, r); }) &&
         SerializeVectorOf(s, m.removed, kMaxListedRooms, [](S& st, std::string& name) { return st.String(name, kMaxNameBytes); });
}
template <typename S>
bool Serialize(S& s, CreateRoom& m) {
  return s.String(m.name, kMaxNameBytes) && s.U8(m.maxPlayers) && m.maxPlayers >= 1 &&
         m.maxPlayers <= kMaxPlayersPerRoom && s.Bool(m.open) && s.Bool(m.visible) &&
         SerializeProperties(s, m.properties);
}
template <typename S>
bool Serialize(S& s, JoinRoom& m) {
  return s.String(m.name, kMaxNameBytes) && SerializeProperties(s, m.properties);
}
template <typename S>
bool Serialize(S& s, JoinedRoom& m) {
  return SerializeRoomInfo(s, m.room) && s.VarI32(m.localActor) && s.Bool(m.created) &&
         SerializeVectorOf(s, m.players, kMaxPlayersPerRoom, [](S& st, PlayerEntry& p) { return SerializePlayer(st, p); });
}
template <typename S>
bool Serialize(S& s, OperationFailed& m) {
  return s.Enum(m.operation, Operation::JoinRoom) && s.VarI32(m.code) && s.String(m.reason, kMaxTextValueBytes);
}
template <typename S>
bool Serialize(S&, LeaveRoom&) {
  return true;
}
template <typename S>
bool Serialize(S&, LeftRoom&) {
  return true;
}
template <typename S>
bool Serialize(S& s, PlayerEntered& m) {
  return SerializePlayer(s, m.player);
}
template <typename S>
bool Serialize(S& s, PlayerLeft& m) {
  return s.VarI32(m.actor);
}
template <typename S>
bool Serialize(S& s, SetProperties& m) {
  return s.VarI32(m.sender) && s.VarI32(m.actor) && SerializeProperties(s, m.properties);
}
template <typename S>
bool Serialize(S& s, SetNickname& m) {
  return s.VarI32(m.sender) && s.String(m.nickname, kMaxNameBytes);
}
template <typename S>
bool Serialize(S& s, SetRoomOpen& m) {
  return s.VarI32(m.sender) && s.Bool(m.open);
}
template <typename S>
bool Serialize(S& s, RemoteCall& m) {
  return s.VarI32(m.sender) && s.VarI32(m.viewId) && s.String(m.method, kMaxMethodBytes) &&
         !m.method.empty() && s.Enum(m.target, kLastTargetGroup) && SerializeValues(s, m.args);
}
template <typename S>
bool Serialize(S& s, Instantiate& m) {
  return s.VarI32(m.sender) && s.VarI32(m.viewId) && s.String(m.templateName, kMaxMethodBytes) &&
         !m.templateName.empty() && SerializeVector(s, m.position) &&
         SerializeQuaternion(s, m.rotation) && s.VarI32(m.group) && SerializeValues(s, m.data);
}
template <typename S>
bool Serialize(S& s, Destroy& m) {
  return s.VarI32(m.sender) && s.VarI32(m.viewId);
}
template <typename S>
bool Serialize(S& s, States& m) {
  return s.VarI32(m.sender) && s.VarU32(m.sequence) &&
         SerializeVectorOf(s, m.states, kMaxStatesPerMessage, [](S& st, ViewState& v) { return SerializeViewState(st, v); });
}
template <typename S>
bool Serialize(S& s, Ping& m) {
  return s.F64(m.clientTime);
}
template <typename S>
bool Serialize(S& s, Pong& m) {
  return s.F64(m.clientTime) && s.F64(m.serverTime);
}

}  // namespace chicane::rooms
