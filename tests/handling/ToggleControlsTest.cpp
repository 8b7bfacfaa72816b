// The control-scheme screen of the game's content on a player's Device: what it shows for
// each stored value, and what a tap on each toggle stores and switches.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "app/GameSetup.h"
#include "engine/MemoryPreferences.h"
#include "handling/ToggleControls.h"
#include "platform/PreferenceKeys.h"
#include "platform/Toggle.h"
#include "platform/VehicleSettings.h"
#include "rooms/LoopbackHub.h"
#include "rooms/RoomClient.h"
#include "support/ShippedGame.h"

namespace chicane::test {
namespace {

// The index is the stored scheme number: 0 tilt, 1 arrows, 2 wheel. The order here must follow
// those values.
constexpr const char* kToggles[] = {"Controls/Canvas/Tilt", "Controls/Canvas/Arrows", "Controls/Canvas/Wheel"};

// The control screen on a whole player's device, built from the shipped content with preferences
// held in memory. Tests tap toggles by scheme number and then read back the three results: toggles
// on, value stored, settings applied.
class ControlsScreen {
 public:
  explicit ControlsScreen(std::optional<std::int32_t> stored) {
    app::RegisterGameComponents(registry_);
    auto prefs = std::make_unique<MemoryPreferences>();
    // Without a value the key is left unset, which is a different case from storing the default
    // scheme.
    if (stored) prefs->SetInt(keys::ControlType, *stored);
    app::PlayerDeviceOptions d;
    d.content = &ShippedContent();
    d.registry = &registry_;
    d.prefs = std::move(prefs);
    d.rooms = std::make_unique<rooms::RoomClient>(hub_.NewTransport(), "Alex");
    device_ = app::MakePlayerDevice(std::move(d));
    device_->LoadSceneNow("Controls");
    // One frame runs after the load, so a test sees the screen once its components have had a
    // frame to act.
    device_->Frame(0.02f);
  }

  [[nodiscard]] Toggle& toggle(std::int32_t scheme) const {
    // The scheme must be 0 to 2, as it indexes the paths directly.
    return *device_->scene().Find(kToggles[scheme])->GetComponent<Toggle>();
  }
  // The schemes whose toggles are on.
  [[nodiscard]] std::vector<std::int32_t> shown() const {
    // A list rather than a single number, so that two toggles on, or none, fails the comparison.
    std::vector<std::int32_t> on;
    for (std::int32_t s = 0; s < 3; ++s) {
      if (toggle(s).isOn) on.push_back(s);
    }
    return on;
  }
  // The fallback of -100 is no scheme, so a key that was never written cannot pass for a stored
  // choice.
  [[nodiscard]] std::int32_t stored() const { return device_->prefs().GetInt(keys::ControlType, -100); }
  [[nodiscard]] const VehicleSettings& settings() const { return device_->services().Get<VehicleSettings>(); }
  void Tap(std::int32_t scheme) {
    toggle(scheme).Press();
    device_->Frame(0.02f);
  }

 private:
  // Members are destroyed in reverse order: the device goes first, while the registry it was given
  // by pointer and the hub behind its room client still exist.
  ComponentRegistry registry_;
  rooms::LoopbackHub hub_;
  std::unique_ptr<Device> device_;
};

// One start value and what the screen must make of it. Arrows is the scheme with both settings
// off.
struct StoredCase {
  const char* title;
  std::optional<std::int32_t> stored;
  std::int32_t scheme;  // shown, stored back and applied
  bool steeringWheel;
  bool accelerometerSteering;
};

class StoredScheme : public ::testing::TestWithParam<StoredCase> {};

TEST_P(StoredScheme, IsShownOnItsToggleAloneAndApplied) {
  const StoredCase& c = GetParam();
  ControlsScreen screen(c.stored);
  EXPECT_EQ(screen.shown(), std::vector<std::int32_t>{c.scheme});
  // The screen writes back what it shows: 7 becomes 2, -1 becomes 0, and an absent value becomes
  // 1.
  EXPECT_EQ(screen.stored(), c.scheme) << "a value outside the schemes is stored clamped";
  EXPECT_EQ(screen.settings().steeringWheel, c.steeringWheel);
  EXPECT_EQ(screen.settings().accelerometerSteering, c.accelerometerSteering);
}

INSTANTIATE_TEST_SUITE_P(Values, StoredScheme,
                         ::testing::Values(StoredCase{"Absent", std::nullopt, 1, false, false},
                                           StoredCase{"Seven", 7, 2, true, false},
                                           StoredCase{"MinusOne", -1, 0, false, true},
                                           StoredCase{"Tilt", 0, 0, false, true},
                                           StoredCase{"Arrows", 1, 1, false, false},
                                           StoredCase{"Wheel", 2, 2, true, false}),
                         [](const auto& info) { return std::string(info.param.title); });

// Each tap chooses the toggle that went on: the others go off, and their going off neither
// stores nor applies their own scheme. A tap on the chosen toggle leaves it chosen.
TEST(ToggleControls, ATapStoresAndAppliesTheSchemeSwitchedOn) {
  // With nothing stored the screen opens on arrows, scheme 1, so the first tap below is already a
  // change.
  ControlsScreen screen(std::nullopt);
  struct Tap {
    std::int32_t scheme;
    bool steeringWheel;
    bool accelerometerSteering;
  };
  // The taps go 2, 0, 0, 1, 2: every scheme is switched on from another one, and the repeated 0 is
  // the tap on a toggle already chosen.
  for (const Tap& tap : {Tap{2, true, false}, Tap{0, false, true}, Tap{0, false, true}, Tap{1, false, false},
                         Tap{2, true, false}}) {
    SCOPED_TRACE(tap.scheme);
    screen.Tap(tap.scheme);
    EXPECT_EQ(screen.shown(), std::vector<std::int32_t>{tap.scheme});
    EXPECT_EQ(screen.stored(), tap.scheme);
    EXPECT_EQ(screen.settings().steeringWheel, tap.steeringWheel);
    EXPECT_EQ(screen.settings().accelerometerSteering, tap.accelerometerSteering);
  }
}

}  // namespace
}  // namespace chicane::test
