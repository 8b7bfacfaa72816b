/*
 * Carries a race from scene load to payout. Start makes the cars, and Update then re-ranks them on
 * each frame, acts on the current phase and checks whether the local car can be paid. The bots
 * this device drives are gathered in carBots, filled when they are created or taken over from a
 * departed master, and released by StartRace. The lap count is settled in Awake, because both the
 * trackers and the reward depend on it.
 */
#include "race/RaceManager.h"

#include <algorithm>

#include "ads/AdsManager.h"
#include "network/NetworkCar.h"
#include "platform/ChaseCamera.h"
#include "platform/ComputerDriver.h"
#include "platform/DashboardInput.h"
#include "platform/DeviceRandom.h"
#include "platform/NetworkView.h"
#include "platform/PlayerPropertyNames.h"
#include "platform/Runtime.h"
#include "platform/SocialBehaviour.h"
#include "platform/SocialIds.h"
#include "platform/TextLabel.h"
#include "platform/VehicleController.h"
#include "platform/rooms/RoomService.h"
#include "progress/CarSelection.h"
#include "progress/PlayerMoney.h"
#include "progress/SecureValues.h"
#include "progress/ValueText.h"
#include "race/CarGUI.h"
#include "race/CarNamePlate.h"
#include "race/CarPanelGUI.h"
#include "race/CarRaceControl.h"
#include "race/Checkpoint.h"
#include "race/MileageCounter.h"
#include "race/RaceCars.h"
#include "race/RaceReward.h"
#include "tuning/TuningManagerCar.h"

namespace chicane {
namespace {
// Slots count from 0, so this is the fourth and last of the grid. A larger grid would also need
// CalcReward to change, as it pays nothing for more than four cars.
constexpr std::int32_t kLastSlot = 3;
constexpr std::int32_t kPaletteSize = 9;
constexpr std::int32_t kMostLaps = 99;
}  // namespace

// Finds the manager only once its Start has registered it, so code that runs earlier must cope
// with nullptr.
RaceManager* RaceManager::Instance(Runtime& runtime) { return runtime.singletons().Get<RaceManager>(); }

// Before any car is made, so that every tracker copies the room's count when it starts.
void RaceManager::Awake() {
  // The scene's count has to be saved before TakeRoomLaps overwrites it. In the other order both
  // counts would be equal, and a shortened race would pay the full amount.
  trackLaps_ = totalLaps;
  TakeRoomLaps();
}

void RaceManager::TakeRoomLaps() {
  RoomService* r = roomService();
  if (!r || !r->InRoom()) return;
  const RoomPlayer* master = r->FindPlayer(r->MasterClientActor());
  if (!master) return;
  const auto it = master->properties.find(property::Laps);
  const std::int32_t laps = it == master->properties.end() ? 0 : ValueOr<std::int32_t>(it->second, 0);
  // A missing property arrives here as 0 and fails the lower bound, so the scene's own count
  // stands. The same happens to 100 or more, while 1 to 99 replaces it.
  if (laps >= 1 && laps <= kMostLaps) totalLaps = laps;
}

void RaceManager::Start() {
  runtime().singletons().Set(this);
  Arrive();
  CollectPanels();
}

void RaceManager::CreateCars() {
  CreateLocalCar();
  if (IsMaster()) {
    const auto players = static_cast<std::int32_t>(roomService() ? roomService()->PlayerList().size() : 1);
    // Bots fill the grid from the back down to the number of players: with two players they get
    // slots 3 and 2, and with four the loop does not run. Without a room service the count is 1,
    // which gives bots at 3, 2 and 1.
    for (std::int32_t pos = kLastSlot; pos >= players; --pos) CreateBot(pos);
  }
}

void RaceManager::CreateLocalCar() {
  GameObject* created = CreateLocalRacer();
  if (!created) return;
  if (auto* tuning = created->GetComponent<TuningManagerCar>()) tuning->LoadConfig();
  if (auto* odometer = created->GetComponent<MileageCounter>()) odometer->StartOdometer();

  Preferences& prefs = runtime().prefs();
  Log& log = runtime().log();
  // The lobby has published the same selection as the car's model.
  const std::int32_t n = LoadCarSelection(prefs);
  log.Write(" SelectedCarIndex " + std::to_string(n));
  if (auto* gui = created->GetComponent<CarGUI>()) gui->SendStoredLook(n);
  if (auto* avatar = created->GetComponent<CarNamePlate>()) avatar->InitAvatar(false);
}

void RaceManager::CreateBot(std::int32_t pos) {
  DeviceRandom& random = DeviceRandom::Of(runtime());
  const std::int32_t k = random.Range(0, kCarModels);
  GameObject* bot = RaceCars::Create(runtime(), network(), "Car" + std::to_string(k), spawnPoints, pos);
  if (!bot) return;
  AddBotDriver(*bot);
  if (auto* tracker = bot->GetComponent<CarRaceControl>()) {
    // Slots start at 0 and places at 1, so the bot on slot 3 begins in place 4.
    tracker->currentPosition = pos + 1;
    tracker->carNumber = k;
  }
  if (auto* gui = bot->GetComponent<CarGUI>()) {
    auto* tuning = bot->GetComponent<TuningManagerCar>();
    if (tuning) gui->SendTuning(tuning->RandomTuning());
    gui->SendColor(random.Range(0, kPaletteSize));
    gui->SendColorRims(random.Range(0, kPaletteSize));
  }
  if (auto* avatar = bot->GetComponent<CarNamePlate>()) avatar->InitAvatar(true);
}

void RaceManager::AddBotDriver(GameObject& bot) {
  // A bot taken over from a departed master drives on from where that master last had it.
  if (auto* sync = bot.GetComponent<NetworkCar>()) sync->TakeOver();
  // A bot that already has a driver keeps it, so a takeover never adds a second one.
  if (!bot.GetComponent<ComputerDriver>()) bot.AddComponent<ComputerDriver>();
  auto* vehicle = bot.GetComponent<VehicleController>();
  if (!vehicle) return;
  // The manager's own state says FINISHED once the local car is home, while a bot taken over
  // then may still be out: the bot drives whenever the start has been given and it races.
  const auto* tracker = bot.GetComponent<CarRaceControl>();
  const bool started = state == RaceState::RACING || state == RaceState::FINISHED;
  // A bot made before the start is held here until StartRace frees it. One taken over in mid-race
  // must drive at once, since StartRace has already run on this device, and one that has finished
  // stays stopped.
  vehicle->canControl = started && tracker && tracker->state == RaceState::RACING;
  // Held bots are listed too, as StartRace releases only what it finds in this list. TakeOverBots
  // uses the same list to tell which bots are already driven.
  carBots.emplace_back(vehicle);
}

void RaceManager::OnMasterClientSwitched(const RoomPlayer& /*newMaster*/) {
  if (IsMaster()) TakeOverBots();
}

void RaceManager::TakeOverBots() {
  for (CarRaceControl* tracker : runtime().scene().FindObjectsOfType<CarRaceControl>()) {
    const auto* view = tracker->GetComponent<NetworkView>();
    // Leaves out players' cars and those bots whose network view does not belong to this device.
    if (!tracker->bot || !view || !view->IsMine()) continue;
    // The list holds vehicle controllers and the search yields trackers, so the two are matched by
    // the game object they share. A bot found here is passed over, which keeps it from being
    // listed twice.
    const bool driven = std::any_of(carBots.begin(), carBots.end(), [&](const Ref<VehicleController>& v) {
      return v && &v->gameObject() == &tracker->gameObject();
    });
    if (!driven) AddBotDriver(tracker->gameObject());
  }
}

bool RaceManager::AllResultsIn() const {
  // A car that no longer exists counts as settled, so it cannot hold up the others. An empty
  // ranking also gives true.
  return std::all_of(carControllers.begin(), carControllers.end(),
                     [](const Ref<CarRaceControl>& c) { return !c || c->HasMasterResult(); });
}

void RaceManager::Update() {
  raceTime += runtime().time().deltaTime;
  // Ranking comes before the panels and the payout below, so both work with this frame's places.
  // It runs in every phase, which lets the order go on changing behind a local car that is already
  // home.
  RaceCars::Rank(carControllers);
  switch (state) {
    case RaceState::PRE_START:
    case RaceState::COUNTDOWN:
      CountDownToStart("waiting players ...");
      break;
    case RaceState::RACING:
      if (messagesGUI) {
        if (raceTime <= kGoSeconds) messagesGUI->text = "GO!";
        else messagesGUI->SetEnabled(false);
      }
      RaceCars::UpdatePlayerPanel(carControllers, carPanelGUIs, localCar.get());
      break;
    case RaceState::FINISHED:
      RaceCars::UpdatePlayerPanel(carControllers, endRaceGUIs, localCar.get());
      break;
  }
  // The master's correction disables the tracker: only then are time and place final.
  if (const CarRaceControl* local = FinishedLocalCar(); local && local->HasMasterResult()) RewardPlayer();
}

void RaceManager::StartRace() {
  StartRacing(totalLaps);
  // Bots are released by the master alone. A device that became master during the countdown has
  // them in carBots already, through TakeOverBots.
  if (IsMaster()) {
    for (const auto& bot : carBots) {
      if (bot) bot->canControl = true;
    }
  }
}

void RaceManager::RewardPlayer() {
  // Update calls this on every frame once the local result is final, so this flag is what limits
  // the payout and the counters to one time.
  if (rewarded) return;
  // A race is paid and counted wholly or, after a crash, not at all.
  Preferences::Batch batch(runtime().prefs());
  const auto cars = static_cast<std::int32_t>(carControllers.size());
  // Without a local car the position is 0, which CalcReward refuses, so place and rewardAmount
  // keep the values they had.
  if (const auto reward = CalcReward(cars, localCar ? localCar->currentPosition : 0)) {
    place = reward->place;
    // Second of four cars is worth 7500; over one lap on a three-lap track that becomes 2500.
    rewardAmount = AmountForLaps(reward->amount, totalLaps, trackLaps_);
    if (reward->win) SocialInstanceWins();
  }
  SocialInstanceRaces();
  if (winnerGUI) winnerGUI->text = "You finished " + place;
  if (rewardedGUI) rewardedGUI->text = "Earned " + std::to_string(rewardAmount) + " coins";
  if (auto* money = runtime().scene().FindObjectOfType<PlayerMoney>()) money->AddMoney(rewardAmount);
  StartRoutine(EndOfRaceAdvert());
  rewarded = true;
}

Routine RaceManager::EndOfRaceAdvert() {
  co_await WaitSeconds{1.0f};
  if (AdsManager* ads = AdsManager::Instance(runtime())) ads->ShowAds(Location::MissionEnd);
}

void RaceManager::SocialInstanceWins() {
  SecureValues& values = SecureValues::Of(runtime());
  // The leaderboard gets the new total, while the achievements advance by one step: a stored 4 is
  // reported as 5. The total is saved at the end whether or not the social service exists.
  const std::int32_t wins = values.GetWinCount() + 1;
  if (SocialBehaviour* social = SocialBehaviour::Instance(runtime())) {
    social->ReportScore(SocialIds::leaderboard_win_count, std::int64_t{wins});
    social->UnlockAchievement(SocialIds::achievement_first_win);
    social->IncrementAchievement(SocialIds::achievement_win_5_times, 1, 5);
  }
  values.SetWinCount(FormatInt32(wins));
}

// Runs for each payout, won or not, and moves all four achievements on by one towards their own
// targets.
void RaceManager::SocialInstanceRaces() {
  SecureValues& values = SecureValues::Of(runtime());
  const std::int32_t races = values.GetRaceCount() + 1;
  if (SocialBehaviour* social = SocialBehaviour::Instance(runtime())) {
    social->ReportScore(SocialIds::leaderboard_race_count, std::int64_t{races});
    social->IncrementAchievement(SocialIds::achievement_complete_10_races, 1, 10);
    social->IncrementAchievement(SocialIds::achievement_complete_25_races, 1, 25);
    social->IncrementAchievement(SocialIds::achievement_complete_50_races, 1, 50);
    social->IncrementAchievement(SocialIds::achievement_complete_100_races, 1, 100);
  }
  values.SetRaceCount(FormatInt32(races));
}

}  // namespace chicane
