/*
 * Moves a race through its states: CountDownToStart sends the master's start time and later
 * compares the room clock with it, StartCountdown stores that time, and StartRacing and
 * FinishedLocalCar make the last two steps. The work on cars and panels is handed to RaceCars,
 * while this class keeps the state and the references. A derived manager has to call
 * CountDownToStart from its frame work, and its StartRace has to reach StartRacing, which is what
 * leaves COUNTDOWN.
 */
#include "race/CountdownRaceManager.h"

#include "platform/GameObject.h"
#include "platform/RemoteCallNames.h"
#include "platform/Runtime.h"
#include "platform/TextLabel.h"
#include "platform/Transform.h"
#include "race/CarRaceControl.h"
#include "race/RaceCars.h"
#include "race/StartTime.h"

namespace chicane {

CountdownRaceManager::CountdownRaceManager() {
  HandleRemote(remote::StartCountdown, RemoteSender::Master, &CountdownRaceManager::StartCountdown);
}

bool CountdownRaceManager::IsMaster() const { return RaceCars::IsMaster(roomService()); }

double CountdownRaceManager::ServiceTime() const { return RaceCars::ServiceTime(network(), runtime()); }

void CountdownRaceManager::CollectPanels() {
  RaceCars::CollectPanels(endRacePanel, endRaceGUIs);
  RaceCars::CollectPanels(playersPanel, carPanelGUIs);
}

GameObject* CountdownRaceManager::CreateLocalRacer() {
  GameObject* created = RaceCars::CreateLocalRacer(runtime(), roomService(), network(), spawnPoints, cam, carInputs,
                                                   {lapGUI, positionGUI, speedGUI, messagesGUI});
  if (!created) return nullptr;
  car = created;
  localCar = created->GetComponent<CarRaceControl>();
  return created;
}

void CountdownRaceManager::StartCountdown(double timestamp) {
  // Checked before anything is written, as the old state decides: a repeat during COUNTDOWN or
  // RACING changes neither state nor startTimestamp.
  if (!RaceCars::TakeCountdown(runtime(), state, timestamp, ServiceTime(), kCountdownSeconds)) return;
  state = RaceState::COUNTDOWN;
  startTimestamp = timestamp;
}

void CountdownRaceManager::CountDownToStart(std::string_view waiting) {
  if (state == RaceState::PRE_START) {
    if (!IsMaster()) return;
    if (!countdownSent_ && EveryoneLoaded()) {
      // The state leaves PRE_START in the handler of this message, so without the flag every frame
      // until then could send a new start time.
      countdownSent_ = true;
      SendToAll(remote::StartCountdown, {ServiceTime() + kCountdownSeconds});
    }
    if (messagesGUI) messagesGUI->text = std::string(waiting);
  } else if (state == RaceState::COUNTDOWN) {
    const double now = ServiceTime();
    if (messagesGUI) messagesGUI->text = std::to_string(CountdownDigit(startTimestamp - now));
    if (now >= startTimestamp) StartRace();
  }
}

void CountdownRaceManager::StartRacing(std::optional<std::int32_t> totalLaps) {
  runtime().log().Write("Start");
  state = RaceState::RACING;
  RaceCars::PutOnGrid(runtime(), carControllers, totalLaps);
  RaceCars::ReleaseLocal(car.get(), carInputs);
  raceTime = 0;
}

CarRaceControl* CountdownRaceManager::FinishedLocalCar() {
  CarRaceControl* local = localCar.get();
  // True on every frame after the finish, not just the first, so callers must guard what may
  // happen once.
  if (!local || local->state != RaceState::FINISHED) return nullptr;
  state = RaceState::FINISHED;
  if (endRacePanel) endRacePanel->gameObject().SetActive(true);
  return local;
}

// The departed player's own car, never a bot: bots pass to the next master and race on.
void CountdownRaceManager::OnPlayerLeftRoom(const RoomPlayer& player) {
  RaceCars::PlayerLeft(runtime(), player, carControllers, playersPanel, {&carPanelGUIs, &endRaceGUIs});
}

}  // namespace chicane
