/*
 * Puts the local player's car into a ride and sends out its stored look, with no start to wait
 * for. Start registers the manager and lets Arrive call CreateCars, after which StartRace only
 * writes a log line. The selected car's index n picks the stored parts, bonus and colour.
 */
#include "race/RaceManager2.h"

#include "platform/PreferenceKeys.h"
#include "platform/Runtime.h"
#include "progress/SecureValues.h"
#include "race/CarGUI.h"
#include "race/CarGUI2.h"
#include "race/CarRaceControl2.h"
#include "race/RaceCars.h"

namespace chicane {

RaceManager2* RaceManager2::Instance(Runtime& runtime) { return runtime.singletons().Get<RaceManager2>(); }

void RaceManager2::Start() {
  runtime().singletons().Set(this);
  Arrive();
  StartRace();
}

void RaceManager2::CreateCars() {
  runtime().log().Write("Created car");
  const auto [created, n] =
      RaceCars::CreateSelectedCar(runtime(), roomService(), network(), carTemplateNames, spawnPoints);
  // Without a car localCar stays unset and no look is sent, but Arrive still goes on to confirm
  // loading.
  if (!created) return;
  Preferences& prefs = runtime().prefs();
  Log& log = runtime().log();
  localCar = created->GetComponent<CarRaceControl2>();
  auto* look = created->GetComponent<CarGUI2>();
  // A car with no stored parts sends this default string instead.
  const std::string tuning = prefs.GetString(keys::InstalledParts(n), "111111111");
  if (look) look->SendTuning(tuning);
  log.Write(" SendTuning " + tuning);
  // The bonus parts travel through the first kind of exchange, to the other devices only.
  if (auto* gui = created->GetComponent<CarGUI>()) {
    gui->SendTuningBonus(SecureValues::Of(runtime()).GetInstalledPartsStr2Encrypt(n));
  }
  const std::int32_t color = prefs.GetInt(keys::CarColor(n), 0);
  if (look) look->SendColor(color);
  log.Write(" SendColor " + std::to_string(color));
}

void RaceManager2::StartRace() { runtime().log().Write("Start"); }

void RaceManager2::OnPlayerLeftRoom(const RoomPlayer& player) {
  // This manager has no panels, hence the null panel and the empty list.
  RaceCars::PlayerLeft(runtime(), player, carControllers, nullptr, {});
}

}  // namespace chicane
