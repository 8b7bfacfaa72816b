// The game's set-up installs every service of a player's Device in one place, with that
// Device's seed, progress settings and clock; a set-up that forgets one is stopped at the
// first look-up, with a message that names it.

#include "app/GameSetup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/AdNetworkA.h"
#include "platform/AdNetworkB.h"
#include "platform/DeviceRandom.h"
#include "platform/NetworkObjects.h"
#include "platform/PhysicsWorld.h"
#include "platform/TextureDownloads.h"
#include "platform/VehicleSettings.h"
#include "platform/rooms/RoomService.h"
#include "progress/ProgressContext.h"
#include "rooms/LoopbackHub.h"
#include "rooms/RoomClient.h"
#include "services/AdSimulation.h"
#include "social/PlayerAvatar.h"

namespace chicane {
namespace {

// Builds a player's Device through app::MakePlayerDevice and looks up on it what the set-up should
// have installed. The fixture holds the component registry, the content and the room hub, and
// Player hands them over in the options with the seed, settings and clock of the test.
// StoppedClock gives one fixed time, so two instances of it agree. The last test constructs a
// Device directly, to see what happens when that set-up is not used.
class StoppedClock final : public LocalClock {
 public:
  [[nodiscard]] LocalDateTime Now() const override { return LocalDateTime{std::chrono::seconds{1'800'000'000}}; }
};

class GameSetup : public ::testing::Test {
 protected:
  // The options take the addresses of the registry and the content, so both live in the fixture
  // and outlast the Devices that the tests hold as locals.
  ComponentRegistry registry;
  ContentLibrary content;
  rooms::LoopbackHub hub;

  GameSetup() { app::RegisterGameComponents(registry); }

  // Gives each Device its own transport from the shared hub. A null clock leaves the choice to the
  // set-up, which then uses the system's time.
  std::unique_ptr<Device> Player(std::uint64_t seed, ProgressSettings progress = {},
                                 std::unique_ptr<LocalClock> clock = nullptr) {
    app::PlayerDeviceOptions options;
    options.content = &content;
    options.registry = &registry;
    options.rooms = std::make_unique<rooms::RoomClient>(hub.NewTransport(), "Ann");
    options.seed = seed;
    options.progress = std::move(progress);
    options.clock = std::move(clock);
    return app::MakePlayerDevice(std::move(options));
  }
};

// Sixteen draws make it very unlikely that two different seeds give the same list by chance.
std::vector<std::int32_t> Draws(Device& device) {
  std::vector<std::int32_t> draws;
  for (int i = 0; i < 16; ++i) draws.push_back(DeviceRandom::Of(device).Range(0, 1000));
  return draws;
}

TEST_F(GameSetup, InstallsEveryServiceTheGameLooksUp) {
  const auto device = Player(1);
  Services& services = device->services();
  // The rooms can be reached in two ways, and both must lead to one object.
  EXPECT_EQ(&services.Get<RoomService>(), &services.Get<NetworkObjects>().rooms());
  // Each of these stops the test program when the set-up left the service out.
  (void)services.Get<IPhysicsWorld>();
  (void)services.Get<VehicleSettings>();
  (void)services.Get<DeviceRandom>();
  (void)services.Get<ProgressContext>();
  // Find returns null for a service that is not installed, where Get would stop the program, so
  // only Find can check an absence.
  EXPECT_EQ(services.Find<TextureDownloads>(), nullptr);
  EXPECT_EQ(services.setUp(), "app::MakePlayerDevice");
}

// The ad networks are the simulated ones, taking their turn in the frame, unless the settings
// switch them off: then both are installed as none and the scheduler shows nothing.
TEST_F(GameSetup, InstallsTheSimulatedAdNetworksOrNone) {
  for (const bool enabled : {true, false}) {
    app::PlayerDeviceOptions options;
    options.content = &content;
    options.registry = &registry;
    options.rooms = std::make_unique<rooms::RoomClient>(hub.NewTransport(), "Ann");
    options.ads.enabled = enabled;
    const auto device = app::MakePlayerDevice(std::move(options));
    auto* simulation = device->GetSystem<services::AdSimulation>();
    ASSERT_EQ(simulation != nullptr, enabled);
    // With the ads off `simulation` is null, and the conditional then does not touch it.
    EXPECT_EQ(device->services().Find<AdNetworkA>(), enabled ? &simulation->networkA() : nullptr);
    EXPECT_EQ(device->services().Find<AdNetworkB>(), enabled ? &simulation->networkB() : nullptr);
  }
}

TEST_F(GameSetup, TheRandomSourceFollowsTheDeviceSeed) {
  const auto a = Player(5);
  const auto b = Player(5);
  const auto c = Player(6);
  // The draws from `a` must not shift those of `b`: equal lists show that each Device has a random
  // source of its own.
  const std::vector<std::int32_t> first = Draws(*a);
  EXPECT_EQ(first, Draws(*b));
  EXPECT_NE(first, Draws(*c));
}

TEST_F(GameSetup, ProgressTakesTheGivenSettingsAndClock) {
  ProgressSettings settings;
  settings.winPassword = "another1";
  const auto device = Player(1, settings, std::make_unique<StoppedClock>());
  const ProgressContext& progress = ProgressContext::Of(*device);
  EXPECT_EQ(progress.settings().winPassword, "another1");
  EXPECT_EQ(progress.clock().Now(), StoppedClock().Now());
}

TEST_F(GameSetup, TheShippedProgressSettingsAndTheSystemClockByDefault) {
  const auto device = Player(1);
  const ProgressContext& progress = ProgressContext::Of(*device);
  EXPECT_EQ(progress.settings().winPassword, ProgressSettings{}.winPassword);
  const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  // Local time and UTC are compared as plain second counts, so they differ by the zone's offset,
  // at most 14 hours. The limit of 15 leaves room for the run itself.
  EXPECT_LT(std::chrono::abs(progress.clock().Now().time_since_epoch() - now.time_since_epoch()),
            std::chrono::hours(15));
}

TEST_F(GameSetup, AWrongSetUpThatForgetsTheRandomSourceStopsAtTheFirstBotName) {
  DeviceOptions options;
  options.content = &content;
  options.registry = &registry;
  // This name must come back in the message, so that a reader learns which set-up is at fault.
  options.setUp = "test::SetUpWithoutRandom";
  Device device(std::move(options));
  PlayerAvatar& plate = device.scene().CreateObject("Car").AddComponent<PlayerAvatar>();
  // EXPECT_DEATH runs the statement in a child process, so the stop does not end the test program,
  // and matches the text against the child's error output.
  EXPECT_DEATH((void)plate.RandomName(), "DeviceRandom was never installed on this Device: test::SetUpWithoutRandom");
}

}  // namespace
}  // namespace chicane
