/*
 * Takes several players from the menu through lobby and room into a ride, and prints what happens
 * to them. Run loads the menu for everyone and then calls Frame until the session is over; Frame
 * advances the in-process server and each device before it lets the current phase look at the
 * result. The phases go Lobby, Room, Riding, Done, with Failed reachable on the way. The first
 * rider is the host: it creates the room, picks the track and supplies the clock for the time
 * limits. Everything runs in one thread, so the watchers read game objects directly between
 * frames.
 */
#include "app/FreeRideSession.h"

#include <cmath>

#include "app/FramePacer.h"
#include "combat/WeaponManager.h"
#include "network/LobbyMenu.h"
#include "network/RoomJoiner.h"
#include "platform/ComputerDriver.h"
#include "platform/DashboardInput.h"
#include "platform/NetworkObjects.h"
#include "platform/PreferenceKeys.h"
#include "platform/VehicleController.h"
#include "platform/rooms/RoomService.h"
#include "progress/PlayerMoney.h"
#include "progress/SecureValues.h"
#include "platform/TextLabel.h"
#include "race/CarPanelGUI.h"
#include "race/CarRaceControl.h"
#include "race/CarRaceControl2.h"
#include "race/FreeRideManager.h"
#include "race/FreeRideManager2.h"
#include "race/RaceManager2.h"
#include "rooms/LoopbackHub.h"
#include "social/Odometer.h"

namespace chicane::app {

namespace {


RoomService& RoomsOf(Device& device) { return device.services().Get<NetworkObjects>().rooms(); }

// What the session watches of a rider's ride, whichever manager runs the scene.
struct RideView {
  // Null until the scene's manager has a car. A view is built afresh for each look, so these
  // pointers are not kept from one frame to the next.
  GameObject* car = nullptr;
  DashboardInput* dashboard = nullptr;
  const TextLabel* messages = nullptr;
  const CarRaceControl* tracker = nullptr;  // a race's only
  bool paid = false;
};

// Fields a mode does not have keep their defaults: an arena ride has no messages, tracker or
// payment, and a tuned ride shows only its car. While the manager does not exist yet the whole
// view is empty, so callers test each pointer.
RideView ViewOf(Device& device, RideMode mode) {
  switch (mode) {
    case RideMode::Arena:
      if (FreeRideManager* m = FreeRideManager::Instance(device)) return {m->car.get(), m->carInputs};
      break;
    case RideMode::Race:
      if (FreeRideManager2* m = FreeRideManager2::Instance(device)) {
        return {m->car.get(), m->carInputs, m->messagesGUI, m->localCar.get(), m->rewarded};
      }
      break;
    case RideMode::Tuned:
      if (RaceManager2* m = RaceManager2::Instance(device); m && m->localCar) return {&m->localCar->gameObject()};
      break;
  }
  return {};
}

}  // namespace

// The lobby's track index for each mode. WatchRoom steps the lobby's arrows until its index equals
// this one.
std::int32_t TrackOf(RideMode mode) {
  switch (mode) {
    case RideMode::Arena: return 4;
    case RideMode::Race: return 5;
    case RideMode::Tuned: return 6;
  }
  return 0;
}

// The devices are borrowed and must outlive the session. At least one is needed, because the first
// is used as the host without a check.
FreeRideSession::FreeRideSession(std::vector<Device*> devices, rooms::LoopbackHub* hub, FreeRideOptions options,
                                 std::FILE* out)
    : hub_(hub), options_(options), out_(out) {
  for (Device* d : devices) {
    Rider rider;
    rider.device = d;
    riders_.push_back(std::move(rider));
  }
}

int FreeRideSession::Run(const std::function<bool()>& stop) {
  Begin();
  FramePacer pacer(options_.realtime);
  while (!over()) {
    if (stop && stop()) {
      // The goodbyes go out now, so the others see the players leave at once.
      for (Rider& r : riders_) RoomsOf(*r.device).Disconnect();
      stopped_ = true;
      // Run's loop condition means the session is not over yet, so this reason is recorded and the
      // result is 1.
      Fail("stopped");
      break;
    }
    Frame(pacer.Next());
  }
  return succeeded() ? 0 : 1;
}

void FreeRideSession::Begin() {
  for (Rider& r : riders_) r.device->LoadSceneNow("Menu");
}

void FreeRideSession::Frame(float seconds) {
  // The server moves first, on the host's unscaled time, before the devices play their frame.
  // Without an in-process server there is nothing to step.
  if (hub_) hub_->Step(riders_.front().device->time().unscaledTime);
  for (Rider& r : riders_) r.device->Frame(seconds);
  switch (phase_) {
    case Phase::Lobby: WatchLobby(); break;
    case Phase::Room: WatchRoom(); break;
    case Phase::Riding: {
      bool everyone = true;
      // Starts false outside a race, so that other modes can end on time only.
      bool allPaid = options_.mode == RideMode::Race;
      for (Rider& r : riders_) {
        WatchRide(r);
        WatchCombat(r);
        everyone = everyone && r.started;
        allPaid = allPaid && r.paid;
      }
      const double now = riders_.front().device->time().time;
      // A negative value means the ride has not begun. The time counts from the first frame on
      // which all riders have started: begun at 12 s with 30 s to ride, it ends on the first frame
      // at or after 42 s.
      if (everyone && startedAt_ < 0) startedAt_ = now;
      if (allPaid || (startedAt_ >= 0 && now - startedAt_ >= options_.seconds)) {
        Report();
        phase_ = Phase::Done;
      }
      break;
    }
    case Phase::Done:
    case Phase::Failed: return;
  }
  // Counts the host's whole game time, lobby and room included, so a phase that makes no progress
  // still comes to an end.
  if (riders_.front().device->time().time > options_.timeLimit) {
    Fail("timed out after " + std::to_string(static_cast<int>(options_.timeLimit)) + " s of game time");
  }
}

// The first rider creates the room; the others join it through the lobby's list, as players
// tap its entry.
void FreeRideSession::WatchLobby() {
  Rider& host = riders_.front();
  RoomService& hostRooms = RoomsOf(*host.device);
  auto* hostLobby = host.device->scene().FindObjectOfType<LobbyMenu>();
  if (!hostRooms.InRoom()) {
    // Creating a room takes a while to show in InRoom, so `joining` keeps the request from being
    // repeated on each frame meanwhile.
    if (hostLobby && hostRooms.InLobby() && !host.joining) {
      host.joining = true;
      hostLobby->CreateGame();
    }
    return;
  }
  const auto room = hostRooms.CurrentRoom();
  bool everyone = true;
  // A lone host skips this loop and goes straight on to the room phase.
  for (std::size_t i = 1; i < riders_.size(); ++i) {
    Rider& r = riders_[i];
    RoomService& rooms = RoomsOf(*r.device);
    if (rooms.InRoom()) continue;
    everyone = false;
    auto* lobby = r.device->scene().FindObjectOfType<LobbyMenu>();
    // The list entry may appear some frames after the room does; until then the rider looks again
    // on the next frame. `joining` lets each rider ask only once.
    if (!lobby || !room || r.joining) continue;
    for (const Ref<RoomJoiner>& entry : lobby->rooms) {
      if (entry && entry->RoomName == room->name) {
        r.joining = true;
        entry->Join();
      }
    }
  }
  if (!everyone) return;
  Say(host, "Room \"" + (room ? room->name : std::string()) + "\" with " + std::to_string(riders_.size()) +
                (riders_.size() == 1 ? " player" : " players"));
  phase_ = Phase::Room;
}

// The track arrows are the creator's: one step a frame, as a player taps them, then start.
void FreeRideSession::WatchRoom() {
  Rider& host = riders_.front();
  // Checked before the lobby is looked for, since the lobby menu may be gone once the race scene
  // is loaded.
  if (host.device->sceneName().starts_with(keys::kRaceScenePrefix)) {
    Say(host, "Loading " + host.device->sceneName());
    phase_ = Phase::Riding;
    return;
  }
  auto* lobby = host.device->scene().FindObjectOfType<LobbyMenu>();
  if (!lobby) return;
  // WatchLobby went by what each rider's own service said; the host's list can lag behind that,
  // and starting earlier could leave a rider out.
  if (RoomsOf(*host.device).PlayerList().size() < riders_.size()) return;
  if (lobby->trackIndex != TrackOf(options_.mode)) {
    lobby->NextTrack();
    return;
  }
  // Loading takes more than this frame, and the start must not be pressed again while it goes on.
  if (startPressed_) return;
  startPressed_ = true;
  lobby->CallLoadRace();
}

void FreeRideSession::WatchRide(Rider& rider) {
  Device& d = *rider.device;
  const RideView view = ViewOf(d, options_.mode);
  // The car can turn up some frames after the scene; `driven` makes sure that it gets just one
  // computer driver.
  if (view.car && !rider.driven) {
    rider.driven = true;
    // The computer drives instead of the player's thumbs: the dashboard stays out of it.
    view.car->AddComponent<ComputerDriver>();
    if (view.dashboard) view.dashboard->SetEnabled(false);
    if (auto* weapons = view.car->GetComponent<WeaponManager>()) weapons->autoFire = options_.autoFire;
  }
  // Prints a message when it changes, not on each frame it stands. An active label that goes empty
  // is remembered too, so the same text shown again afterwards is printed again.
  if (view.messages && view.messages->isActiveAndEnabled() && view.messages->text != rider.message) {
    rider.message = view.messages->text;
    if (!rider.message.empty()) Say(rider, rider.message);
  }
  const auto* vehicle = view.car ? view.car->GetComponent<VehicleController>() : nullptr;
  // Control of the car marks the start. `started` then stays set, even if control is taken away
  // later.
  if (vehicle && vehicle->canControl && !rider.started) {
    rider.started = true;
    Say(rider, "start");
  }
  // The place is final once the master has given it.
  if (view.tracker && view.tracker->state == RaceState::FINISHED && view.tracker->HasMasterResult() &&
      !rider.finished) {
    rider.finished = true;
    Say(rider, "finish, place " + std::to_string(view.tracker->currentPosition) + ", time " +
                   CarPanelGUI::FormatTime(view.tracker->raceTime));
  }
  if (const auto* money = d.scene().FindObjectOfType<PlayerMoney>()) {
    const std::int32_t coins = money->GetMoney();
    // Negative coins mean no balance has been read yet, so the first reading is only the baseline.
    // Going from 500 to 650 prints "+150, balance 650"; for a loss, to_string brings the minus
    // sign itself.
    if (rider.coins >= 0 && coins != rider.coins) {
      Say(rider, "coins " + std::string(coins > rider.coins ? "+" : "") + std::to_string(coins - rider.coins) +
                     ", balance " + std::to_string(coins));
    }
    rider.coins = coins;
  }
  rider.paid = view.paid;
}

void FreeRideSession::WatchCombat(Rider& rider) {
  const std::vector<std::string>& lines = rider.device->log().Lines();
  if (lines.size() < rider.logSeen) rider.logSeen = 0;  // the log was cleared
  for (; rider.logSeen < lines.size(); ++rider.logSeen) {
    if (combat_.Take(lines[rider.logSeen])) Say(rider, lines[rider.logSeen]);
  }
}

void FreeRideSession::Report() {
  std::fprintf(out_, "%-16s %8s %10s %6s\n", "player", "coins", "mileage", "place");
  for (Rider& r : riders_) {
    Device& d = *r.device;
    const RideView view = ViewOf(d, options_.mode);
    // The odometer saves every ten seconds; what it has counted since is on the car.
    const auto* odometer = view.car ? view.car->GetComponent<Odometer>() : nullptr;
    // Ten units make a kilometre, so 123 units print as 12.3 km. Without an odometer on the car
    // the stored mileage is used.
    const float units = odometer ? odometer->odometer : SecureValues::Of(d).GetMileage();
    const auto* money = d.scene().FindObjectOfType<PlayerMoney>();
    char mileage[32];
    std::snprintf(mileage, sizeof mileage, "%.1f km", units / 10.0f);
    const std::string place = view.tracker && view.tracker->state == RaceState::FINISHED
                                  ? std::to_string(view.tracker->currentPosition)
                                  : "-";
    std::fprintf(out_, "%-16s %8d %10s %6s\n", RoomsOf(d).NickName().c_str(), money ? money->GetMoney() : 0, mileage,
                 place.c_str());
  }
  combat_.Print(out_);
  std::fflush(out_);
}

void FreeRideSession::Say(const Rider& rider, const std::string& line) {
  std::fprintf(out_, "%s: %s\n", RoomsOf(*rider.device).NickName().c_str(), line.c_str());
  // Flushed line by line, so that a reader at the other end of a pipe follows the ride as it
  // happens.
  std::fflush(out_);
}

void FreeRideSession::Fail(std::string reason) {
  // The first outcome stands: a later failure replaces neither an earlier reason nor a finished
  // ride.
  if (over()) return;
  failure_ = std::move(reason);
  phase_ = Phase::Failed;
}

}  // namespace chicane::app
