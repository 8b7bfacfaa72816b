#include "HostileRun.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

#include "GarbageSender.h"
#include "rooms/Codec.h"
#include "rooms/Text.h"
#include "rooms/ViewIds.h"

namespace chicane::hostile {

namespace {

using rooms::Cat;

// Scene views of the race and the lobby, fixed in their content files.
constexpr std::int32_t kRaceView = 1;
constexpr std::int32_t kLobbyView = 2;
constexpr double kPingInterval = 0.1;
// What the loads may cost before they count as taken: memory for all oversized packets
// together, lobby messages per reading peer and second, and the canary's round trip.
constexpr std::uint64_t kOversizedGrowthKiB = 16 * 1024;
constexpr double kLobbyMessagesPerPeerSecond = 6;
constexpr double kWorstPingSeconds = 1.0;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

[[nodiscard]] std::string Seconds(double s) { return Cat(static_cast<int>(s * 1000), " ms"); }

[[nodiscard]] std::string MiB(std::uint64_t kib) { return Cat(kib / 1024, " MiB"); }

}  // namespace

HostileRun::HostileRun(HostileOptions options) : options_(std::move(options)) {}

HostileRun::~HostileRun() = default;

double HostileRun::Now() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

void HostileRun::Note(std::string name, std::string tried, std::string serverLog, std::string seen) {
  ActRecord record;
  record.name = std::move(name);
  record.tried = std::move(tried);
  record.serverLog = std::move(serverLog);
  record.seen = std::move(seen);
  report_.acts.push_back(std::move(record));
}

std::uint64_t HostileRun::ResidentKiB() const {
  if (options_.serverPid <= 0) return 0;
  const std::optional<ServerMemory> memory = ReadServerMemory(options_.serverPid);
  return memory ? memory->residentKiB : 0;
}

void HostileRun::Pump(double seconds) {
  const double until = Now() + seconds;
  do {
    const double now = Now();
    if (canary_) {
      canary_->Service();
      if (canary_->Connected() && now >= nextPingAt_ && canary_->Send(rooms::Ping{now})) {
        ++report_.pingsSent;
        nextPingAt_ = now + kPingInterval;
      }
      for (rooms::Message& m : canary_->Inbox()) {
        if (const auto* pong = std::get_if<rooms::Pong>(&m)) {
          ++report_.pongs;
          report_.worstPingSeconds = std::max(report_.worstPingSeconds, now - pong->clientTime);
        }
      }
      canary_->Inbox().clear();
    }
    if (member_) {
      member_->Service();
      ReadInbox();
    }
    for (auto& peer : crowd_) peer->Service();
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  } while (Now() < until);
}

template <typename F>
bool HostileRun::PumpUntil(F done, const std::string& waitingFor) {
  const double giveUpAt = Now() + options_.patienceSeconds;
  while (!done()) {
    if (Now() > giveUpAt) {
      report_.failure = Cat("gave up waiting for ", waitingFor);
      return false;
    }
    Pump(0.005);
  }
  return true;
}

void HostileRun::ReadInbox() {
  for (rooms::Message& m : member_->Inbox()) {
    if (auto* list = std::get_if<rooms::RoomList>(&m)) {
      lobby_.clear();
      for (RoomInfo& r : list->rooms) lobby_[r.name] = r;
    } else if (auto* changes = std::get_if<rooms::RoomListChanged>(&m)) {
      for (const std::string& name : changes->removed) lobby_.erase(name);
      for (RoomInfo& r : changes->changed) lobby_[r.name] = r;
    } else if (auto* joined = std::get_if<rooms::JoinedRoom>(&m)) {
      actor_ = joined->localActor;
    } else if (auto* made = std::get_if<rooms::Instantiate>(&m)) {
      views_[made->viewId] = made->sender;
    } else if (auto* gone = std::get_if<rooms::Destroy>(&m)) {
      views_.erase(gone->viewId);
    } else if (auto* call = std::get_if<rooms::RemoteCall>(&m)) {
      ++calls_[call->method];
    }
  }
  member_->Inbox().clear();
}

std::size_t HostileRun::CallsSeen(const std::string& method) const {
  auto it = calls_.find(method);
  return it == calls_.end() ? 0 : it->second;
}

std::unique_ptr<BarePeer> HostileRun::Greeted(const std::string& nickname) {
  auto peer = std::make_unique<BarePeer>(options_.host, options_.port);
  BarePeer& p = *peer;
  const double giveUpAt = Now() + 10;
  while (!p.Connected() && !p.Lost() && Now() < giveUpAt) {
    p.Service();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  p.Send(rooms::Hello{rooms::kProtocolVersion, options_.gameVersion, nickname});
  return peer;
}

RunReport HostileRun::Run() {
  if (options_.serverPid > 0) report_.memoryBefore = ReadServerMemory(options_.serverPid);
  canary_ = Greeted("Canary");
  member_ = Greeted("Mallory");
  member_->Send(rooms::JoinLobby{});
  if (!JoinPlayersRoom()) return report_;
  ForgeInTheLobby();
  options_.progress("the lobby acts are sent");
  if (!ForgeWhileTheRaceLoads()) return report_;
  ForgeDuringTheRace();
  SendMalformedMessages();
  SendOversizedPackets();
  SendGarbageDatagrams();
  AmplifyTheLobby();
  FloodCreations();
  // Time for the server to let go of what the load steps left, and to trim its heap.
  crowd_.clear();
  Pump(3.0);
  if (options_.serverPid > 0) report_.memoryAfter = ReadServerMemory(options_.serverPid);
  report_.completed = true;
  return report_;
}

bool HostileRun::JoinPlayersRoom() {
  const bool ready = PumpUntil(
      [&] {
        auto it = lobby_.find(options_.room);
        return it != lobby_.end() && it->second.playerCount >= options_.playersBeforeJoining;
      },
      Cat(options_.playersBeforeJoining, " players in room \"", options_.room, "\""));
  if (!ready) return false;
  const PlayerProperties props{{"avatar", std::string()},
                               {"car", std::int32_t{0}},
                               {"spawn", std::int32_t{2}},
                               {"tuning", std::string("000000000")}};
  member_->Send(rooms::JoinRoom{options_.room, props});
  return PumpUntil([&] { return actor_ != 0; }, "the join");
}

void HostileRun::Forge(const std::string& act, std::int32_t view, const std::string& method,
                       const std::vector<Values>& argumentSets) {
  for (const Values& args : argumentSets) member_->Send(rooms::RemoteCall{1, view, method, TargetGroup::All, args});
  Note(act, Cat("\"", method, "\" through view ", view, ", ", argumentSets.size(), " argument sets"), "", "");
  report_.acts.back().deviceLog = Cat("(Dropped|Refused) remote call '", method, "' from actor ", actor_);
}

void HostileRun::ForgeInTheLobby() {
  // Master-only in the lobby: a track index out of range, and one in range that would move
  // every player to another track.
  Forge("UpdateTrack from a non-master", kLobbyView, "UpdateTrack", {{std::int32_t{99}}, {std::int32_t{-1}}, {std::int32_t{2}}});
  Forge("operation not declared remote", kLobbyView, "CallLoadRace", {{}});
  member_->Send(rooms::SetRoomOpen{1, false});
  member_->Send(rooms::SetProperties{1, 1, {{"car", std::int32_t{3}}}});
  Pump(0.5);
  Note("SetRoomOpen from a non-master", "close the players' room", "refused from \"Mallory\".*room open flag", "");
  Note("SetProperties of another player", "actor 1's \"car\" set to 3",
       "refused from \"Mallory\".*properties of actor 1", "");
}

bool HostileRun::ForgeWhileTheRaceLoads() {
  if (!PumpUntil([&] { return CallsSeen("LoadRace") > 0; }, "the race to load")) return false;
  // The players' cars and the master's bots, as their creations reach this member.
  const auto cars = [&] {
    std::vector<std::int32_t> ids;
    for (const auto& [view, creator] : views_)
      if (creator != actor_) ids.push_back(view);
    return ids;
  };
  if (!PumpUntil([&] { return cars().size() >= 2; }, "the players' cars")) return false;
  Pump(1.0);  // the bots
  const std::vector<std::int32_t> targets = cars();

  // Before this member confirms its load the master cannot have started the countdown, so a
  // forged start taken by any device would be the only one it has.
  Forge("StartCountdown from a non-master with junk times", kRaceView, "StartCountdown",
        {{kNaN}, {kInf}, {-kInf}, {-1e300}, {1e300}, {std::string("junk")}, {}});
  for (std::int32_t car : targets) {
    Forge(Cat("CorrectedTimeAndPosition on car ", car, " before the start"), car, "CorrectedTimeAndPosition",
          {{0.0f, std::int32_t{1}}, {std::numeric_limits<float>::quiet_NaN(), std::int32_t{-2147483647}}});
    Forge(Cat("OnNetworkInstantiate on car ", car), car, "OnNetworkInstantiate", {{}});
    // The owner's calls about its own car, from another player.
    Forge(Cat("ReceiveColor on car ", car, " from a non-owner"), car, "ReceiveColor", {{std::int32_t{7}}, {std::int32_t{-9}}});
    Forge(Cat("ReceiveColorRims on car ", car, " from a non-owner"), car, "ReceiveColorRims", {{std::int32_t{7}}});
    Forge(Cat("ReceiveTuning on car ", car, " from a non-owner"), car, "ReceiveTuning", {{std::string("999999999")}});
    Forge(Cat("ReceiveTuningBonus on car ", car, " from a non-owner"), car, "ReceiveTuningBonus", {{std::string("junk")}});
    Forge(Cat("NetInitAvatar on car ", car, " from a non-owner"), car, "NetInitAvatar", {{std::int32_t{-5}}, {std::string("x")}});
  }
  Forge("operations not declared remote on the race", kRaceView, "ResetToMenu", {{}});
  Forge("engine hooks called remotely", kRaceView, "Start", {{}});
  Pump(0.2);

  // What the server itself refuses about another player's car.
  const std::int32_t victim = targets.front();
  member_->Send(rooms::Destroy{1, victim});
  member_->Send(rooms::States{1, 1, {{victim, {Vector3{0, -100, 0}}}}});
  member_->Send(rooms::Instantiate{1, rooms::CreatorOf(victim) * rooms::kViewIdsPerActor + 999, "Car0",
                                   Vector3{}, Quaternion::Identity(), 0, {}});
  Pump(0.2);
  Note("Destroy of another player's car", Cat("view ", victim), "refused from \"Mallory\".*destruction of view", "");
  Note("States of another player's car", Cat("view ", victim, " moved 100 m down"),
       "refused from \"Mallory\".*state of a view that it does not own", "");
  Note("Instantiate in another player's id range", Cat("view ", rooms::CreatorOf(victim) * rooms::kViewIdsPerActor + 999),
       "refused from \"Mallory\".*outside its range", "");

  member_->Send(rooms::RemoteCall{1, kRaceView, "ConfirmLoad", TargetGroup::All, {}});
  // A device that took a forged start may never see the master's: the load steps go on then.
  const double giveUpAt = Now() + 20;
  while (CallsSeen("StartCountdown") == 0 && Now() < giveUpAt) Pump(0.01);
  Note("the master's own countdown", "ConfirmLoad from this member, as a loaded player sends it", "",
       CallsSeen("StartCountdown") > 0 ? "StartCountdown came from the master" : "no StartCountdown came within 20 s");
  return true;
}

void HostileRun::ForgeDuringTheRace() {
  Pump(6.0);  // the countdown and the first seconds of racing
  for (const auto& [car, creator] : views_) {
    if (creator == actor_) continue;
    Forge(Cat("CorrectedTimeAndPosition on car ", car, " while racing"), car, "CorrectedTimeAndPosition",
          {{1.0f, std::int32_t{1}}, {-1.0f, std::int32_t{4}}});
  }
  Forge("StartCountdown from a non-master while racing", kRaceView, "StartCountdown", {{0.0}, {kNaN}});
  Pump(0.2);
}

void HostileRun::SendMalformedMessages() {
  // Each from a connection of its own, greeted and in the lobby, as each must cost its sender
  // the connection: one cut short, one of no known type, one with bytes left over, and one
  // that only the server may send.
  std::vector<std::uint8_t> cut;
  const bool encoded = rooms::Encode(rooms::RemoteCall{0, kRaceView, "ConfirmLoad", TargetGroup::All, {std::int32_t{7}}}, cut);
  cut.resize(cut.size() - 3);
  std::vector<std::uint8_t> trailing;
  const bool pinged = rooms::Encode(rooms::Ping{Now()}, trailing);
  trailing.push_back(0);
  std::vector<std::uint8_t> serverOnly;
  const bool ponged = rooms::Encode(rooms::Pong{0, 0}, serverOnly);
  const std::vector<std::vector<std::uint8_t>> messages{cut, {0xff, 1, 2, 3}, trailing, serverOnly};
  std::vector<std::unique_ptr<BarePeer>> senders;
  int sent = 0;
  for (std::size_t i = 0; i < messages.size(); ++i) {
    senders.push_back(Greeted(Cat("Malformed", i)));
    senders.back()->Send(rooms::JoinLobby{});
    senders.back()->DiscardInbox(true);
    if (encoded && pinged && ponged && senders.back()->SendBytes(rooms::Channel::Reliable, messages[i])) ++sent;
  }
  const auto dropped = [&] {
    for (auto& peer : senders) peer->Service();
    return std::all_of(senders.begin(), senders.end(), [](const auto& peer) { return peer->Lost(); });
  };
  const double giveUpAt = Now() + 5;
  while (!dropped() && Now() < giveUpAt) Pump(0.01);
  const auto lost = std::count_if(senders.begin(), senders.end(), [](const auto& peer) { return peer->Lost(); });
  Note("malformed messages", Cat(sent, " connections, one each: cut short, unknown type, bytes left over, a server's message"),
       "", Cat(lost, " of ", senders.size(), " senders dropped; the room's member is ", member_->Lost() ? "gone" : "still in"));
  Judge(static_cast<std::size_t>(lost) == senders.size() && !member_->Lost());
}

void HostileRun::SendOversizedPackets() {
  const std::uint64_t before = ResidentKiB();
  std::vector<std::uint8_t> junk(options_.oversizedBytes, 0x5a);
  int sent = 0;
  for (int i = 0; i < options_.oversizedPeers; ++i) {
    crowd_.push_back(Greeted(Cat("Big", i)));
    if (crowd_.back()->SendBytes(rooms::Channel::Reliable, junk)) ++sent;
  }
  Pump(3.0);
  const std::uint64_t after = ResidentKiB();
  const bool measured = before > 0 && after > 0;
  Note("oversized packets", Cat(sent, " peers, one reliable packet of ", options_.oversizedBytes, " bytes each"),
       "", measured ? Cat("server resident ", MiB(before), " before, ", MiB(after), " after") : "server memory not read");
  if (measured) Judge(after <= before + kOversizedGrowthKiB);
  crowd_.clear();
  Pump(0.5);
}

void HostileRun::SendGarbageDatagrams() {
  const double worstBefore = report_.worstPingSeconds;
  report_.worstPingSeconds = 0;
  const std::uint64_t sent = SendGarbage(options_.host, options_.port, options_.garbageDatagrams, 7);
  const std::uint64_t pongsBefore = report_.pongs;
  Pump(1.0);
  Note("garbage datagrams", Cat(sent, " random UDP datagrams"), "",
       Cat(report_.pongs - pongsBefore, " pings answered in the second after, worst ", Seconds(report_.worstPingSeconds)));
  Judge(report_.pongs > pongsBefore && report_.worstPingSeconds < kWorstPingSeconds);
  report_.worstPingSeconds = std::max(worstBefore, report_.worstPingSeconds);
}

void HostileRun::AmplifyTheLobby() {
  const double worstBefore = report_.worstPingSeconds;
  report_.worstPingSeconds = 0;
  for (int i = 0; i < options_.lobbyRooms; ++i) {
    crowd_.push_back(Greeted(Cat("Host", i)));
    crowd_.back()->DiscardInbox(true);
    crowd_.back()->Send(rooms::CreateRoom{Cat("Load", i), 4, true, true, {}});
  }
  std::vector<BarePeer*> stalled;
  std::vector<const BarePeer*> readers;
  for (int i = 0; i < options_.lobbyPeers; ++i) {
    auto peer = Greeted(Cat("Lobby", i));
    peer->DiscardInbox(true);
    peer->Send(rooms::JoinLobby{});
    // The stalled ones are kept apart and never serviced again: they neither read nor acknowledge.
    if (i < options_.stalledLobbyPeers) {
      peer->Service();
      stalled.push_back(peer.get());
    } else {
      readers.push_back(peer.get());
    }
    crowd_.push_back(std::move(peer));
  }
  std::vector<std::unique_ptr<BarePeer>> stalledOwned;
  for (BarePeer* s : stalled) {
    auto it = std::find_if(crowd_.begin(), crowd_.end(), [&](const auto& p) { return p.get() == s; });
    stalledOwned.push_back(std::move(*it));
    crowd_.erase(it);
  }
  Pump(1.0);

  auto churner = Greeted("Churner");
  BarePeer& c = *churner;
  crowd_.push_back(std::move(churner));
  bool inRoom = false;
  bool waiting = false;
  std::uint64_t cycles = 0;
  const double until = Now() + options_.lobbySeconds;
  double nextAt = Now();
  while (Now() < until && !c.Lost()) {
    for (rooms::Message& m : c.Inbox()) {
      if (std::holds_alternative<rooms::JoinedRoom>(m)) {
        inRoom = true;
        waiting = false;
      } else if (std::holds_alternative<rooms::LeftRoom>(m)) {
        inRoom = false;
        waiting = false;
        ++cycles;
      }
    }
    c.Inbox().clear();
    if (!waiting && Now() >= nextAt) {
      if (inRoom) c.Send(rooms::LeaveRoom{});
      else c.Send(rooms::CreateRoom{"Churn", 4, true, true, {}});
      waiting = true;
      nextAt += 0.5 / options_.churnPerSecond;
    }
    Pump(0.0005);
  }
  const double churned = options_.lobbySeconds;
  const std::uint64_t during = ResidentKiB();
  std::uint64_t heard = 0;
  std::size_t lost = 0;
  for (const BarePeer* p : readers) {
    heard += p->ReceivedCount();
    lost += p->Lost() ? 1 : 0;
  }
  const double perPeerSecond = static_cast<double>(heard) / static_cast<double>(std::max<std::size_t>(1, readers.size())) / churned;
  Note("lobby amplification",
       Cat(options_.lobbyPeers, " lobby peers (", options_.stalledLobbyPeers, " not reading), ", options_.lobbyRooms,
           " rooms, one peer creating and leaving a room ", static_cast<int>(cycles / churned), " times a second for ",
           churned, " s"),
       "",
       Cat(heard, " messages to the ", readers.size(), " reading lobby peers (", static_cast<int>(perPeerSecond + 0.5),
           " per peer a second), ", lost, " of them lost; worst ping ", Seconds(report_.worstPingSeconds),
           during > 0 ? Cat("; server resident ", MiB(during)) : std::string()));
  Judge(lost == 0 && perPeerSecond <= kLobbyMessagesPerPeerSecond && report_.worstPingSeconds < kWorstPingSeconds);
  report_.worstPingSeconds = std::max(worstBefore, report_.worstPingSeconds);
  stalledOwned.clear();
  crowd_.clear();
  Pump(0.5);
}

void HostileRun::FloodCreations() {
  const double worstBefore = report_.worstPingSeconds;
  report_.worstPingSeconds = 0;
  int sent = 0;
  // Far under the track, so that what gets through changes nothing on it.
  for (int i = 1; i <= options_.floodCreations && i < rooms::kViewIdsPerActor; ++i) {
    sent += member_->Send(rooms::Instantiate{1, actor_ * rooms::kViewIdsPerActor + i, "Car0", Vector3{0, -500, 0},
                                             Quaternion::Identity(), 0, {}});
  }
  PumpUntil([&] { return member_->Lost(); }, "the flooding member to be dropped");
  Pump(1.0);
  Note("creation flood", Cat(sent, " creations of \"Car0\" in one burst"),
       "dropped client \"Mallory\".*creation of view [0-9]+ refused",
       Cat(member_->Lost() ? "the sender was dropped" : "the sender is still connected", "; worst ping ",
           Seconds(report_.worstPingSeconds)));
  report_.worstPingSeconds = std::max(worstBefore, report_.worstPingSeconds);
}

}  // namespace chicane::hostile
