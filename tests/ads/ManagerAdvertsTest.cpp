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

// A player's Device on the shipped game whose ad networks always fill, in the lobby after
// `seconds` of play.
class ShippedAdverts : public ::testing::Test {
 protected:
  ContentLibrary content = ContentLibrary::FromFolder(ContentLibrary::DefaultFolder());
  ComponentRegistry registry;
  rooms::LoopbackHub hub;
  std::unique_ptr<Device> device;

  ShippedAdverts() { app::RegisterGameComponents(registry); }
  void PlayInTheLobby(double seconds) {
    app::PlayerDeviceOptions options;
    options.content = &content;
    options.registry = &registry;
    options.rooms = std::make_unique<rooms::RoomClient>(hub.NewTransport(), "Alex");
    ASSERT_EQ(services::ApplyAdsOption("fill=1,failure=0,latency=0.5,length=2", options.ads), std::nullopt);
    device = app::MakePlayerDevice(std::move(options));
    device->LoadSceneNow("Menu");
    device->RunFor(seconds, 0.1f);
  }
  [[nodiscard]] bool Showing() const { return device->GetSystem<services::AdSimulation>()->showing(); }
};

struct LeaveCase {
  const char* scene;
  std::function<void(Device&)> leave;  // the result panel's or the ride's way out
};

TEST_F(ShippedAdverts, LeavingARaceOrARideAsksForAnAdvert) {
  const LeaveCase cases[] = {
      {"RaceN0", [](Device& d) { RaceManager::Instance(d)->ResetToMenu(); }},
      {"RaceN4", [](Device& d) { FreeRideManager::Instance(d)->ResetToMenu(); }},
      {"RaceN5", [](Device& d) { FreeRideManager2::Instance(d)->ResetToMenu(); }},
      {"RaceN6", [](Device& d) { RaceManager2::Instance(d)->ResetToMenu(); }},
  };
  for (const LeaveCase& c : cases) {
    PlayInTheLobby(31);  // past half the delay: an interstitial is allowed
    device->LoadSceneNow(c.scene);
    device->RunFor(0.2, 0.1f);
    ASSERT_FALSE(Showing()) << c.scene;
    c.leave(*device);
    EXPECT_TRUE(Showing()) << c.scene;
    EXPECT_EQ(AdsManager::Instance(*device)->timeToShowAdsDelay, 60) << c.scene;
  }
}

TEST_F(ShippedAdverts, TheMainMenuTriesAnInterstitialWhenItOpensOnceTheDelayAllows) {
  struct Case {
    double before;  // seconds of play before the main menu opens
    bool shown;
  };
  // A launch waits half the 60 s delay before its first interstitial.
  for (const Case c : {Case{10, false}, Case{31, true}}) {
    PlayInTheLobby(c.before);
    device->LoadSceneNow("MainMenu");
    device->Frame(0.1f);
    EXPECT_EQ(Showing(), c.shown) << "after " << c.before << " s";
  }
}

}  // namespace
}  // namespace chicane::test
