/*
 * Runs the ranked race frame by frame: Update ranks the cars, then the state selects the
 * countdown, the live panel, or the result panel with the payout. UpdatePlayerPanel also works out
 * the coins from the place just ranked, and RewardPlayer pays that stored amount once. Ranking has
 * to come first, because both panel row and amount are read from currentPosition.
 */
#include "race/FreeRideManager2.h"

#include "ads/AdsManager.h"
#include "platform/Runtime.h"
#include "platform/TextLabel.h"
#include "progress/CarSelection.h"
#include "progress/PlayerMoney.h"
#include "race/CarGUI.h"
#include "race/CarPanelGUI.h"
#include "race/CarRaceControl.h"
#include "race/RaceCars.h"
#include "race/RaceReward.h"

namespace chicane {

FreeRideManager2* FreeRideManager2::Instance(Runtime& runtime) { return runtime.singletons().Get<FreeRideManager2>(); }

void FreeRideManager2::Start() {
  runtime().singletons().Set(this);
  Arrive();
  CollectPanels();
}

void FreeRideManager2::CreateCars() {
  runtime().log().Write("Created car");
  GameObject* created = CreateLocalRacer();
  if (!created) return;
  const std::int32_t n = LoadCarSelection(runtime().prefs());
  runtime().log().Write(" SelectedCarIndex " + std::to_string(n));
  if (auto* gui = created->GetComponent<CarGUI>()) gui->SendStoredLook(n);
}

void FreeRideManager2::Update() {
  // Also runs before the start; StartRacing sets it back to 0, so the start message is timed from
  // the signal.
  raceTime += runtime().time().deltaTime;
  RaceCars::Rank(carControllers);
  switch (state) {
    case RaceState::PRE_START:
    case RaceState::COUNTDOWN:
      CountDownToStart("waiting players");
      break;
    case RaceState::RACING:
      // The label stays on: the wrong-way warning shares it.
      if (messagesGUI) messagesGUI->text = raceTime <= kGoSeconds ? "GO!" : "";
      UpdatePlayerPanel(carPanelGUIs);
      break;
    case RaceState::FINISHED:
      // Refreshes rewardAmount from the current place before RewardPlayer reads it.
      UpdatePlayerPanel(endRaceGUIs);
      RewardPlayer();
      break;
  }
  // On the finishing frame the switch has already run its RACING case, so this is the first try at
  // paying. Later frames try twice, and the rewarded flag stops a second payment.
  if (FinishedLocalCar()) RewardPlayer();
}

void FreeRideManager2::StartRace() { StartRacing(std::nullopt); }

void FreeRideManager2::UpdatePlayerPanel(const std::vector<CarPanelGUI*>& panels) {
  RaceCars::UpdatePlayerPanel(carControllers, panels, localCar.get());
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

}  // namespace chicane
