/*
 * Holds the race steps that the scene managers share, working on what the caller passes in. A car
 * goes from a published or stored index through Create to HoldLocal, and stays without control
 * until ReleaseLocal. PutOnGrid fills the list that Rank sorts and numbers, and UpdatePlayerPanel
 * turns those numbers into panel rows, so it has to follow Rank. References in that list may
 * become empty: Rank removes them and the other steps skip them.
 */
#include "race/RaceCars.h"

#include <algorithm>
#include <optional>

#include "ads/AdsManager.h"

#include "platform/ChaseCamera.h"
#include "platform/DashboardInput.h"
#include "platform/NetworkObjects.h"
#include "platform/NetworkView.h"
#include "platform/PlayerPropertyNames.h"
#include "platform/Runtime.h"
#include "platform/TextLabel.h"
#include "platform/VehicleController.h"
#include "platform/rooms/RoomService.h"
#include "progress/CarSelection.h"
#include "race/CarGUI.h"
#include "race/CarPanelGUI.h"
#include "race/CarRaceControl.h"
#include "race/Checkpoint.h"
#include "race/RacePositions.h"
#include "race/StartTime.h"

namespace chicane {

std::int32_t RaceCars::Published(const RoomService* rooms, const char* key) {
  if (!rooms) return 0;
  const auto& properties = rooms->LocalPlayer().properties;
  const auto it = properties.find(key);
  // A missing key gives 0, as a missing room service does, and callers use it as a real index: the
  // first start slot, or "Car0".
  return it == properties.end() ? 0 : ValueOr<std::int32_t>(it->second, 0);
}

const std::string* RaceCars::TemplateName(Runtime& runtime, const std::vector<std::string>& names,
                                          std::int32_t index) {
  // The range is tested while the index is still signed, since −1 cast to size_t would become a
  // huge number. The result points into the caller's list and lasts only as long as that element.
  if (index >= 0 && index < static_cast<std::int32_t>(names.size())) return &names[static_cast<std::size_t>(index)];
  runtime.log().Write("No car template " + std::to_string(index) + " of " + std::to_string(names.size()));
  return nullptr;
}

GameObject* RaceCars::Create(Runtime& runtime, NetworkObjects* network, const std::string& templateName,
                             const std::vector<Transform*>& spawnPoints, std::int32_t slot) {
  // The order matters: the slot is read only after both range tests have passed, and an empty slot
  // is refused like one outside the list.
  if (slot < 0 || slot >= static_cast<std::int32_t>(spawnPoints.size()) || !spawnPoints[static_cast<std::size_t>(slot)]) {
    runtime.log().Write("No start slot " + std::to_string(slot) + " for " + templateName);
    return nullptr;
  }
  const Transform& at = *spawnPoints[static_cast<std::size_t>(slot)];
  if (network && network->rooms().InRoom()) {
    return network->Instantiate(templateName, at.position(), at.rotation(), 0, {});
  }
  return runtime.Instantiate(templateName, at.position(), at.rotation());
}

// A device outside a room is its own master, which lets the countdown run offline.
bool RaceCars::IsMaster(const RoomService* rooms) { return !rooms || !rooms->InRoom() || rooms->IsMasterClient(); }

// Start times are made and compared on this one clock, so offline both sides of the subtraction
// come from the device's unscaled time.
double RaceCars::ServiceTime(const NetworkObjects* network, Runtime& runtime) {
  return network ? network->ServerTime() : runtime.time().unscaledTime;
}

bool RaceCars::TakeCountdown(Runtime& runtime, RaceState state, double timestamp, double now,
                             double countdownSeconds) {
  // The countdown starts once; a second start would send the running race back to it.
  if (state != RaceState::PRE_START) {
    runtime.log().Write("StartCountdown: ignored, the countdown has begun");
    return false;
  }
  // A refusal leaves the caller in PRE_START, so a later message with a plausible time can still
  // be taken.
  if (!IsPlausibleStart(timestamp, now, countdownSeconds)) {
    runtime.log().Write("StartCountdown: refused start time " + std::to_string(timestamp));
    return false;
  }
  runtime.log().Write("Countdown");
  return true;
}

void RaceCars::PutOnGrid(Runtime& runtime, std::vector<Ref<CarRaceControl>>& cars,
                         std::optional<std::int32_t> totalLaps) {
  GameObject* first = runtime.scene().Find("Checkpoint1");
  Checkpoint* checkpoint = first ? first->GetComponent<Checkpoint>() : nullptr;
  // Appends without clearing the list, so it has to run once per race; a second run would enter
  // each car twice.
  for (VehicleController* vehicle : runtime.scene().FindObjectsOfType<VehicleController>()) {
    auto* tracker = vehicle->GetComponent<CarRaceControl>();
    if (!tracker) continue;
    cars.emplace_back(tracker);
    // Without a value each tracker keeps its own lap count.
    if (totalLaps) tracker->totalLaps = *totalLaps;
    tracker->currentWaypoint = checkpoint;
    tracker->state = RaceState::RACING;
  }
}

GameObject* RaceCars::CreateLocalRacer(Runtime& runtime, RoomService* rooms, NetworkObjects* network,
                                       const std::vector<Transform*>& spawnPoints, ChaseCamera* cam,
                                       DashboardInput* carInputs, const Hud& hud) {
  const std::int32_t spawn = Published(rooms, property::Spawn);
  const std::int32_t carIndex = Published(rooms, property::Car);
  GameObject* created = Create(runtime, network, "Car" + std::to_string(carIndex), spawnPoints, spawn);
  if (!created) return nullptr;
  HoldLocal(*created, cam, carInputs);
  // Slots count from 0 and places from 1, so slot 2 shows place 3 until the first ranking.
  if (auto* tracker = created->GetComponent<CarRaceControl>()) tracker->currentPosition = spawn + 1;
  if (auto* gui = created->GetComponent<CarGUI>()) {
    gui->SetEnabled(true);
    gui->lapGUI = hud.lap;
    gui->positionGUI = hud.position;
    gui->speedGUI = hud.speed;
    gui->messagesGUI = hud.messages;
  }
  return created;
}

RaceCars::SelectedCar RaceCars::CreateSelectedCar(Runtime& runtime, RoomService* rooms, NetworkObjects* network,
                                                  const std::vector<std::string>& templateNames,
                                                  const std::vector<Transform*>& spawnPoints) {
  const std::int32_t slot = Published(rooms, property::Spawn);
  const std::int32_t n = LoadCarSelection(runtime.prefs());
  runtime.log().Write(" SelectedCarIndex " + std::to_string(n));
  const std::string* name = TemplateName(runtime, templateNames, n);
  // The index is returned even when no car was made, so callers test the car first.
  return {name ? Create(runtime, network, *name, spawnPoints, slot) : nullptr, n};
}

void RaceCars::HoldLocal(GameObject& car, ChaseCamera* cam, DashboardInput* carInputs) {
  auto* vehicle = car.GetComponent<VehicleController>();
  if (cam) cam->SetTarget(&car.transform());
  if (carInputs) carInputs->SetVehicle(vehicle);
  // Control stays off until ReleaseLocal, so the car cannot be driven before the start signal.
  if (vehicle) vehicle->canControl = false;
}

void RaceCars::ReleaseLocal(GameObject* car, DashboardInput* carInputs) {
  if (!car) return;
  auto* vehicle = car->GetComponent<VehicleController>();
  if (carInputs) carInputs->SetVehicle(vehicle);
  if (vehicle) vehicle->canControl = true;
}

void RaceCars::LeaveToLobby(Runtime& runtime, RoomService* rooms, NetworkObjects* network) {
  if (AdsManager* ads = AdsManager::Instance(runtime)) ads->ShowAds(Location::MissionEnd);
  // Inside a room this only asks to leave it; the level is loaded here just when there is no room
  // to leave.
  if (rooms && rooms->InRoom()) {
    rooms->LeaveRoom();
  } else if (network) {
    network->LoadLevel("Menu");
  }
}

void RaceCars::CollectPanels(const Transform* panel, std::vector<CarPanelGUI*>& into) {
  if (!panel) return;
  for (Transform* child : panel->children()) {
    // Children without a row component take no index, so the rows stay gapless and place p finds
    // its row at p − 1.
    if (auto* gui = child->gameObject().GetComponent<CarPanelGUI>()) into.push_back(gui);
  }
}

void RaceCars::Rank(std::vector<Ref<CarRaceControl>>& cars) {
  // Must come before the sort, whose comparison dereferences both references.
  std::erase_if(cars, [](const Ref<CarRaceControl>& c) { return !c; });
  std::sort(cars.begin(), cars.end(),
            [](const Ref<CarRaceControl>& a, const Ref<CarRaceControl>& b) { return a->CompareTo(*b.get()) < 0; });
  // A tracker that took the master's correction has disabled itself; its place is final.
  std::vector<std::optional<std::int32_t>> fixed;
  fixed.reserve(cars.size());
  // Entries follow the sorted order, and the places are read back by the same index. If only the
  // second of three cars has the master's place 1, the list is none, 1, none.
  for (const auto& c : cars) fixed.push_back(c->HasMasterResult() ? std::optional(c->currentPosition) : std::nullopt);
  const std::vector<std::int32_t> places = AssignPositions(fixed);
  for (std::size_t i = 0; i < cars.size(); ++i) cars[i]->currentPosition = places[i];
}

void RaceCars::UpdatePlayerPanel(const std::vector<Ref<CarRaceControl>>& cars, const std::vector<CarPanelGUI*>& panels,
                                 const CarRaceControl* local) {
  for (const auto& c : cars) {
    if (!c) continue;
    const std::int32_t p = c->currentPosition;
    // Place 5 with four rows, as for a car not yet ranked, is skipped rather than read past the
    // end.
    if (p >= 1 && p <= static_cast<std::int32_t>(panels.size()) && panels[static_cast<std::size_t>(p - 1)]) {
      panels[static_cast<std::size_t>(p - 1)]->SetCar(c.get(), c.get() == local);
    }
  }
}

void RaceCars::PlayerLeft(Runtime& runtime, const RoomPlayer& player, std::vector<Ref<CarRaceControl>>& cars,
                          const Transform* playersPanel,
                          std::initializer_list<const std::vector<CarPanelGUI*>*> panels) {
  runtime.log().Write(player.nickname + " disconnected...");
  // Looked for in the whole scene, as a player may leave before the start signal has put
  // the cars into the ranking.
  // Every car counts, whether or not it carries a progress tracker.
  GameObject* departed = nullptr;
  for (VehicleController* vehicle : runtime.scene().FindObjectsOfType<VehicleController>()) {
    const auto* view = vehicle->GetComponent<NetworkView>();
    const auto* tracker = vehicle->GetComponent<CarRaceControl>();
    // A bot made by the departed master carries that player's number as creator, so the flag is
    // what keeps it racing. A finished car stays so that its result remains in the ranking.
    const bool stays = tracker && (tracker->bot || tracker->state == RaceState::FINISHED);
    if (view && !stays && view->creation().creator == player.actorNumber) departed = &vehicle->gameObject();
  }
  if (playersPanel) {
    for (Transform* child : playersPanel->children()) {
      if (auto* gui = child->gameObject().GetComponent<CarPanelGUI>(); gui && gui->playerMessage) {
        gui->playerMessage->SetEnabled(false);
      }
    }
  }
  for (const auto* list : panels) {
    // All rows are emptied, not just the leaver's, because the cars behind move up. When four cars
    // become three, the next panel update fills rows 1 to 3 and row 4 stays empty.
    for (CarPanelGUI* gui : *list) gui->SetCar(nullptr, false);
  }
  if (!departed) return;
  // The car is switched off rather than destroyed, so Rank's removal of empty references cannot be
  // relied on to drop it.
  std::erase_if(cars, [&](const Ref<CarRaceControl>& c) { return c && &c->gameObject() == departed; });
  departed->SetActive(false);
}

}  // namespace chicane
