#include "race/FreeRideManager2.h"

#include "ads/AdsManager.h"
#include "platform/RemoteCallNames.h"
#include "platform/Runtime.h"
#include "platform/TextLabel.h"
#include "platform/rooms/RoomService.h"
#include "progress/CarSelection.h"
#include "progress/PlayerMoney.h"
#include "race/CarGUI.h"
#include "race/CarPanelGUI.h"
#include "race/CarRaceControl.h"
#include "race/RaceCars.h"
#include "race/RaceReward.h"
#include "race/StartTime.h"

namespace chicane {
namespace {
constexpr double kCountdownSeconds = 4.0;
constexpr float kGoSeconds = 3.0f;
}  // namespace

FreeRideManager2::FreeRideManager2() {
  HandleRemote(remote::StartCountdown, RemoteSender::Master, &FreeRideManager2::StartCountdown);
}

FreeRideManager2* FreeRideManager2::Instance(Runtime& runtime) { return runtime.singletons().Get<FreeRideManager2>(); }

void FreeRideManager2::Start() {
  runtime().singletons().Set(this);
  Arrive();
  RaceCars::CollectPanels(endRacePanel, endRaceGUIs);
  RaceCars::CollectPanels(playersPanel, carPanelGUIs);
}

void FreeRideManager2::CreateCars() {
  runtime().log().Write("Created car");
  GameObject* created = RaceCars::CreateLocalRacer(runtime(), roomService(), network(), spawnPoints, cam, carInputs,
                                                   {lapGUI, positionGUI, speedGUI, messagesGUI});
  if (!created) return;
  car = created;
  localCar = created->GetComponent<CarRaceControl>();
  const std::int32_t n = LoadCarSelection(runtime().prefs());
  runtime().log().Write(" SelectedCarIndex " + std::to_string(n));
  if (auto* gui = created->GetComponent<CarGUI>()) gui->SendStoredLook(n);
}

void FreeRideManager2::StartCountdown(double timestamp) {
  if (!RaceCars::TakeCountdown(runtime(), state, timestamp, RaceCars::ServiceTime(network(), runtime()),
                               kCountdownSeconds)) {
    return;
  }
  state = RaceState::COUNTDOWN;
  startTimestamp = timestamp;
}

void FreeRideManager2::Update() {
  raceTime += runtime().time().deltaTime;
  RaceCars::Rank(carControllers);
  switch (state) {
    case RaceState::PRE_START:
      if (RaceCars::IsMaster(roomService())) {
        CheckCountdown();
        if (messagesGUI) messagesGUI->text = "waiting players";
      }
      break;
    case RaceState::COUNTDOWN: {
      const double now = RaceCars::ServiceTime(network(), runtime());
      if (messagesGUI) messagesGUI->text = std::to_string(CountdownDigit(startTimestamp - now));
      if (now >= startTimestamp) StartRace();
      break;
    }
    case RaceState::RACING:
      // The label stays on: the wrong-way warning shares it.
      if (messagesGUI) messagesGUI->text = raceTime <= kGoSeconds ? "GO!" : "";
      FillPanels(carPanelGUIs);
      break;
    case RaceState::FINISHED:
      FillPanels(endRaceGUIs);
      RewardPlayer();
      break;
  }
  CarRaceControl* local = localCar.get();
  if (local && local->state == RaceState::FINISHED) {
    state = RaceState::FINISHED;
    if (endRacePanel) endRacePanel->gameObject().SetActive(true);
    RewardPlayer();
  }
}

void FreeRideManager2::CheckCountdown() {
  if (countdownSent_ || !EveryoneLoaded()) return;
  countdownSent_ = true;
  SendToAll(remote::StartCountdown, {RaceCars::ServiceTime(network(), runtime()) + kCountdownSeconds});
}

void FreeRideManager2::StartRace() {
  runtime().log().Write("Start");
  state = RaceState::RACING;
  RaceCars::PutOnGrid(runtime(), carControllers, std::nullopt);
  RaceCars::ReleaseLocal(car.get(), carInputs);
  raceTime = 0;
}

void FreeRideManager2::FillPanels(const std::vector<CarPanelGUI*>& panels) {
  RaceCars::FillPanels(carControllers, panels, localCar.get());
  const auto cars = static_cast<std::int32_t>(carControllers.size());
  rewardAmount = FreeRaceAmount(cars, localCar ? localCar->currentPosition : 0, rewardAmount);
}

void FreeRideManager2::RewardPlayer() {
  // The master's correction disables the tracker: only then is the place final.
  const CarRaceControl* local = localCar.get();
  if (rewarded || !local || !local->HasMasterResult()) return;
  if (rewardedGUI) rewardedGUI->text = "Earned " + std::to_string(rewardAmount) + " coins";
  if (auto* money = runtime().scene().FindObjectOfType<PlayerMoney>()) money->AddMoney(rewardAmount);
  if (AdsManager* ads = AdsManager::Instance(runtime())) ads->ShowAds(Location::MissionEnd);
  rewarded = true;
}

void FreeRideManager2::OnPlayerLeftRoom(const RoomPlayer& player) {
  RaceCars::PlayerLeft(runtime(), player, carControllers, playersPanel, {&carPanelGUIs, &endRaceGUIs});
}

}  // namespace chicane
