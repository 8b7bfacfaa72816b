// A car's tuning component over content-built cars: loading and saving the stored tuning,
// applying other players' strings, bonus parts in a race, clamping, ride height and bots.

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "TuningTestCar.h"
#include "engine/Device.h"
#include "engine/EngineComponents.h"
#include "platform/ComponentRegistry.h"
#include "platform/PreferenceKeys.h"
#include "progress/SecureValues.h"
#include "support/OfflineServices.h"
#include "support/TuningViews.h"
#include "tuning/RegisterTuningComponents.h"
#include "tuning/TuningManagerCar.h"

namespace chicane::test {
namespace {

// Each test runs the tuning component on a real Device: Build fills the content library and
// creates the device, Store optionally writes a saved tuning, and Spawn instantiates a car from
// the "Car" template. Strings then enter through LoadConfig or the SetInstalledPartsStr pair, and
// the tests read back which variants are shown, which bonus copies hang on the mounts, and what
// SaveConfig wrote. Build must come first, because prefs, secure and Spawn dereference the device.
// In the digit string, position 0 is the front bumper, 1 the rear bumper, 3 the spoiler and 8 the
// rims; the bonus string holds two-character fields, spoiler first and rims second.
class TuningCar : public ::testing::Test {
 protected:
  ComponentRegistry registry;
  ContentLibrary content;
  std::unique_ptr<Device> device;

  TuningCar() {
    RegisterEngineComponents(registry);
    RegisterTuningComponents(registry);
  }

  // Assigning the new Device destroys the previous one, so nothing obtained from the old device
  // may be used after a second Build. Templates are added to content, not swapped, which is why
  // tests that build repeatedly assign content = {} beforehand. The seed fixes the random draws
  // and so makes colour and look tests repeatable.
  void Build(CarModel model = {}, std::uint64_t seed = 11) {
    AddCarTemplates(content, model);
    device = std::make_unique<Device>(content, registry);
    test::InstallOfflineServices(*device, seed);
  }
  // Adds another car to the current device on every call. The check is an EXPECT because gtest's
  // ASSERT macros can only be used in functions returning void.
  TuningManagerCar& Spawn() {
    GameObject* car = device->Instantiate("Car", {}, Quaternion::Identity());
    EXPECT_NE(car, nullptr);
    return *car->GetComponent<TuningManagerCar>();
  }
  Preferences& prefs() { return device->prefs(); }
  SecureValues& secure() { return SecureValues::Of(*device); }
  // Stores a car's tuning as the garage would have.
  void Store(const std::string& parts, const std::string& bonus) {
    // The digits go into plain preferences, while the bonus string goes through SecureValues,
    // which enciphers it. Both use number 2, matching the CarColor2 and RimColor2 keys, so the
    // spawned car finds them.
    prefs().SetString(keys::InstalledParts(2), parts);
    secure().SetInstalledPartsStr2(bonus, 2);
  }
  static Color Painted(const Renderer* r) { return r->material.color(); }
};

TEST_F(TuningCar, ACarWithNothingStoredLoadsFirstVariantsNoBonusAndStoresTheRepair) {
  Build();
  TuningManagerCar& car = Spawn();
  car.LoadConfig();

  EXPECT_EQ(car.installedPartsStr, "000000000");
  EXPECT_EQ(Shown(car.frontBumper), Indexes{0});
  EXPECT_EQ(Shown(car.rearBumper), Indexes{0});
  EXPECT_EQ(Shown(car.spoiler), Indexes{0});
  EXPECT_EQ(Shown(car.rimsFL), Indexes{0});
  EXPECT_EQ(Shown(car.rimsRR), Indexes{0});
  EXPECT_EQ(car.rearLightsMesh->material.mainTexture().name, "RearTex0");
  // 99 is the "no bonus part" value; 0 could not serve, since it names a real first variant.
  EXPECT_EQ(car.installedPartsInt2, (TuningBonusFields{99, 99, 99, 99}));
  EXPECT_TRUE(Mounted(car.spawnSpoiler).empty());
  // With nothing stored the rim colour has a fixed default of 5, unlike the body colour, which is
  // drawn at random from 0 to 8.
  EXPECT_EQ(car.rimColorInt, 5);
  EXPECT_EQ(Painted(car.alloyRims[0]), RimColor(5));
  // The range is asserted before the index is handed to BodyColor below.
  ASSERT_GE(car.carColorInt, 0);
  ASSERT_LT(car.carColorInt, 9);
  EXPECT_EQ(Painted(car.colorParts[0]), BodyColor(car.carColorInt));
  EXPECT_TRUE(device->log().Contains("SetInstalledPartsStr from loadconfig 000000000"));

  car.SaveConfig();
  EXPECT_EQ(prefs().GetString(keys::InstalledParts(2)), "000000000");
  // Reads the raw preference entry to show that the plain text is not there; the next line goes
  // through SecureValues and gets the plain text back.
  EXPECT_NE(prefs().GetString("InstalledParts22"), "99999999") << "the bonus string is stored enciphered";
  EXPECT_EQ(secure().GetInstalledPartsStr2(2), "99999999");
}

TEST_F(TuningCar, TheBodyColourIsDrawnAtEveryLoadUntilOneIsSaved) {
  Build();
  TuningManagerCar& car = Spawn();
  // Nothing is saved inside the loop, so every load finds no stored colour and draws again. More
  // than one distinct value in twenty loads rules out a fixed default.
  std::set<int> drawn;
  for (int i = 0; i < 20; ++i) {
    car.LoadConfig();
    ASSERT_GE(car.carColorInt, 0);
    ASSERT_LT(car.carColorInt, 9);
    drawn.insert(car.carColorInt);
  }
  EXPECT_GT(drawn.size(), 1u);

  // Once a colour is saved, loading reads it instead of drawing, so all five loads must give 4.
  car.SetColor(4);
  car.SaveConfig();
  for (int i = 0; i < 5; ++i) {
    car.LoadConfig();
    EXPECT_EQ(car.carColorInt, 4);
  }
}

TEST_F(TuningCar, SavingAfterLoadingWritesBackTheSameStrings) {
  Build();
  // The bonus fields name spoiler 1 and rims 2 although the digits at positions 3 and 8 are 2 and
  // 1, not 9. The round trip must keep those fields even though the digits do not call for them.
  Store("121212021", "01029999");
  prefs().SetInt("CarColor2", 3);
  prefs().SetInt("RimColor2", 7);
  TuningManagerCar& car = Spawn();
  car.LoadConfig();
  EXPECT_EQ(Painted(car.colorParts[0]), BodyColor(3));
  EXPECT_EQ(Painted(car.alloyRims[0]), RimColor(7));

  car.SaveConfig();
  EXPECT_EQ(prefs().GetString(keys::InstalledParts(2)), "121212021");
  EXPECT_EQ(secure().GetInstalledPartsStr2(2), "01029999");
  EXPECT_EQ(prefs().GetInt("CarColor2"), 3);
  EXPECT_EQ(prefs().GetInt("RimColor2"), 7);
}

TEST_F(TuningCar, AMalformedStoredStringLoadsAsItsRepairAndIsSavedRepaired) {
  Build();
  // The 2 is kept, x is not a digit and reads as 0, and the seven missing positions are filled
  // with 0, giving 200000000.
  Store("2x", "99999999");
  TuningManagerCar& car = Spawn();
  car.LoadConfig();
  EXPECT_EQ(car.installedPartsStr, "200000000");
  EXPECT_EQ(Shown(car.frontBumper), Indexes{2});
  EXPECT_EQ(Shown(car.rearBumper), Indexes{0});
  EXPECT_EQ(Shown(car.rimsFL), Indexes{0});
  car.SaveConfig();
  EXPECT_EQ(prefs().GetString(keys::InstalledParts(2)), "200000000");
}

TEST_F(TuningCar, AStoredBonusStringThatDoesNotParseIsReplacedAndWrittenBack) {
  Build();
  // The first pair, "ab", is not a number, so the whole bonus string is rejected, including the
  // readable 01 after it. Digit 9 at position 3 asks for a bonus spoiler that then does not exist.
  Store("000900000", "ab01cdef");
  TuningManagerCar& car = Spawn();
  car.LoadConfig();
  // ParseTuningBonus leaves unread fields at 0, which would select variant 0; the car must end up
  // with 99 in all four fields instead.
  EXPECT_EQ(car.installedPartsInt2, (TuningBonusFields{99, 99, 99, 99}));
  EXPECT_TRUE(Mounted(car.spawnSpoiler).empty());
  EXPECT_TRUE(Shown(car.spoiler).empty()) << "digit 9 with no bonus spoiler shows no spoiler at all";
  // There is no SaveConfig call in this test, so the replacement has to be written by LoadConfig
  // itself.
  EXPECT_EQ(secure().GetInstalledPartsStr2(2), "99999999");
}

// The local car in a race: its bonus parts come only with digit 9, and a bonus part that is
// installed keeps the regular ones hidden.
TEST_F(TuningCar, TheLocalRaceCarGetsItsBonusPartsOnlyWithDigitNine) {
  // One stored pair of strings and what must be visible after loading: the names of the spoiler
  // copies, the regular spoiler shown, the number of copies on the front left rim mount and the
  // regular rim shown there.
  struct Case {
    std::string parts;
    std::string bonus;
    std::vector<std::string> spoilerCopies;
    Indexes regularSpoiler;
    std::size_t rimCopies;
    Indexes regularRims;
  };
  // The rows cross digit 9 or 2 with a bonus stored or absent. With 000900009 and 01009999,
  // spoiler 1 and rim 0 are mounted. With digit 2 and the same bonus, neither kind shows, since
  // the installed bonus hides the regular part. With digit 2 and all 99, regular variant 2 shows.
  // With digit 9 and all 99, nothing does.
  const Case cases[] = {
      {"000900009", "01009999", {"SpoilerBonus1"}, {}, 1, {}},
      {"000200002", "01009999", {}, {}, 0, {}},
      {"000200002", "99999999", {}, {2}, 0, {2}},
      {"000900009", "99999999", {}, {}, 0, {}},
  };
  for (const Case& c : cases) {
    // Starts every row from an empty library, a new device and therefore a fresh set of stored
    // values.
    content = {};
    Build();
    Store(c.parts, c.bonus);
    TuningManagerCar& car = Spawn();
    car.LoadConfig();
    EXPECT_EQ(Mounted(car.spawnSpoiler), c.spoilerCopies) << c.parts << " " << c.bonus;
    EXPECT_EQ(Shown(car.spoiler), c.regularSpoiler) << c.parts << " " << c.bonus;
    EXPECT_EQ(Mounted(car.spawnRimsFL).size(), c.rimCopies) << c.parts << " " << c.bonus;
    EXPECT_EQ(Shown(car.rimsFL), c.regularRims) << c.parts << " " << c.bonus;
  }
}

TEST_F(TuningCar, AnotherPlayersCarGetsItsBonusSpoilerWhateverItsDigitAndItsRegularOneUnlessNine) {
  Build();
  TuningManagerCar& car = Spawn();
  // Passing false marks the text as coming from another player, so it is applied as given instead
  // of the car's own loaded string.
  car.SetInstalledPartsStr("121100000", false);
  car.SetInstalledPartsStr2("01999999", false);
  EXPECT_EQ(car.installedPartsStr, "121100000");
  EXPECT_EQ(Shown(car.frontBumper), Indexes{1});
  EXPECT_EQ(Shown(car.rearBumper), Indexes{2});
  // Position 3 is 1, not 9, so the regular spoiler stays visible next to the bonus copy. The local
  // car differs: there an installed bonus hides the regular spoiler.
  EXPECT_EQ(Shown(car.spoiler), Indexes{1});
  EXPECT_EQ(Mounted(car.spawnSpoiler), std::vector<std::string>{"SpoilerBonus1"});
  EXPECT_TRUE(Mounted(car.spawnRimsFL).empty());

  TuningManagerCar& other = Spawn();
  other.SetInstalledPartsStr("000900000", false);
  EXPECT_TRUE(Shown(other.spoiler).empty());
  EXPECT_EQ(other.installedPartsInt[3], 9) << "digit 9 is the sender's, kept as received";
}

TEST_F(TuningCar, ABonusStringFromAnotherPlayerThatDoesNotParseGivesNoBonusParts) {
  Build();
  // The first text has seven characters instead of eight. The second reads 01 and then fails on
  // "x0", so the spoiler already read must not be mounted either. The third has the right length,
  // but its first pair is not a number.
  for (const std::string bad : {"0000000", "01x00000", "lZ9+ab=="}) {
    TuningManagerCar& car = Spawn();
    car.SetInstalledPartsStr2(bad, false);
    EXPECT_TRUE(Mounted(car.spawnSpoiler).empty()) << bad;
    EXPECT_TRUE(Mounted(car.spawnRimsFL).empty()) << bad;
  }
}

TEST_F(TuningCar, BonusRimsInARaceAreTurnedLeftCopiesAndTakeTheRimColour) {
  Build();
  TuningManagerCar& car = Spawn();
  car.SetInstalledPartsStr("000000009", false);
  // Copied before the bonus string is applied, because that call makes alloyRims refer to the
  // disks of the bonus copies. The old pointers are needed at the end to check that the regular
  // rims stay unpainted.
  const std::vector<Renderer*> regular = car.alloyRims;
  // The first pair, 99, means no spoiler; the second, 01, picks rim variant 1, which has separate
  // front and rear models.
  car.SetInstalledPartsStr2("99019999", false);

  EXPECT_EQ(Mounted(car.spawnRimsFL), std::vector<std::string>{"RimBonusF1"});
  EXPECT_EQ(Mounted(car.spawnRimsFR), std::vector<std::string>{"RimBonusF1"});
  EXPECT_EQ(Mounted(car.spawnRimsRL), std::vector<std::string>{"RimBonusR1"});
  EXPECT_EQ(Mounted(car.spawnRimsRR), std::vector<std::string>{"RimBonusR1"});
  EXPECT_TRUE(Shown(car.rimsFL).empty());

  // The bonus copy is the mount's first child. Left copies keep the mount's rotation, while right
  // copies are turned so that the same model faces outward on both sides.
  const Transform& fl = *car.spawnRimsFL->GetChild(0);
  const Transform& fr = *car.spawnRimsFR->GetChild(0);
  EXPECT_EQ(fl.position(), car.spawnRimsFL->position());
  EXPECT_EQ(fr.position(), car.spawnRimsFR->position());
  EXPECT_NEAR(Angle(fl.rotation(), car.spawnRimsFL->rotation()), 0, 0.1);
  // A half turn about the mount's own forward axis: forward kept, up reversed.
  EXPECT_NEAR(Angle(fr.forward(), car.spawnRimsFR->forward()), 0, 0.1);
  EXPECT_NEAR(Angle(fr.up(), -car.spawnRimsFR->up()), 0, 0.1);
  EXPECT_NEAR(Angle(car.spawnRimsRR->GetChild(0)->up(), -car.spawnRimsRR->up()), 0, 0.1);

  ASSERT_EQ(car.alloyRims.size(), 4u);
  // Slot order is front left, front right, rear left, rear right, so the two front disk names come
  // first.
  const char* disks[] = {"Wheel_Disk_F1", "Wheel_Disk_F1", "Wheel_Disk_R1", "Wheel_Disk_R1"};
  for (std::size_t slot = 0; slot < 4; ++slot) {
    ASSERT_NE(car.alloyRims[slot], nullptr);
    EXPECT_EQ(car.alloyRims[slot]->gameObject().name, disks[slot]);
  }
  // Both front disks share one name, so the parent is compared to prove that slot 1 belongs to the
  // front right copy.
  EXPECT_EQ(&car.alloyRims[1]->transform().parent()->gameObject(), &fr.gameObject());

  car.SetColorRims(6);
  for (Renderer* disk : car.alloyRims) EXPECT_EQ(Painted(disk), RimColor(6));
  for (Renderer* rim : regular) EXPECT_NE(Painted(rim), RimColor(6)) << "the regular rims are not painted";
}

TEST_F(TuningCar, IndexesOutsideTheirListsAreClampedAndNinetyNineMeansNone) {
  Build();
  TuningManagerCar& car = Spawn();
  // The lists hold variants 0 to 2, so 7 becomes 2. The spoiler digit is 8 and is clamped the same
  // way; 9 is the value with a special meaning.
  car.SetInstalledPartsStr("777877787", false);
  EXPECT_EQ(Shown(car.frontBumper), Indexes{2});
  EXPECT_EQ(Shown(car.spoiler), Indexes{2});
  EXPECT_EQ(Shown(car.rimsRR), Indexes{2});
  EXPECT_EQ(car.frontLightsMesh->material.mainTexture().name, "FrontTex2");

  // The pairs read as -1, 50, 99 and 99. The spoiler index -1 rises to 0, the rim index 50 falls
  // to the last bonus rim, 1, and 99 is treated as none instead of being clamped.
  car.SetInstalledPartsStr2("-1509999", false);
  EXPECT_EQ(Mounted(car.spawnSpoiler), std::vector<std::string>{"SpoilerBonus0"});
  EXPECT_EQ(Mounted(car.spawnRimsRL), std::vector<std::string>{"RimBonusR1"});

  // There are nine colours, 0 to 8, so 42 becomes 8, and below, -3 becomes 0. The stored index is
  // the clamped one, not the value passed in.
  car.SetColor(42);
  EXPECT_EQ(car.carColorInt, 8);
  EXPECT_EQ(Painted(car.colorParts[0]), BodyColor(8));
  car.SetColorRims(-3);
  EXPECT_EQ(car.rimColorInt, 0);
  EXPECT_EQ(Painted(car.alloyRims[0]), RimColor(0));
}

TEST_F(TuningCar, OwnStringIsReappliedAndTheGivenTextIgnored) {
  Build();
  Store("200000000", "99999999");
  TuningManagerCar& car = Spawn();
  car.LoadConfig();
  // With true the car reapplies the string it loaded, so the argument has no effect; the same text
  // with false below does replace it.
  car.SetInstalledPartsStr("111111111", true);
  EXPECT_EQ(car.installedPartsStr, "200000000");
  EXPECT_EQ(Shown(car.frontBumper), Indexes{2});
  car.SetInstalledPartsStr("111111111", false);
  EXPECT_EQ(car.installedPartsStr, "111111111");
  EXPECT_EQ(Shown(car.frontBumper), Indexes{1});
}

TEST_F(TuningCar, ALightWithoutAGlowTextureKeepsTheGlowItHad) {
  Build();
  TuningManagerCar& car = Spawn();
  car.SetRearLights(1, false);
  EXPECT_EQ(car.rearLightsMesh->material.GetTexture("_Illum").name, "RearGlow1");
  // Variant 2 has a main texture but no glow texture. The main texture changes, while _Illum keeps
  // what variant 1 put there.
  car.SetRearLights(2, false);
  EXPECT_EQ(car.rearLightsMesh->material.mainTexture().name, "RearTex2");
  EXPECT_EQ(car.rearLightsMesh->material.GetTexture("_Illum").name, "RearGlow1");
}

TEST_F(TuningCar, RideHeightMovesByTheDifferenceOfOffsetsAndComesBack) {
  for (const bool garage : {false, true}) {
    content = {};
    Build({.garage = garage});
    TuningManagerCar& car = Spawn();
    Transform& body = *car.transform().Find("Body");
    // In a race the wheels are lowered; in the garage everything but the wheels.
    Transform& moved = garage ? body : *car.wheels;
    Transform& still = garage ? *car.wheels : body;
    const float start = moved.localPosition().y;

    car.SetLowRide(1, false);
    EXPECT_FLOAT_EQ(moved.localPosition().y, start - 0.05f);
    const float afterA = moved.localPosition().y;
    car.SetLowRide(2, false);
    // Variant 1 lowers by 0.05 and variant 2 by 0.10. Switching first gives back the old offset
    // and then takes the new one, so the part ends at start - 0.10, not start - 0.15.
    EXPECT_FLOAT_EQ(moved.localPosition().y, afterA + 0.05f - 0.10f);
    car.SetLowRide(1, false);
    EXPECT_FLOAT_EQ(moved.localPosition().y, afterA);
    car.SetLowRide(1, false);
    EXPECT_FLOAT_EQ(moved.localPosition().y, afterA) << "re-applying a variant moves nothing";
    EXPECT_FLOAT_EQ(still.localPosition().y, 0);
    if (garage) {
      EXPECT_FLOAT_EQ(car.wheelsBonus->localPosition().y, 0);
    }
  }
}

TEST_F(TuningCar, ABotsRandomLookIsAppliedAndReturnedWithoutTouchingTheLoadedString) {
  Build();
  TuningManagerCar& car = Spawn();
  // A marker that no random look can equal, since the drawn digits stay below 3; it shows later
  // that RandomTuning leaves this field alone.
  car.installedPartsStr = "555555555";
  const std::string look = car.RandomTuning();
  ASSERT_EQ(look.size(), 9u);
  // Positions 2 and 7 are not drawn and stay 0.
  EXPECT_EQ(look[2], '0');
  EXPECT_EQ(look[7], '0');
  for (std::size_t i = 0; i < 9; ++i) EXPECT_LT(look[i] - '0', 3) << look;
  EXPECT_EQ(Shown(car.frontBumper), Indexes{look[0] - '0'});
  EXPECT_EQ(Shown(car.rearBumper), Indexes{look[1] - '0'});
  EXPECT_EQ(Shown(car.spoiler), Indexes{look[3] - '0'});
  EXPECT_EQ(Shown(car.rimsRL), Indexes{look[8] - '0'});
  EXPECT_EQ(car.rearLightsMesh->material.mainTexture().name, "RearTex" + std::string(1, look[4]));
  // The car is fresh, so its wheels started at 0 and the offset follows directly from the digit:
  // 0, -0.05 or -0.10.
  EXPECT_FLOAT_EQ(car.wheels->localPosition().y, -0.05f * static_cast<float>(look[6] - '0'));
  EXPECT_EQ(car.installedPartsStr, "555555555");
  EXPECT_TRUE(Mounted(car.spawnSpoiler).empty());
  // Colours are drawn and kept for the race manager to send; the rims are not repainted.
  EXPECT_GE(car.carColorInt, 0);
  EXPECT_LT(car.carColorInt, 9);
  EXPECT_GE(car.rimColorInt, 0);
  EXPECT_LT(car.rimColorInt, 9);
  // White is the colour the rims had before, which proves that the drawn rim colour was recorded
  // without being painted.
  EXPECT_EQ(Painted(car.alloyRims[0]), Color::White());
}

TEST_F(TuningCar, RandomLooksFollowTheDeviceSeed) {
  std::vector<std::string> looks;
  // The two runs with seed 5 must match and the run with 6 must differ. Four looks are joined per
  // run so that different seeds are unlikely to agree by chance.
  for (const std::uint64_t seed : {5u, 5u, 6u}) {
    content = {};
    Build({}, seed);
    std::string sequence;
    for (int i = 0; i < 4; ++i) sequence += Spawn().RandomTuning();
    looks.push_back(sequence);
  }
  EXPECT_EQ(looks[0], looks[1]);
  EXPECT_NE(looks[0], looks[2]);

  content = {};
  // With a single variant per part, 0 is the one possible digit at every position.
  Build({.variants = 1});
  EXPECT_EQ(Spawn().RandomTuning(), "000000000");
}

// The garage car: every variant is an object of its own, loaded on enable, saved on disable.
TEST_F(TuningCar, TheGarageCarLoadsWhenShownAndSavesWhenHidden) {
  Build({.garage = true});
  // Must precede Spawn: the garage car loads as it is enabled, during instantiation, and there is
  // no LoadConfig call here.
  Store("100900000", "01999999");
  TuningManagerCar& car = Spawn();
  EXPECT_EQ(Shown(car.frontBumper), Indexes{1});
  EXPECT_EQ(Shown(car.spoilerBonus), Indexes{1});
  EXPECT_TRUE(Shown(car.spoiler).empty());

  // Back to a regular spoiler, the way the tuning screen switches.
  car.SetSpoilerBonus(99, true);
  car.SetSpoiler(2, true);
  EXPECT_TRUE(Shown(car.spoilerBonus).empty());
  EXPECT_EQ(Shown(car.spoiler), Indexes{2});
  // Position 3 was loaded as 9. With 2 in its place, the save triggered by deactivating the car
  // writes 100200000.
  car.installedPartsInt[3] = 2;
  car.gameObject().SetActive(false);
  EXPECT_EQ(prefs().GetString(keys::InstalledParts(2)), "100200000");
  EXPECT_EQ(secure().GetInstalledPartsStr2(2), "99999999");

  // And to bonus rims: digit 9 first, then the bonus variant, shown in place on all wheels.
  car.gameObject().SetActive(true);
  // Here 9 is not clamped to the last variant: it is recorded at position 8 and hides the regular
  // rims, leaving room for the bonus variant chosen next.
  car.SetRims(9, true);
  EXPECT_EQ(car.installedPartsInt[8], 9);
  EXPECT_TRUE(Shown(car.rimsFR).empty());
  car.SetRimsBonus(1, true);
  EXPECT_EQ(Shown(car.rimsBonusFL), Indexes{1});
  EXPECT_EQ(Shown(car.rimsBonusRR), Indexes{1});
  // Writing the digit changes nothing on screen until RefreshParts applies it. The bonus rims then
  // hide and regular variant 0 returns.
  car.installedPartsInt[8] = 0;
  car.RefreshParts(CarPartCategories::Wheels);
  EXPECT_TRUE(Shown(car.rimsBonusFL).empty()) << "bonus rims show only with digit 9";
  EXPECT_EQ(Shown(car.rimsFL), Indexes{0});
}

}  // namespace
}  // namespace chicane::test
