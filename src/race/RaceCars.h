#pragma once
// What every manager of a race or free-ride scene does with its cars, written once: creating
// a car at a start slot, giving the local one the chase camera and the dashboard, ranking
// under the master's fixed places, filling the panels, and letting go of a player who left.
//
// Indexes that come from the room or the profile (a start slot, a car template) are checked
// against their lists: one outside is skipped with a log line, never read.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "platform/Ref.h"
#include "race/RaceState.h"

namespace chicane {

class CarPanelGUI;
class CarRaceControl;
class ChaseCamera;
class DashboardInput;
class GameObject;
class NetworkObjects;
class RoomService;
class Runtime;
class TextLabel;
class Transform;
struct RoomPlayer;

class RaceCars {
 public:
  // The local player's published integer property `key`; 0 when absent or of another kind.
  [[nodiscard]] static std::int32_t Published(const RoomService* rooms, const char* key);

  // `names[index]`, or nullptr with a log line when the index lies outside the list.
  [[nodiscard]] static const std::string* TemplateName(Runtime& runtime, const std::vector<std::string>& names,
                                                       std::int32_t index);

  // The template at the pose of `spawnPoints[slot]`: through the room when in one, on this
  // device alone otherwise. nullptr, with a log line, when the slot is outside the list or
  // empty, or the template cannot be made.
  static GameObject* Create(Runtime& runtime, NetworkObjects* network, const std::string& templateName,
                            const std::vector<Transform*>& spawnPoints, std::int32_t slot);

  // What once a room decides: outside a room this device is the whole room.
  [[nodiscard]] static bool IsMaster(const RoomService* rooms);
  // The room's shared clock in seconds, or this device's own outside a room.
  [[nodiscard]] static double ServiceTime(const NetworkObjects* network, Runtime& runtime);

  // Whether a manager in `state` takes the master's "StartCountdown" for `timestamp` on the
  // shared clock at `now`: once, and only for a start it can count down to. Logs "Countdown",
  // or why not.
  [[nodiscard]] static bool TakeCountdown(Runtime& runtime, RaceState state, double timestamp, double now,
                                          double countdownSeconds);
  // The start signal for the trackers: every car in the scene with one joins `cars`, racing
  // from "Checkpoint1", over `totalLaps` when the manager counts them.
  static void PutOnGrid(Runtime& runtime, std::vector<Ref<CarRaceControl>>& cars,
                        std::optional<std::int32_t> totalLaps);

  // The labels of the race's HUD that the local car's CarGUI writes.
  struct Hud {
    TextLabel* lap = nullptr;
    TextLabel* position = nullptr;
    TextLabel* speed = nullptr;
    TextLabel* messages = nullptr;
  };
  // The local player's car in a race: the template "Car" + its published "car" at its
  // published "spawn" slot, held for the start (HoldLocal), its tracker placed where its slot
  // stands, and its CarGUI switched on with the HUD. nullptr when it cannot be made.
  static GameObject* CreateLocalRacer(Runtime& runtime, RoomService* rooms, NetworkObjects* network,
                                      const std::vector<Transform*>& spawnPoints, ChaseCamera* cam,
                                      DashboardInput* carInputs, const Hud& hud);

  // The local player's car in a ride: the template of the profile's selected car, from
  // `templateNames` by car index, at the published "spawn" slot; `car` nullptr when it
  // cannot be made. Logs the selection.
  struct SelectedCar {
    GameObject* car = nullptr;
    std::int32_t index = 0;  // the selected car
  };
  static SelectedCar CreateSelectedCar(Runtime& runtime, RoomService* rooms, NetworkObjects* network,
                                       const std::vector<std::string>& templateNames,
                                       const std::vector<Transform*>& spawnPoints);

  // The local car before the start: followed by the camera, bound to the dashboard, held.
  static void HoldLocal(GameObject& car, ChaseCamera* cam, DashboardInput* carInputs);
  // The start signal for the local car: the dashboard drives it from now on.
  static void ReleaseLocal(GameObject* car, DashboardInput* carInputs);

  // The player leaves the scene for the lobby "Menu", after an end-of-race advert when the
  // ads scheduler is there: through leaving the room, whose notification loads the lobby, or
  // at once outside a room.
  static void LeaveToLobby(Runtime& runtime, RoomService* rooms, NetworkObjects* network);

  // The CarPanelGUI of every child of `panel`, in child order.
  static void CollectPanels(const Transform* panel, std::vector<CarPanelGUI*>& into);

  // Sorts into race order and numbers the places; a place the master fixed stays.
  static void Rank(std::vector<Ref<CarRaceControl>>& cars);
  // Shows each car on the panel of its place; a place beyond the panels gets none.
  static void UpdatePlayerPanel(const std::vector<Ref<CarRaceControl>>& cars, const std::vector<CarPanelGUI*>& panels,
                                const CarRaceControl* local);

  // `player` left the room: its car, unless it has finished, leaves `cars` and the road (no
  // stream moves it any more, so it would stand as a wall), and every panel row is cleared
  // for the next fill, so that no row goes on naming the departed player. Bots pass to the
  // next master and stay.
  static void PlayerLeft(Runtime& runtime, const RoomPlayer& player, std::vector<Ref<CarRaceControl>>& cars,
                         const Transform* playersPanel, std::initializer_list<const std::vector<CarPanelGUI*>*> panels);
};

}  // namespace chicane
