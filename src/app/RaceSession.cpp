#include "app/RaceSession.h"

#include <algorithm>
#include <cmath>

#include <unistd.h>

#include "app/FramePacer.h"
#include "network/LobbyMenu.h"
#include "network/RoomJoiner.h"
#include "platform/ComputerDriver.h"
#include "platform/DashboardInput.h"
#include "platform/GamesService.h"
#include "platform/NetworkObjects.h"
#include "platform/PreferenceKeys.h"
#include "platform/TextLabel.h"
#include "platform/VehicleController.h"
#include "platform/rooms/RoomErrorCode.h"
#include "progress/PlayerMoney.h"
#include "progress/SecureValues.h"
#include "race/CarPanelGUI.h"
#include "race/CarRaceControl.h"
#include "race/RaceManager.h"
#include "rooms/LoopbackHub.h"
#include "services/AdSimulation.h"
#include "social/PlayerAvatar.h"
#include "social/SocialInstance.h"

namespace chicane::app {

namespace {

// Online, the room list arrives just after the lobby is joined: wait this long for it
// before deciding that there is no room to join.
constexpr double kRoomListWait = 1.0;
// Game seconds a player waits in the lobby for the games service's sign-in and picture, so
// that the room sees the player's picture; a service that does not answer is raced without.
constexpr double kSignInWait = 10.0;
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
    : device_(device), hub_(hub), options_(std::move(options)), out_(out), terminal_(isatty(fileno(out)) == 1) {
  rooms().AddListener(this);
  if (auto* games = device_.services().Find<GamesService>()) {
    games->OnUnlocked([this](const std::string&, const std::string& name) { Say("Achievement unlocked: " + name); });
  }
}

RaceSession::~RaceSession() {
  rooms().RemoveListener(this);
  if (auto* games = device_.services().Find<GamesService>()) games->OnUnlocked(nullptr);
}

RoomService& RaceSession::rooms() const { return device_.services().Get<NetworkObjects>().rooms(); }

int RaceSession::Run(const std::function<bool()>& stop) {
  Begin();
  return Play(stop, [this] { return over(); });
}

int RaceSession::Close(bool leave, const std::function<bool()>& stop) {
  if (!succeeded()) return 1;
  // The result panel asks for its advert a second after the result; no advert lasts longer
  // than the settings allow, and a lobby that does not come back is a failure.
  constexpr double kAdvertAsked = 1.5;
  constexpr double kGiveUp = 2 * 3600 + 60;
  const double giveUpAt = device_.time().time + kGiveUp;
  const auto givenUp = [&] {
    if (device_.time().time < giveUpAt) return false;
    failure_ = "the advert or the way back to the lobby did not end";
    phase_ = Phase::Failed;
    return true;
  };
  if (Play(stop, [&] {
        return givenUp() || (device_.time().time - finishedAt_ >= kAdvertAsked && !AdvertShowing());
      }) != 0) {
    return 1;
  }
  if (!leave) return 0;
  if (auto* manager = device_.scene().FindObjectOfType<RaceManager>()) manager->ResetToMenu();
  return Play(stop, [&] {
    return givenUp() ||
           (device_.sceneName() == "Menu" && !rooms().InRoom() && rooms().InLobby() && !AdvertShowing());
  });
}

bool RaceSession::AdvertShowing() const {
  const auto* ads = device_.GetSystem<services::AdSimulation>();
  return ads && ads->showing();
}

int RaceSession::Play(const std::function<bool()>& stop, const std::function<bool()>& done) {
  FramePacer pacer(options_.realtime, options_.timeRate);
  while (!done()) {
    if (stop && stop()) {
      // The goodbye goes out now, so the others see the player leave at once rather than
      // when the server gives up on a silent connection.
      rooms().Disconnect();
      stopped_ = true;
      Fail("stopped");
      break;
    }
    const float seconds = pacer.Next();
    if (hub_) hub_->Step(device_.time().unscaledTime);
    Frame(seconds);
    if (phase_ == Phase::Failed) break;
  }
  return succeeded() && !stopped_ ? 0 : 1;
}

void RaceSession::Begin() {
  startedAt_ = device_.time().time;
  // Back from an earlier race the lobby is up already, connected and in the room list.
  if (device_.sceneName() != "Menu") device_.LoadSceneNow("Menu");
}

void RaceSession::Frame(float seconds) {
  device_.Frame(seconds);
  if (options_.afterFrame) options_.afterFrame(device_);
  switch (phase_) {
    case Phase::Lobby: WatchLobby(); break;
    case Phase::InRoom: WatchRoom(); break;
    case Phase::Racing: WatchRace(); break;
    case Phase::Finishing: WatchFinish(); break;
    case Phase::Done:
    case Phase::Failed: return;
  }
  if (device_.time().time - startedAt_ > options_.timeLimit) {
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
  if (waitingForRoom_) {
    // Looked at again when the list changes: when the room closes, or opens for a new race.
    if (!listChanged_) return;
    listChanged_ = false;
  } else {
    if (inLobbySince_ < 0) inLobbySince_ = device_.time().time;
    if (options_.joinOpenRoom && device_.time().time - inLobbySince_ < kRoomListWait) return;
    const SocialInstance* social = SocialInstance::Instance(device_);
    if (social && !social->Settled() && device_.time().time - inLobbySince_ < kSignInWait) return;
    SignInLine();
  }
  roomChosen_ = true;
  ChooseRoom(*lobby);
}

void RaceSession::SignInLine() {
  const auto* games = device_.services().Find<GamesService>();
  if (!games) return;
  const GamesUser& user = games->LocalUser();
  Say(games->IsSignedIn() ? "Signed in to the games service as " + user.displayName + " (account " + user.userName +
                                ", picture " + user.avatarUrl + ")"
                          : std::string("Not signed in to the games service"));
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
  // The creator's choice of laps is the room's; the lobby publishes it with the room.
  lobby.laps = options_.laps.value_or(0);
  if (!options_.room.empty()) {
    if (join(options_.room)) return;
    if (NamedRoomBusy()) {
      WaitForNamedRoom();
      return;
    }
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

bool RaceSession::NamedRoomBusy() const {
  const std::vector<RoomInfo>& list = rooms().RoomList();
  const auto it = std::find_if(list.begin(), list.end(), [&](const RoomInfo& info) { return info.name == options_.room; });
  return it != list.end() && !it->open;
}

// A player back from a race that others still drive, or one who came late, races in the
// room of that name once its race is over, as one would who waits in the lobby for it. A room
// that another player made a moment ago, not yet listed here, is joined once it is.
void RaceSession::WaitForNamedRoom() {
  if (!toldRoomBusy_ && NamedRoomBusy()) {
    Say("The room \"" + options_.room + "\" takes no one while its race goes on: waiting for it to end");
    toldRoomBusy_ = true;
  }
  waitingForRoom_ = true;
  roomChosen_ = false;
  createdRoom_ = false;
}

void RaceSession::WatchRoom() {
  if (device_.sceneName().starts_with(keys::kRaceScenePrefix)) {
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
  // The room's countdown, as its timer shows it: every ten seconds, then the last five.
  if (lobby->time > 0) {
    const int left = static_cast<int>(std::ceil(lobby->time));
    if (left != lastCountdown_ && (left % 10 == 0 || left <= 5)) Say("The race starts in " + std::to_string(left) + " s");
    lastCountdown_ = left;
  }
  // The track arrows are the creator's; one step a frame, as a player taps them.
  if (createdRoom_ && lobby->trackIndex != options_.track.value_or(0)) {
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
  if (!choiceShown_) {
    choiceShown_ = true;
    if (!createdRoom_) RoomChoiceLine(*manager);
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
  if (const CarRaceControl* local = manager->localCar.get()) {
    LapLines(*manager, *local);
    if (terminal_ && manager->state == RaceState::RACING) StatusLine(*manager, *local);
  }
  if (manager->rewarded) {
    Say(TextOf(manager->winnerGUI));
    Say(TextOf(manager->rewardedGUI));
    finishedAt_ = device_.time().time;
    phase_ = Phase::Finishing;
  }
}

// A joiner races the room's track and laps, whatever its own options asked for.
void RaceSession::RoomChoiceLine(const RaceManager& manager) {
  const std::string scene = device_.sceneName();
  const std::string track = scene.substr(std::min(scene.size(), keys::kRaceScenePrefix.size()));
  std::string line = "The room's creator chose track " + track + ", " + std::to_string(manager.totalLaps) +
                     (manager.totalLaps == 1 ? " lap" : " laps");
  std::string ignored;
  if (options_.track && std::to_string(*options_.track) != track) ignored += "--track " + std::to_string(*options_.track);
  if (options_.laps && *options_.laps != manager.totalLaps) {
    ignored += (ignored.empty() ? "" : " and ") + std::string("--laps ") + std::to_string(*options_.laps);
  }
  if (!ignored.empty()) line += " (" + ignored + " ignored)";
  Say(line);
}

// One line for every lap the local car completes, the last one included: its place then and
// the lap's time. The last lap's place is the master's, as the result's is: this device's own
// ranking at the line can differ from it by the copies' lag. The master's view can see the
// car home before this device does (its copy runs on along the last speed while the car is
// held up short of the line): the last lap then ends at the master's time.
void RaceSession::LapLines(const RaceManager& manager, const CarRaceControl& local) {
  const std::vector<float>& splits = local.lapSplits();
  const auto laps = static_cast<std::size_t>(std::max(manager.totalLaps, 0));
  const std::size_t ended = splits.size() + (local.HasMasterResult() && splits.size() < laps ? 1 : 0);
  const auto endOf = [&](std::size_t lap) { return lap < splits.size() ? splits[lap] : local.raceTime; };
  for (; lapsShown_ < ended; ++lapsShown_) {
    const float lapTime = endOf(lapsShown_) - (lapsShown_ == 0 ? 0.0f : endOf(lapsShown_ - 1));
    const bool last = static_cast<std::int32_t>(lapsShown_ + 1) >= manager.totalLaps;
    if (last && !local.HasMasterResult()) return;
    Say("Lap " + std::to_string(lapsShown_ + 1) + "/" + std::to_string(manager.totalLaps) + "  Position " +
        std::to_string(local.currentPosition) + "/" + std::to_string(manager.carControllers.size()) + "  Lap time " +
        CarPanelGUI::FormatTime(lapTime) + (last ? "  Finish" : ""));
  }
}

// Redrawn in place a few times a second: the HUD's lap and position, the car's speed and the
// distance to the car ahead.
void RaceSession::StatusLine(const RaceManager& manager, const CarRaceControl& local) {
  constexpr double kStatusInterval = 0.25;
  const double now = device_.time().time;
  if (lastStatusAt_ >= 0 && now - lastStatusAt_ < kStatusInterval) return;
  lastStatusAt_ = now;
  const auto* vehicle = local.GetComponent<VehicleController>();
  const int speed = vehicle ? static_cast<int>(std::lround(vehicle->speed())) : 0;
  std::string ahead = "leading";
  for (std::size_t i = 1; i < manager.carControllers.size(); ++i) {
    if (manager.carControllers[i].get() != &local || !manager.carControllers[i - 1]) continue;
    const float gap = Distance(local.transform().position(), manager.carControllers[i - 1]->transform().position());
    ahead = std::to_string(static_cast<int>(std::lround(gap))) + " m behind the car ahead";
  }
  std::fprintf(out_, "\r\033[KLap %s  Position %s/%zu  %d km/h  %s", TextOf(manager.lapGUI).c_str(),
               TextOf(manager.positionGUI).c_str(), manager.carControllers.size(), speed, ahead.c_str());
  std::fflush(out_);
  statusShown_ = true;
}

// The result panel is read once every car is in, as a player waits for the last times to
// show; a car that never arrives is shown with the time it has so far, marked as racing.
void RaceSession::WatchFinish() {
  const auto* manager = device_.scene().FindObjectOfType<RaceManager>();
  if (!manager) {
    phase_ = Phase::Done;
    return;
  }
  if (!manager->AllResultsIn() && device_.time().time - finishedAt_ < kResultWait) {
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
    // A car whose result never came shows the time it has so far, which is no result.
    Say("  " + std::to_string(i + 1) + ".  " + TextOf(row->playerMessage) +
        (row->car->HasMasterResult() ? "" : "  (still racing)"));
  }
  SecureValues& values = SecureValues::Of(device_);
  const PlayerMoney* money = device_.scene().FindObjectOfType<PlayerMoney>();
  Say("Coins " + std::to_string(money ? money->GetMoney() : 0) + ", races " + std::to_string(values.GetRaceCount()) +
      ", wins " + std::to_string(values.GetWinCount()));
  // The other players' plates, with the picture each shows: downloaded, or the default one.
  for (const PlayerAvatar* plate : device_.scene().FindObjectsOfType<PlayerAvatar>()) {
    const auto* tracker = plate->GetComponent<CarRaceControl>();
    if (!plate->init || !plate->enabled() || (tracker && tracker->bot) || !plate->avatar) continue;
    Say("Name plate: " + plate->ShownName() + " - picture " + plate->avatar->material.mainTexture().name);
  }
}

void RaceSession::Say(const std::string& line) {
  if (statusShown_) {
    std::fputs("\r\033[K", out_);
    statusShown_ = false;
  }
  std::fprintf(out_, "%s\n", line.c_str());
  std::fflush(out_);
}

void RaceSession::Fail(std::string reason) {
  if (phase_ == Phase::Done || phase_ == Phase::Failed) return;
  failure_ = std::move(reason);
  phase_ = Phase::Failed;
}

void RaceSession::OnCreateRoomFailed(const Values& report) {
  const bool taken = ArgOr<std::int32_t>(report, 0, 0) == static_cast<std::int32_t>(RoomErrorCode::NameTaken);
  // A taken name is the lobby's to resolve: it renames the player and tries again.
  if (taken && options_.room.empty()) return;
  // The room was not in the lobby's list to join, yet it exists: it has closed for its race,
  // or the list had not come yet.
  if (taken) {
    WaitForNamedRoom();
    return;
  }
  Fail("room refused: " + ArgOr<std::string>(report, 1, "creation failed"));
}

void RaceSession::OnRoomListUpdate(const std::vector<RoomInfo>& /*rooms*/) { listChanged_ = true; }

void RaceSession::OnJoinRoomFailed(const Values& report) {
  Fail("room refused: " + ArgOr<std::string>(report, 1, "join failed"));
}

void RaceSession::OnPlayerEnteredRoom(const RoomPlayer& player) { Say(player.nickname + " entered the room"); }

// A player leaving empties every row of the result panel until the next frame's fill, and
// players who have their results leave together, one a frame: the rows are read only once
// they have stood still for a few frames after the last of them.
void RaceSession::OnPlayerLeftRoom(const RoomPlayer& player) {
  Say(player.nickname + " left the room");
  settledFrames_ = 0;
}

void RaceSession::OnDisconnected(std::string_view reason) {
  const std::string server = options_.server.empty() ? "the room server" : "the room server at " + options_.server;
  Fail("disconnected from " + server + ": " + std::string(reason));
}

}  // namespace chicane::app
