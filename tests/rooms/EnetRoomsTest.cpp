#include <enet/enet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

#include "Recorder.h"
#include "rooms/Codec.h"
#include "rooms/EnetClientTransport.h"
#include "rooms/EnetServerTransport.h"
#include "rooms/RoomClient.h"
#include "rooms/RoomServer.h"
#include "rooms/ViewIds.h"

namespace chicane::rooms::testing {
namespace {

using ::testing::ElementsAre;

// Short time-outs so that a vanished client is noticed within a second.
constexpr EnetOptions kQuick{300, 1000, 100};
// Every wait below gives up after this much wall time; it bounds the test, it is not a speed check.
constexpr double kPatience = 10.0;

struct EnetClient {
  Recorder events;
  std::unique_ptr<RoomClient> client;
};

class EnetRooms : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    transport = EnetServerTransport::Listen("127.0.0.1", 0, maxPeers, kQuick, error, sockets);
    ASSERT_NE(transport, nullptr) << error;
    server = std::make_unique<RoomServer>(*transport, limits, [this](std::string_view line) { log.emplace_back(line); });
  }

  EnetClient& AddClient(const std::string& nickname) {
    auto c = std::make_unique<EnetClient>();
    c->client = std::make_unique<RoomClient>(
        std::make_unique<EnetClientTransport>("127.0.0.1", transport->Port(), kQuick), nickname);
    c->client->AddListener(&c->events);
    clients.push_back(std::move(c));
    return *clients.back();
  }
  [[nodiscard]] double Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  void PumpOnce() {
    if (transport) transport->Service(*server, Now(), 1);
    for (auto& c : clients) c->client->Service(Now());
  }
  template <typename F>
  bool PumpUntil(F done) {
    const double giveUpAt = Now() + kPatience;
    while (!done()) {
      if (Now() > giveUpAt) return false;
      PumpOnce();
    }
    return true;
  }
  [[nodiscard]] bool LogHas(const std::string& piece) const {
    return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(piece) != std::string::npos; });
  }

  std::size_t maxPeers = 32;
  std::size_t sockets = 1;
  ServerLimits limits;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  std::vector<std::string> log;
  std::unique_ptr<EnetServerTransport> transport;
  std::unique_ptr<RoomServer> server;
  std::vector<std::unique_ptr<EnetClient>> clients;
};

TEST_F(EnetRooms, AWholeSessionRunsOverUdp) {
  EnetClient& a = AddClient("Alex");
  EnetClient& b = AddClient("Bo");
  ASSERT_TRUE(a.client->Connect("v1"));
  ASSERT_TRUE(b.client->Connect("v1"));
  ASSERT_TRUE(PumpUntil([&] { return a.client->IsConnected() && b.client->IsConnected(); }));
  ASSERT_TRUE(a.client->JoinLobby());
  ASSERT_TRUE(b.client->JoinLobby());
  ASSERT_TRUE(PumpUntil([&] { return a.client->InLobby() && b.client->InLobby(); }));

  ASSERT_TRUE(a.client->SetPlayerProperties(0, {{"car", std::int32_t{2}}}));
  ASSERT_TRUE(a.client->CreateRoom("Alex", {}));
  ASSERT_TRUE(PumpUntil([&] { return a.client->InRoom() && b.client->RoomList().size() == 1; }));
  EXPECT_EQ(b.client->RoomList()[0], (RoomInfo{"Alex", true, true, 1, 4}));
  ASSERT_TRUE(b.client->JoinRoom("Alex"));
  ASSERT_TRUE(PumpUntil([&] { return b.client->InRoom() && a.client->PlayerList().size() == 2; }));
  EXPECT_EQ(ValueOr<std::int32_t>(b.client->OtherPlayers().at(0).properties.at("car"), 0), 2);

  const std::int32_t car = a.client->Instantiate("Car2", {0, 1, 0}, Quaternion::Identity(), 0, {});
  ASSERT_TRUE(a.client->RemoteCall(car, "ReceiveColor", TargetGroup::All, {std::int32_t{3}}));
  ASSERT_TRUE(b.client->RemoteCall(5, "ConfirmLoad", TargetGroup::MasterClient, {}));
  ASSERT_TRUE(PumpUntil([&] { return !b.events.With("call").empty() && !a.events.With("call 5").empty(); }));
  EXPECT_THAT(b.events.With("create "), ElementsAre("create 1001 Car2 by 1"));
  EXPECT_THAT(b.events.With("call"), ElementsAre("call 1001 ReceiveColor from 1 [3]"));
  EXPECT_THAT(a.events.With("call 5"), ElementsAre("call 5 ConfirmLoad from 2 []"));

  // Twenty states a second for a second and a half.
  int sent = 0;
  double nextAt = Now();
  ASSERT_TRUE(PumpUntil([&] {
    if (sent < 30 && a.client->StateSendDue(Now())) {
      a.client->SendStates(Now(), {{car, {static_cast<float>(sent), Vector3{1, 2, 3}, Quaternion::Identity()}}});
      ++sent;
      nextAt = Now() + 0.2;
    }
    return sent == 30 && Now() > nextAt;
  }));
  ASSERT_GT(b.events.states.size(), 20u);
  for (std::size_t i = 1; i < b.events.states.size(); ++i)
    EXPECT_LT(ValueOr<float>(b.events.states[i - 1][0], 0), ValueOr<float>(b.events.states[i][0], 0));
  EXPECT_NEAR(a.client->ServerTime(Now()), b.client->ServerTime(Now()), 0.05);

  ASSERT_TRUE(b.client->LeaveRoom());
  ASSERT_TRUE(PumpUntil([&] { return !b.events.With("left room").empty() && !a.events.With("left").empty(); }));
  EXPECT_THAT(a.events.With("left"), ElementsAre("left 2"));
  b.client->Disconnect();
  ASSERT_TRUE(PumpUntil([&] { return LogHas("goodbye"); }));
  EXPECT_TRUE(LogHas("room \"Alex\" created"));
  EXPECT_TRUE(LogHas("joined room \"Alex\""));
}

TEST_F(EnetRooms, AClientThatVanishesIsTimedOutAndReportedAsLeft) {
  EnetClient& a = AddClient("Alex");
  ASSERT_TRUE(a.client->Connect("v1"));
  ASSERT_TRUE(PumpUntil([&] { return a.client->IsConnected(); }));
  ASSERT_TRUE(a.client->CreateRoom("Room", {}));
  ASSERT_TRUE(PumpUntil([&] { return a.client->InRoom(); }));

  // A bare ENet host that joins and then disappears without a word.
  ENetHost* host = enet_host_create(nullptr, 1, 2, 0, 0);
  ASSERT_NE(host, nullptr);
  ENetAddress address{};
  enet_address_set_host(&address, "127.0.0.1");
  address.port = transport->Port();
  ENetPeer* peer = enet_host_connect(host, &address, 2, 0);
  const auto send = [&](const Message& m) {
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(Encode(m, bytes));
    enet_peer_send(peer, 0, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
  };
  bool connected = false;
  ASSERT_TRUE(PumpUntil([&] {
    ENetEvent e;
    while (enet_host_service(host, &e, 0) > 0) {
      if (e.type == ENET_EVENT_TYPE_CONNECT) {
        connected = true;
        send(Hello{kProtocolVersion, "v1", "Ghost"});
        send(JoinRoom{"Room", {}});
        enet_host_flush(host);
      }
      if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
    }
    return connected && a.client->PlayerList().size() == 2;
  }));
  enet_host_destroy(host);

  ASSERT_TRUE(PumpUntil([&] { return !a.events.With("left").empty(); }));
  EXPECT_THAT(a.events.With("left"), ElementsAre("left 2"));
  EXPECT_TRUE(LogHas("timed out"));
  EXPECT_TRUE(a.client->IsConnected());
}

// A server that shuts down says so, and its players are told that, not that the line broke.
TEST_F(EnetRooms, AServerThatStopsTellsItsClientsWhy) {
  EnetClient& a = AddClient("Alex");
  ASSERT_TRUE(a.client->Connect("v1"));
  ASSERT_TRUE(PumpUntil([&] { return a.client->IsConnected(); }));
  server.reset();
  transport.reset();

  ASSERT_TRUE(PumpUntil([&] { return !a.client->IsConnected(); }));
  EXPECT_THAT(a.events.With("disconnected"), ElementsAre("disconnected the server closed the connection"));
}

// A bare ENet host with ENet's own packet limit, as a hostile program would use, serviced by
// the test or left alone so that it acknowledges nothing.
struct BareClient {
  ENetHost* host = nullptr;
  ENetPeer* peer = nullptr;
  bool connected = false;

  BareClient(std::uint16_t port) {
    host = enet_host_create(nullptr, 1, 2, 0, 0);
    ENetAddress address{};
    enet_address_set_host(&address, "127.0.0.1");
    address.port = port;
    if (host != nullptr) peer = enet_host_connect(host, &address, 2, 0);
  }
  ~BareClient() {
    if (host != nullptr) enet_host_destroy(host);
  }
  void Service() {
    ENetEvent e;
    while (enet_host_service(host, &e, 0) > 0) {
      if (e.type == ENET_EVENT_TYPE_CONNECT) connected = true;
      if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
    }
  }
};

struct PacketCase {
  const char* name;
  std::size_t bytes;
  bool reachesTheOtherEnd;
};

// The server takes packets up to a client message and refuses longer ones at their first
// fragment, before it sets any memory aside for them.
TEST_F(EnetRooms, PacketsLongerThanAClientMessageAreRefusedBeforeTheyAreReassembled) {
  const std::vector<PacketCase> cases{
      {"the longest client message", kMaxClientMessageBytes, true},
      {"one byte longer", kMaxClientMessageBytes + 1, false},
      {"31 MB", 31u << 20, false},
  };
  for (const PacketCase& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    BareClient bare(transport->Port());
    ASSERT_NE(bare.peer, nullptr);
    ASSERT_TRUE(PumpUntil([&] {
      bare.Service();
      return bare.connected;
    }));
    // Not a message at all: whatever reaches the server is dropped as malformed.
    const std::vector<std::uint8_t> junk(c.bytes, 0xff);
    ASSERT_EQ(enet_peer_send(bare.peer, 0, enet_packet_create(junk.data(), junk.size(), ENET_PACKET_FLAG_RELIABLE)), 0);
    enet_host_flush(bare.host);
    const std::uint64_t before = transport->Traffic().receivedBytes;
    // ENet sends what fits its window; refused fragments are never acknowledged, so a
    // long packet stops after the first window, which is plenty for its first fragment.
    const std::size_t seen = std::min<std::size_t>(c.bytes, 32 * 1024);
    std::size_t mostWaiting = 0;
    ASSERT_TRUE(PumpUntil([&] {
      bare.Service();
      mostWaiting = std::max(mostWaiting, transport->WaitingBytes());
      return transport->Traffic().receivedBytes - before >= seen;
    }));
    PumpOnce();
    EXPECT_LE(mostWaiting, kMaxClientMessageBytes);
    EXPECT_EQ(LogHas(std::to_string(c.bytes) + " bytes)"), c.reachesTheOtherEnd);
  }
}

// The client's end: nothing longer than the longest server message is put together.
TEST_F(EnetRooms, AClientTakesNoPacketLongerThanAServerMessage) {
  server.reset();
  transport.reset();
  ENetAddress address{};
  enet_address_set_host(&address, "127.0.0.1");
  address.port = 0;
  ENetHost* bareServer = enet_host_create(&address, 1, 2, 0, 0);
  ASSERT_NE(bareServer, nullptr);
  for (const PacketCase& c : {PacketCase{"the longest server message", kMaxServerMessageBytes, true},
                              PacketCase{"one byte longer", kMaxServerMessageBytes + 1, false}}) {
    SCOPED_TRACE(c.name);
    EnetClientTransport client("127.0.0.1", bareServer->address.port, kQuick);
    client.Open(Now());
    std::vector<TransportEvent> events;
    ENetPeer* peer = nullptr;
    const auto pump = [&] {
      ENetEvent e;
      while (enet_host_service(bareServer, &e, 0) > 0) {
        if (e.type == ENET_EVENT_TYPE_CONNECT) peer = e.peer;
        if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
      }
      client.Poll(Now(), events);
    };
    ASSERT_TRUE(PumpUntil([&] {
      pump();
      return peer != nullptr && !events.empty();
    }));
    events.clear();
    const std::vector<std::uint8_t> junk(c.bytes, 0xff);
    ASSERT_EQ(enet_peer_send(peer, 0, enet_packet_create(junk.data(), junk.size(), ENET_PACKET_FLAG_RELIABLE)), 0);
    const std::uint32_t sentBefore = bareServer->totalSentData;
    // Half of it is out: the first fragment has long arrived, refused or taken.
    ASSERT_TRUE(PumpUntil([&] {
      pump();
      return bareServer->totalSentData - sentBefore >= c.bytes / 2 && (!c.reachesTheOtherEnd || !events.empty());
    }));
    pump();
    const bool got = std::any_of(events.begin(), events.end(), [&](const TransportEvent& e) {
      return e.kind == TransportEvent::Kind::Received && e.bytes.size() == c.bytes;
    });
    EXPECT_EQ(got, c.reachesTheOtherEnd);
    enet_peer_reset(peer);
  }
  enet_host_destroy(bareServer);
}

TEST_F(EnetRooms, StateStreamsKeepFlowingUnderReliableLoad) {
  EnetClient& a = AddClient("Alex");
  EnetClient& b = AddClient("Bo");
  ASSERT_TRUE(a.client->Connect("v1"));
  ASSERT_TRUE(b.client->Connect("v1"));
  ASSERT_TRUE(PumpUntil([&] { return a.client->IsConnected() && b.client->IsConnected(); }));
  ASSERT_TRUE(a.client->CreateRoom("Room", {}));
  ASSERT_TRUE(PumpUntil([&] { return a.client->InRoom(); }));
  ASSERT_TRUE(b.client->JoinRoom("Room"));
  ASSERT_TRUE(PumpUntil([&] { return b.client->InRoom() && a.client->PlayerList().size() == 2; }));
  const std::int32_t car = a.client->Instantiate("Car0", {}, Quaternion::Identity(), 0, {});
  a.client->SetSendRate(200);

  // Bursts of large reliable calls make the round trip swing, which is what lowers ENet's
  // default throttle; the stream is paced at the owner's send rate meanwhile.
  const int kStates = 300;
  int sent = 0;
  std::size_t calls = 0;
  ASSERT_TRUE(PumpUntil([&] {
    if (sent < kStates && a.client->StateSendDue(Now())) {
      a.client->SendStates(Now(), {{car, {static_cast<float>(sent)}}});
      ++sent;
      if (sent % 10 == 0) {
        for (int i = 0; i < 8; ++i) a.client->RemoteCall(car, "Load", TargetGroup::Others, {std::string(900, 'x')});
        calls += 8;
      }
    }
    return sent == kStates && b.events.With("call").size() == calls;
  }));
  const std::size_t got = b.events.states.size();
  EXPECT_GE(got, static_cast<std::size_t>(kStates * 9 / 10)) << "states received " << got << " of " << kStates;
}

// Two sockets on one port, as a server past one ENet host's peers has them, with room for
// nine clients in all and the state tick of a server on a network.
class EnetSharedPort : public EnetRooms {
 protected:
  EnetSharedPort() {
    maxPeers = 9;
    sockets = 2;
    limits.stateTick = kNetworkStateTick;
  }
  // The server goes first and tells every client, so that no client waits for a goodbye that
  // an unserviced server would never answer.
  void TearDown() override {
    transport.reset();
    PumpUntil([&] {
      return std::none_of(clients.begin(), clients.end(), [](const auto& c) { return c->client->IsConnected(); });
    });
  }
};

TEST_F(EnetSharedPort, ClientsOnEitherSocketShareRoomsAndHearEveryCar) {
  ASSERT_EQ(transport->SocketCount(), 2u);
  constexpr int kRooms = 2;
  constexpr int kPerRoom = 4;
  for (int i = 0; i < kRooms * kPerRoom; ++i) ASSERT_TRUE(AddClient("P" + std::to_string(i)).client->Connect("v1"));
  ASSERT_TRUE(PumpUntil([&] {
    return std::all_of(clients.begin(), clients.end(), [](const auto& c) { return c->client->IsConnected(); });
  }));
  const std::vector<std::size_t> spread = transport->ConnectionsBySocket();
  ASSERT_EQ(spread.size(), 2u);
  EXPECT_EQ(spread[0] + spread[1], static_cast<std::size_t>(kRooms * kPerRoom));

  for (int r = 0; r < kRooms; ++r) ASSERT_TRUE(clients[r * kPerRoom]->client->CreateRoom("R" + std::to_string(r), {}));
  ASSERT_TRUE(PumpUntil([&] { return clients[0]->client->InRoom() && clients[kPerRoom]->client->InRoom(); }));
  for (int i = 1; i < kRooms * kPerRoom; ++i) {
    if (i % kPerRoom == 0) continue;
    ASSERT_TRUE(clients[i]->client->JoinRoom("R" + std::to_string(i / kPerRoom)));
  }
  ASSERT_TRUE(PumpUntil([&] {
    return std::all_of(clients.begin(), clients.end(), [](const auto& c) { return c->client->PlayerList().size() == 4; });
  }));

  std::vector<std::int32_t> cars;
  for (auto& c : clients) cars.push_back(c->client->Instantiate("Car0", {}, Quaternion::Identity(), 0, {}));
  // Each car streams its player's index; a player hears the three others of its room, none of
  // itself or of the other room, through the held ticks.
  const auto heard = [](const EnetClient& c) {
    std::set<int> from;
    for (const Values& v : c.events.states) from.insert(static_cast<int>(ValueOr<float>(v.at(0), -1)));
    return from;
  };
  const auto others = [&](int i) {
    std::set<int> in;
    for (int j = i / kPerRoom * kPerRoom; j < (i / kPerRoom + 1) * kPerRoom; ++j)
      if (j != i) in.insert(j);
    return in;
  };
  ASSERT_TRUE(PumpUntil([&] {
    for (std::size_t i = 0; i < clients.size(); ++i)
      if (clients[i]->client->StateSendDue(Now()))
        clients[i]->client->SendStates(Now(), {{cars[i], {static_cast<float>(i)}}});
    for (int i = 0; i < kRooms * kPerRoom; ++i)
      if (heard(*clients[i]).size() < kPerRoom - 1) return false;
    return true;
  }));
  for (int i = 0; i < kRooms * kPerRoom; ++i) EXPECT_EQ(heard(*clients[i]), others(i)) << "player " << i;
}

TEST_F(EnetSharedPort, TheBoundOnConnectionsHoldsOverAllSockets) {
  for (std::size_t i = 0; i < maxPeers; ++i) ASSERT_TRUE(AddClient("P" + std::to_string(i)).client->Connect("v1"));
  ASSERT_TRUE(PumpUntil([&] {
    return std::all_of(clients.begin(), clients.end(), [](const auto& c) { return c->client->IsConnected(); });
  }));
  EnetClient& late = AddClient("Late");
  ASSERT_TRUE(late.client->Connect("v1"));
  ASSERT_TRUE(PumpUntil([&] { return !late.events.With("disconnected").empty(); }));
  EXPECT_THAT(late.events.With("disconnected"), ElementsAre("disconnected the server is full"));
  EXPECT_TRUE(std::all_of(clients.begin(), clients.end() - 1, [](const auto& c) { return c->client->IsConnected(); }));
  // A place that comes free is taken again.
  clients.front()->client->Disconnect();
  ASSERT_TRUE(PumpUntil([&] { return LogHas("goodbye"); }));
  EnetClient& next = AddClient("Next");
  ASSERT_TRUE(next.client->Connect("v1"));
  ASSERT_TRUE(PumpUntil([&] { return next.client->IsConnected(); }));
}

// The connections a transport reported, for tests that drive it without a room server.
struct ConnectionLog final : ServerInput {
  void OnConnect(PeerId peer, std::string_view, double) override { connected.push_back(peer); }
  void OnReceive(PeerId, std::span<const std::uint8_t>, double) override {}
  void OnDisconnect(PeerId, std::string_view, double) override {}
  void Update(double) override {}
  std::vector<PeerId> connected;
};

// One packet shared by two clients counts against both until each has it; when one client is
// dropped and a newcomer takes its place while the other still holds the packet, freeing the
// packet at last must not be taken out of the newcomer's count.
TEST(EnetServerTransport, QueuedBytesFollowASharedPacketAndSpareTheNextClientInAFreedPlace) {
  std::string error;
  // The usual time-outs: the client left alone must not be timed out while the test runs.
  const auto transport = EnetServerTransport::Listen("127.0.0.1", 0, 2, EnetOptions{}, error);
  ASSERT_NE(transport, nullptr) << error;
  ConnectionLog server;
  const auto start = std::chrono::steady_clock::now();
  const auto now = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  const auto pumpUntil = [&](std::initializer_list<BareClient*> serviced, const auto& done) {
    while (!done()) {
      if (now() > kPatience) return false;
      transport->Service(server, now(), 1);
      for (BareClient* c : serviced) c->Service();
    }
    return true;
  };
  // Connected one after the other, so that the first connection is the client to drop.
  BareClient dropped(transport->Port());
  ASSERT_TRUE(pumpUntil({&dropped}, [&] { return server.connected.size() == 1; }));
  BareClient holder(transport->Port());
  ASSERT_TRUE(pumpUntil({&dropped, &holder}, [&] { return server.connected.size() == 2; }));
  const PeerId first = server.connected[0];
  const PeerId second = server.connected[1];

  const std::vector<std::uint8_t> bytes(100, 7);
  transport->SendToEach(std::array{first, second}, Channel::Reliable, bytes);
  transport->Service(server, now(), 0);
  EXPECT_EQ(transport->QueuedBytes(first), 100u);
  EXPECT_EQ(transport->QueuedBytes(second), 100u);

  // From here on the holder is left alone: it keeps the packet unacknowledged.
  transport->Drop(first, DropKind::Discard);
  EXPECT_EQ(transport->QueuedBytes(first), 0u);
  EXPECT_EQ(transport->QueuedBytes(second), 100u);
  ASSERT_TRUE(pumpUntil({&dropped}, [&] { return dropped.peer->state == ENET_PEER_STATE_DISCONNECTED; }));
  BareClient newcomer(transport->Port());
  ASSERT_TRUE(pumpUntil({&newcomer}, [&] { return server.connected.size() == 3; }));
  const PeerId third = server.connected[2];
  EXPECT_NE(third, first);
  EXPECT_EQ(transport->QueuedBytes(third), 0u);

  ASSERT_TRUE(pumpUntil({&holder, &newcomer}, [&] { return transport->QueuedBytes(second) == 0; }));
  EXPECT_EQ(transport->QueuedBytes(third), 0u);
}

TEST(EnetServerTransport, APortInUseIsRefusedWithOneSocketOrSeveral) {
  std::string error;
  const auto first = EnetServerTransport::Listen("127.0.0.1", 0, 8, kQuick, error, 2);
  ASSERT_NE(first, nullptr) << error;
  const std::uint16_t port = first->Port();
  // Neither a plain host nor another group may take a port that a group holds, and no group one
  // that a plain host holds: sharing is only ever among one server's own sockets.
  for (const std::size_t sockets : {1u, 2u}) {
    error.clear();
    EXPECT_EQ(EnetServerTransport::Listen("127.0.0.1", port, 8, kQuick, error, sockets), nullptr) << sockets;
    EXPECT_EQ(error, "cannot bind UDP port " + std::to_string(port));
  }
  const auto plain = EnetServerTransport::Listen("127.0.0.1", 0, 8, kQuick, error);
  ASSERT_NE(plain, nullptr) << error;
  EXPECT_EQ(EnetServerTransport::Listen("127.0.0.1", plain->Port(), 8, kQuick, error, 2), nullptr);
}

}  // namespace
}  // namespace chicane::rooms::testing
