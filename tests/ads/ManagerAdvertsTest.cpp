// The game's own scenes ask the scheduler for adverts, on the game's Device set-up: the race
// managers when the player leaves the race for the menu, the main menu when it opens.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ads/AdsManager.h"
#include "app/GameSetup.h"
#include "engine/ContentLibrary.h"
#include "race/FreeRideManager.h"
#include "race/FreeRideManager2.h"
#include "race/RaceManager.h"
#include "race/RaceManager2.h"
#include "rooms/LoopbackHub.h"
#include "rooms/RoomClient.h"
#include "services/AdSimulation.h"

namespace chicane::test {
namespace {

struct LeaveCase {
  const char* scene;
  std::function<void(Device&)> leave;  // the result panel's or the ride's way out
};

TEST(ManagerAdverts, LeavingARaceOrARideAsksForAnAdvert) {
  const LeaveCase cases[] = {
      {"RaceN0", [](Device& d) { RaceManager::Instance(d)->ResetToMenu(); }},
      {"RaceN4", [](Device& d) { FreeRideManager::Instance(d)->ResetToMenu(); }},
      {"RaceN5", [](Device& d) { FreeRideManager2::Instance(d)->ResetToMenu(); }},
      {"RaceN6", [](Device& d) { RaceManager2::Instance(d)->ResetToMenu(); }},
  };
  ContentLibrary content = ContentLibrary::FromFolder(ContentLibrary::DefaultFolder());
  ComponentRegistry registry;
  app::RegisterGameComponents(registry);
  for (const LeaveCase& c : cases) {
    rooms::LoopbackHub hub;
    app::PlayerDeviceOptions options;
    options.content = &content;
    options.registry = &registry;
    options.rooms = std::make_unique<rooms::RoomClient>(hub.NewTransport(), "Alex");
    ASSERT_EQ(services::ApplyAdsOption("fill=1,failure=0,latency=0.5,length=2", options.ads), std::nullopt);
    std::unique_ptr<Device> device = app::MakePlayerDevice(std::move(options));
    device->LoadSceneNow("Menu");
    device->RunFor(31, 0.1f);  // past half the delay: an interstitial is allowed
    device->LoadSceneNow(c.scene);
    device->RunFor(0.2, 0.1f);
    const auto* ads = device->GetSystem<services::AdSimulation>();
    ASSERT_FALSE(ads->showing()) << c.scene;
    c.leave(*device);
    EXPECT_TRUE(ads->showing()) << c.scene;
    EXPECT_EQ(AdsManager::Instance(*device)->timeToShowAdsDelay, 60) << c.scene;
  }
}

TEST(ManagerAdverts, TheMainMenuTriesAnInterstitialWhenItOpensOnceTheDelayAllows) {
  struct Case {
    double before;  // seconds of play before the main menu opens
    bool shown;
  };
  ContentLibrary content = ContentLibrary::FromFolder(ContentLibrary::DefaultFolder());
  ComponentRegistry registry;
  app::RegisterGameComponents(registry);
  // A launch waits half the 60 s delay before its first interstitial.
  for (const Case c : {Case{10, false}, Case{31, true}}) {
    rooms::LoopbackHub hub;
    app::PlayerDeviceOptions options;
    options.content = &content;
    options.registry = &registry;
    options.rooms = std::make_unique<rooms::RoomClient>(hub.NewTransport(), "Alex");
    ASSERT_EQ(services::ApplyAdsOption("fill=1,failure=0,latency=0.5,length=2", options.ads), std::nullopt);
    std::unique_ptr<Device> device = app::MakePlayerDevice(std::move(options));
    device->LoadSceneNow("Menu");
    device->RunFor(c.before, 0.1f);
    device->LoadSceneNow("MainMenu");
    device->Frame(0.1f);
    EXPECT_EQ(device->GetSystem<services::AdSimulation>()->showing(), c.shown) << "after " << c.before << " s";
  }
}

}  // namespace
}  // namespace chicane::test
