#include "app/RaceSession.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "network/LobbyMenu.h"
#include "network/RoomJoiner.h"
#include "platform/ComputerDriver.h"
#include "platform/DashboardInput.h"
#include "platform/NetworkObjects.h"
#include "platform/TextLabel.h"
#include "platform/VehicleController.h"
#include "platform/rooms/RoomErrorCode.h"
#include "progress/PlayerMoney.h"
#include "progress/SecureValues.h"
#include "race/CarPanelGUI.h"
#include "race/CarRaceControl.h"
#include "race/RaceManager.h"
#include "rooms/LoopbackHub.h"

namespace chicane::app {

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
// Online, the room list arrives just after the lobby is joined: wait this long for it
// before deciding that there is no room to join.
constexpr double kRoomListWait = 1.0;
constexpr std::string_view kRaceScenePrefix = "RaceN";
constexpr int kResultRowFrames = 2;
// Game seconds to wait after the local finish for the other cars' results.
constexpr double kResultWait = 120;

const std::string& TextOf(const TextLabel* label) {
  static const std::string none;
  return label ? label->text : none;
}

bool Shown(const TextLabel* label) { return label && label->isActiveAndEnabled(); }

}  // namespace

RaceSession::RaceSession(Device& device, rooms::LoopbackHub* hub, RaceSessionOptions options, std::FILE* out)
    : device_(device), hub_(hub), options_(std::move(options)), out_(out) {
  rooms().AddListener(this);
}

RaceSession::~RaceSession() { rooms().RemoveListener(this); }

RoomService& RaceSession::rooms() const { return device_.services().Get<NetworkObjects>()->rooms(); }

int RaceSession::Run() {
  Begin();
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  while (!over()) {
    float seconds = kFrameSeconds;
    if (options_.realtime) {
      // At most one frame per display refresh, each as long as the wall clock says, so a
      // slow machine plays slower frames and never falls behind the room's clock.
      std::this_thread::sleep_until(last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds)));
      const auto now = Clock::now();
      seconds = std::chrono::duration<float>(now - last).count();
      last = now;
    }
    if (hub_) hub_->Step(device_.time().unscaledTime);
    Frame(seconds);
  }
  return succeeded() ? 0 : 1;
}

void RaceSession::Begin() { device_.LoadSceneNow("Menu"); }

void RaceSession::Frame(float seconds) {
  device_.Frame(seconds);
  switch (phase_) {
    case Phase::Lobby: WatchLobby(); break;
    case Phase::InRoom: WatchRoom(); break;
    case Phase::Racing: WatchRace(); break;
    case Phase::Finishing: WatchFinish(); break;
    case Phase::Done:
    case Phase::Failed: return;
  }
  if (device_.time().time > options_.timeLimit) {
    Fail("timed out after " + std::to_string(static_cast<int>(options_.timeLimit)) + " s of game time");
  }
}

void RaceSession::WatchLobby() {
  auto* lobby = device_.scene().FindObjectOfType<LobbyMenu>();
  if (lobby && Shown(lobby->messages) && !lobby->messages->text.empty() &&
      lobby->messages->text != lastLobbyMessage_) {
    lastLobbyMessage_ = lobby->messages->text;
    Say(lastLobbyMessage_);
  }
  // The room can come in the same frame as the master's race load, which ends the lobby
  // scene: being in the room counts whichever scene is up.
  RoomService& r = rooms();
  if (r.InRoom()) {
    const auto room = r.CurrentRoom();
    Say("In room \"" + (room ? room->name : std::string()) + "\" as " + r.NickName());
    phase_ = Phase::InRoom;
    return;
  }
  if (!lobby || roomChosen_ || !r.InLobby()) return;
  if (inLobbySince_ < 0) inLobbySince_ = device_.time().time;
  if (options_.joinOpenRoom && device_.time().time - inLobbySince_ < kRoomListWait) return;
  roomChosen_ = true;
  ChooseRoom(*lobby);
}

void RaceSession::ChooseRoom(LobbyMenu& lobby) {
  // A room is joined the way a player does it, through its entry in the lobby's list.
  const auto join = [&](const std::string& name) {
    for (const Ref<RoomJoiner>& entry : lobby.rooms) {
      if (entry && entry->RoomName == name) {
        Say("Joining room \"" + name + "\"");
        entry->Join();
        return true;
      }
    }
    return false;
  };
  if (!options_.room.empty()) {
    if (join(options_.room)) return;
    Say("Creating room \"" + options_.room + "\"");
    createdRoom_ = true;
    RoomOptions room;
    room.maxPlayers = 4;
    rooms().CreateRoom(options_.room, room);
    return;
  }
  if (options_.joinOpenRoom) {
    for (const RoomInfo& info : rooms().RoomList()) {
      if (info.open && info.playerCount < info.maxPlayers && join(info.name)) return;
    }
  }
  Say("Creating a room");
  createdRoom_ = true;
  lobby.CreateGame();
}

void RaceSession::WatchRoom() {
  if (device_.sceneName().starts_with(kRaceScenePrefix)) {
    Say("Loading " + device_.sceneName());
    phase_ = Phase::Racing;
    WatchRace();
    return;
  }
  auto* lobby = device_.scene().FindObjectOfType<LobbyMenu>();
  if (!lobby) return;
  RoomService& r = rooms();
  const auto players = static_cast<std::int32_t>(r.PlayerList().size());
  if (players != lastPlayerCount_) {
    lastPlayerCount_ = players;
    Say("Players in the room: " + std::to_string(players));
  }
  // The track arrows are the creator's; one step a frame, as a player taps them.
  if (createdRoom_ && lobby->trackIndex != options_.track) {
    lobby->NextTrack();
    return;
  }
  if (!started_ && options_.players > 0 && r.IsMasterClient() && players >= options_.players) {
    started_ = true;
    lobby->CallLoadRace();
  }
}

void RaceSession::WatchRace() {
  auto* manager = device_.scene().FindObjectOfType<RaceManager>();
  if (!manager) return;
  // Before the manager's first frame, so every tracker copies the count when it starts.
  if (!lapsApplied_) {
    lapsApplied_ = true;
    if (options_.laps) manager->totalLaps = *options_.laps;
  }
  GameObject* car = manager->car.get();
  if (car && !driverAdded_) {
    driverAdded_ = true;
    // The computer drives instead of the player's thumbs: the dashboard stays out of it.
    car->AddComponent<ComputerDriver>();
    if (manager->carInputs) manager->carInputs->SetEnabled(false);
  }
  if (Shown(manager->messagesGUI) && manager->messagesGUI->text != lastRaceMessage_) {
    lastRaceMessage_ = manager->messagesGUI->text;
    if (!lastRaceMessage_.empty()) Say(lastRaceMessage_);
  }
  const CarRaceControl* local = manager->localCar.get();
  if (local && local->lapsCompleted != lastLap_ && manager->state != RaceState::PRE_START) {
    if (lastLap_ >= 0) HudLine(*manager, *local);
    lastLap_ = local->lapsCompleted;
  }
  if (manager->rewarded) {
    Say(TextOf(manager->winnerGUI));
    Say(TextOf(manager->rewardedGUI));
    finishedAt_ = device_.time().time;
    phase_ = Phase::Finishing;
  }
}

// The HUD's lap and position labels; the speed label is the dashboard's, which nothing
// writes, so the speed comes from the car itself.
void RaceSession::HudLine(const RaceManager& manager, const CarRaceControl& local) {
  const auto* vehicle = local.GetComponent<VehicleController>();
  const int speed = vehicle ? static_cast<int>(std::lround(vehicle->speed())) : 0;
  Say("Lap " + TextOf(manager.lapGUI) + "  Position " + TextOf(manager.positionGUI) + "/" +
      std::to_string(manager.carControllers.size()) + "  " + std::to_string(speed) + " km/h");
}

// The result panel is read once every car is in, as a player waits for the last times to
// show; a car that never arrives is shown with the time it has so far.
void RaceSession::WatchFinish() {
  const auto* manager = device_.scene().FindObjectOfType<RaceManager>();
  if (!manager) {
    phase_ = Phase::Done;
    return;
  }
  const bool allIn = std::all_of(manager->carControllers.begin(), manager->carControllers.end(),
                                 [](const Ref<CarRaceControl>& c) { return !c || c->state == RaceState::FINISHED; });
  if (!allIn && device_.time().time - finishedAt_ < kResultWait) {
    settledFrames_ = 0;
    return;
  }
  // The rows freeze on the frames after the last car's result.
  if (++settledFrames_ <= kResultRowFrames) return;
  Report(*manager);
  phase_ = Phase::Done;
}

void RaceSession::Report(const RaceManager& manager) {
  Say("Results:");
  for (std::size_t i = 0; i < manager.endRaceGUIs.size(); ++i) {
    const CarPanelGUI* row = manager.endRaceGUIs[i];
    if (!row || !row->car) continue;
    Say("  " + std::to_string(i + 1) + ".  " + TextOf(row->playerMessage));
  }
  SecureValues& values = SecureValues::Of(device_);
  const PlayerMoney* money = device_.scene().FindObjectOfType<PlayerMoney>();
  Say("Coins " + std::to_string(money ? money->GetMoney() : 0) + ", races " + std::to_string(values.GetRaceCount()) +
      ", wins " + std::to_string(values.GetWinCount()));
}

void RaceSession::Say(const std::string& line) {
  std::fprintf(out_, "%s\n", line.c_str());
  std::fflush(out_);
}

void RaceSession::Fail(std::string reason) {
  if (phase_ == Phase::Done || phase_ == Phase::Failed) return;
  failure_ = std::move(reason);
  phase_ = Phase::Failed;
}

void RaceSession::OnCreateRoomFailed(const Values& report) {
  // A taken name is the lobby's to resolve: it renames the player and tries again.
  if (ArgOr<std::int32_t>(report, 0, 0) == static_cast<std::int32_t>(RoomErrorCode::NameTaken) && options_.room.empty()) return;
  Fail("room refused: " + ArgOr<std::string>(report, 1, "creation failed"));
}

void RaceSession::OnJoinRoomFailed(const Values& report) {
  Fail("room refused: " + ArgOr<std::string>(report, 1, "join failed"));
}

void RaceSession::OnDisconnected(std::string_view reason) {
  Fail("disconnected from the room server: " + std::string(reason));
}

}  // namespace chicane::app
