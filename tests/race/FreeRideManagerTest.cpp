// The free-ride manager alone on a Device that is in no room: the arena's own scene, with
// start slots and car templates from the profile and the player's properties that may name
// no entry of their lists.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/GameSetup.h"
#include "engine/ContentLibrary.h"
#include "engine/MemoryPreferences.h"
#include "platform/NetworkObjects.h"
#include "platform/PlayerPropertyNames.h"
#include "platform/PreferenceKeys.h"
#include "platform/VehicleController.h"
#include "race/FreeRideManager.h"
#include "rooms/LoopbackHub.h"
#include "rooms/RoomClient.h"

namespace chicane::test {
namespace {

struct SlotCase {
  const char* title;
  std::int32_t templates;  // how many of the scene's car templates are kept
  std::int32_t car;        // the selected (and open) car
  std::int32_t spawn;      // the published start slot
  const char* logLine;     // written instead of making the car; empty when the car is made
};

class FreeRideIndexes : public ::testing::TestWithParam<SlotCase> {};

// An index outside its list is skipped with a log line and never read: the manager makes no
// car, and the ride's start still comes.
TEST_P(FreeRideIndexes, AreCheckedAgainstTheirLists) {
  const SlotCase& c = GetParam();
  ContentLibrary content = ContentLibrary::FromFolder(ContentLibrary::DefaultFolder());
  ContentLibrary::Document scene = *content.Scene("RaceN4");
  for (auto& object : scene.root["objects"]) {
    if (!object.contains("components")) continue;
    for (auto& component : object["components"]) {
      if (component["type"] != "FreeRideManager") continue;
      auto& names = component["fields"]["carTemplateNames"];
      names.erase(names.begin() + c.templates, names.end());
    }
  }
  content.AddScene("Ride", scene);
  ComponentRegistry registry;
  app::RegisterGameComponents(registry);
  rooms::LoopbackHub hub;
  auto prefs = std::make_unique<MemoryPreferences>();
  prefs->SetInt(keys::SelectedCarIndex, c.car);
  prefs->SetInt(keys::CarOpen(c.car), 1);
  app::PlayerDeviceOptions options;
  options.content = &content;
  options.registry = &registry;
  options.prefs = std::move(prefs);
  options.rooms = std::make_unique<rooms::RoomClient>(hub.NewTransport(), "Alex");
  std::unique_ptr<Device> device = app::MakePlayerDevice(std::move(options));
  RoomService& rooms = device->services().Get<NetworkObjects>().rooms();
  ASSERT_TRUE(rooms.SetPlayerProperties(rooms.LocalPlayer().actorNumber, {{property::Spawn, c.spawn}}));

  device->LoadSceneNow("Ride");
  device->Frame(0.02f);
  FreeRideManager* manager = FreeRideManager::Instance(*device);
  ASSERT_NE(manager, nullptr);
  const auto& lines = device->log().Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Start"), lines.end());
  const auto cars = device->scene().FindObjectsOfType<VehicleController>();
  if (*c.logLine) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.logLine), lines.end()) << c.logLine;
    EXPECT_EQ(manager->car.get(), nullptr);
    EXPECT_TRUE(cars.empty());
    return;
  }
  ASSERT_NE(manager->car.get(), nullptr);
  ASSERT_EQ(cars.size(), 1u);
  EXPECT_EQ(manager->car->name, "ArmedCar" + std::to_string(c.car));  // the arena's cars are armed
  const Vector3 slot = manager->spawnPoints[static_cast<std::size_t>(c.spawn)]->position();
  EXPECT_LT(Distance(manager->car->transform().position(), slot), 1.0f) << "on the slot it was given";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FreeRideIndexes,
    ::testing::Values(SlotCase{"SlotAndTemplateInTheirLists", 4, 2, 3, ""},
                      SlotCase{"SlotPastTheLast", 4, 0, 4, "No start slot 4 for ArmedCar0"},
                      SlotCase{"NegativeSlot", 4, 1, -1, "No start slot -1 for ArmedCar1"},
                      SlotCase{"TemplatePastTheLast", 2, 3, 0, "No car template 3 of 2"}),
    [](const auto& info) { return std::string(info.param.title); });

}  // namespace
}  // namespace chicane::test
