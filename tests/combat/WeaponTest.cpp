// Firing, refills and selection of one armed car on one device, on virtual time.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CombatRoom.h"
#include "platform/ComputerDriver.h"
#include "platform/TextLabel.h"

namespace chicane::test {
namespace {

// Drives a car's weapons through button and axis input, stepping the room frame by frame, and
// judges them by the "Shot:" log lines, the ammunition counts and the label text. SetUp builds the
// car, attaches the label and runs one frame, so a test starts with Gun selected. Tests find
// weapons by name and may overwrite currentAmmo directly, which goes around the manager. Input set
// on the device takes effect once the room is stepped.
class OneCar : public ::testing::Test {
 protected:
  CombatRoom room;
  Device* d = nullptr;
  GameObject* car = nullptr;
  WeaponManager* manager = nullptr;
  TextLabel* ammoLabel = nullptr;

  void SetUp() override {
    d = &room.Add("Solo");
    car = d->Instantiate("ArmedCar", {0, 0.5f, 0}, Quaternion::Identity());
    // A fatal failure here also skips the test body, so no test runs with a null car.
    ASSERT_NE(car, nullptr);
    manager = car->GetComponent<WeaponManager>();
    ammoLabel = &d->scene().CreateObject("AmmoLabel").AddComponent<TextLabel>();
    manager->weaponTextGUI = ammoLabel;
    room.Step();
  }

  // An unknown name throws, which fails the test at once instead of handing back a null weapon.
  // The result is mutable although the method is const, so tests can set ammunition through it.
  [[nodiscard]] Weapon& WeaponNamed(const std::string& name) const {
    for (Weapon* w : manager->weapons) {
      if (w->gameObject().name == name) return *w;
    }
    throw std::runtime_error("no weapon " + name);
  }
  [[nodiscard]] std::string Selected() const {
    return manager->weaponSelected ? manager->weaponSelected->gameObject().name : std::string("none");
  }
  // Presses `button` for one frame.
  void Press(const std::string& button) {
    d->input().PressButton(button);
    room.Step();
    d->input().ReleaseButton(button);
    // This second frame runs with the button up, so two calls in a row are two separate presses.
    // One call therefore costs two frames.
    room.Step();
  }
};

TEST_F(OneCar, AHeldTriggerFiresTenRoundsInFourAndAHalfSecondsAndNoneAfter) {
  struct Row {
    float time;
    std::string label;
  };
  std::vector<Row> shots;
  d->input().SetAxis("Fire1", 1);
  const double start = d->time().time;
  std::size_t seen = 0;
  for (int frame = 0; frame < 350; ++frame) {
    room.Step();
    const auto lines = LinesStarting(*d, "Shot:");
    // `seen` counts the log lines already recorded, so each shot is stored once, with the time and
    // label text of the frame in which its line appeared.
    for (; seen < lines.size(); ++seen) shots.push_back({static_cast<float>(d->time().time - start), ammoLabel->text});
  }
  // Fatal on purpose: with ten shots at most, the unsigned `9 - i` below cannot wrap. The label
  // reads 9 after the first shot and 0 after the tenth, 4.5 seconds later.
  ASSERT_EQ(shots.size(), 10u);
  for (std::size_t i = 0; i < shots.size(); ++i) {
    SCOPED_TRACE("shot " + std::to_string(i + 1));
    EXPECT_NEAR(shots[i].time - shots[0].time, 0.5f * static_cast<float>(i), 0.001f);
    EXPECT_EQ(shots[i].label, std::to_string(9 - i));
  }
  EXPECT_EQ(WeaponNamed("Gun").currentAmmo, 0);
  EXPECT_EQ(ammoLabel->text, "0");
}

TEST_F(OneCar, WithoutAmmunitionOrBeforeTheCooldownTheTriggerDoesNothing) {
  WeaponNamed("Gun").currentAmmo = 0;
  Press("Fire1");
  EXPECT_TRUE(LinesStarting(*d, "Shot:").empty());
  // Three rounds leave enough for both presses, so only the cooldown can hold back the second: one
  // shot, 3 down to 2.
  WeaponNamed("Gun").currentAmmo = 3;
  Press("Fire1");
  Press("Fire1");  // two frames later: still cooling down
  EXPECT_EQ(LinesStarting(*d, "Shot:").size(), 1u);
  EXPECT_EQ(WeaponNamed("Gun").currentAmmo, 2);
}

TEST_F(OneCar, RefillsByAmountToFullCappedAndByWeaponName) {
  struct Case {
    const char* what;
    std::optional<std::string> name;
    std::int32_t amount;
    std::vector<std::pair<const char*, std::int32_t>> before, after;
  };
  // Gun holds up to 10, Layer and Twister up to 5; every weapon starts with 10 rounds.
  const std::vector<Case> cases = {
      {"start value above Layer's maximum drops on any refill", "Layer", 0, {{"Gun", 10}, {"Layer", 10}, {"Twister", 10}},
       {{"Gun", 10}, {"Layer", 5}, {"Twister", 10}}},
      {"by amount, one weapon", "Gun", 3, {{"Gun", 2}, {"Layer", 1}, {"Twister", 1}}, {{"Gun", 5}, {"Layer", 1}, {"Twister", 1}}},
      {"capped by each maximum, every weapon", std::nullopt, 4, {{"Gun", 8}, {"Layer", 3}, {"Twister", 0}},
       {{"Gun", 10}, {"Layer", 5}, {"Twister", 4}}},
      {"to full", std::nullopt, -1, {{"Gun", 0}, {"Layer", 2}, {"Twister", 4}}, {{"Gun", 10}, {"Layer", 5}, {"Twister", 5}}},
      {"a name no weapon has", "Cannon", -1, {{"Gun", 1}, {"Layer", 1}, {"Twister", 1}}, {{"Gun", 1}, {"Layer", 1}, {"Twister", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All three counts are set anew, so no case depends on the one before. In the capped case 8 +
    // 4 stops at 10 and 3 + 4 at 5, while 0 + 4 stays 4.
    for (const auto& [name, ammo] : c.before) WeaponNamed(name).currentAmmo = ammo;
    manager->Refill(c.name, c.amount);
    for (const auto& [name, ammo] : c.after) EXPECT_EQ(WeaponNamed(name).currentAmmo, ammo) << name;
    // The direct writes above don't touch the label, so Refill must refresh it even when no weapon
    // matches: in the last case it has to go from 10 to 1.
    EXPECT_EQ(ammoLabel->text, std::to_string(WeaponNamed("Gun").currentAmmo));
  }
}

TEST_F(OneCar, SelectionByOrderAndByChangeWrapsAround) {
  EXPECT_EQ(Selected(), "Gun");
  // The order is Gun, Layer, Twister, so a change from Twister wraps to Gun. Weapon9 has no weapon
  // behind it and leaves the selection alone.
  const std::vector<std::pair<const char*, const char*>> steps = {
      {"Weapon3", "Twister"}, {"WeaponChange", "Gun"}, {"WeaponChange", "Layer"},
      {"Weapon1", "Gun"},     {"Weapon9", "Gun"},      {"WeaponChange", "Layer"},
  };
  for (const auto& [button, expected] : steps) {
    Press(button);
    EXPECT_EQ(Selected(), expected) << "after " << button;
    // The isSelected flags are kept apart from weaponSelected, so this checks that a switch also
    // clears the old flag.
    int selected = 0;
    for (const Weapon* w : manager->weapons) selected += w->isSelected ? 1 : 0;
    EXPECT_EQ(selected, 1);
  }
  // Only the selected weapon fires.
  Press("Fire1");
  ASSERT_EQ(LinesStarting(*d, "Shot:").size(), 1u);
  EXPECT_NE(LinesStarting(*d, "Shot:")[0].find("fired Layer (Mine)"), std::string::npos);
}

TEST_F(OneCar, TheButtonsDriveOnlyTheCarThatNoComputerDrives) {
  GameObject* bot = d->Instantiate("ArmedCar", {10, 0.5f, 0}, Quaternion::Identity());
  ASSERT_NE(bot, nullptr);
  bot->AddComponent<ComputerDriver>();
  room.Step();
  auto* botWeapons = bot->GetComponent<WeaponManager>();
  // Both cars are on this device and could read the same input. With the trigger held, Weapon2
  // takes the player's car to Layer and WeaponChange on to Twister.
  d->input().SetAxis("Fire1", 1);
  Press("Weapon2");
  Press("WeaponChange");
  room.Steps(10);
  EXPECT_EQ(Selected(), "Twister");
  ASSERT_TRUE(botWeapons->weaponSelected);
  EXPECT_EQ(botWeapons->weaponSelected->gameObject().name, "Gun");
  for (const Weapon* w : botWeapons->weapons) EXPECT_EQ(w->currentAmmo, 10) << w->gameObject().name;
  const auto shots = LinesStarting(*d, "Shot:");
  ASSERT_FALSE(shots.empty());
  // A Gun line would mean that the bot fired, or that the player's car fired before the Weapon2
  // switch of the same frame took effect.
  for (const std::string& line : shots) EXPECT_EQ(line.find("fired Gun"), std::string::npos) << line;
}

}  // namespace
}  // namespace chicane::test
