// The shipped car templates "Car0" … "Car3": each loads with the game's components and
// physics, carries every list its race-mode tuning reads, and shows exactly what a stored or
// received tuning chooses, however damaged the values are.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Device.h"
#include "network/NetworkCar.h"
#include "physics/PhysicsSetup.h"
#include "platform/ComponentRegistry.h"
#include "platform/NetworkView.h"
#include "platform/PreferenceKeys.h"
#include "platform/Renderer.h"
#include "platform/Rigidbody.h"
#include "platform/Text3D.h"
#include "platform/VehicleController.h"
#include "progress/SecureValues.h"
#include "race/CarGUI.h"
#include "race/CarRaceControl.h"
#include "social/Odometer.h"
#include "social/PlayerAvatar.h"
#include "support/OfflineServices.h"
#include "support/ShippedGame.h"
#include "support/TuningViews.h"
#include "tuning/TuningManagerCar.h"
#include "tuning/TuningManagerPrices.h"

namespace chicane::test {
namespace {

// What a category with `count` variants shows for installed digit d: that variant, clamped.
Indexes Expected(int d, std::size_t count) { return {std::min(d, static_cast<int>(count) - 1)}; }

// The digit that an installed-parts text holds at `position`, read as the tuning reads it: a
// missing or non-digit character is the first variant.
int DigitAt(const std::string& text, std::size_t position) {
  // The length is tested first, so a short text is never read past its end. In "12", position 3
  // gives 0, as does a space or a letter.
  if (position >= text.size() || text[position] < '0' || text[position] > '9') return 0;
  return text[position] - '0';
}

// The parameter is the car's index, used in the template name and the preference keys. Tests spawn
// a first car to read list sizes, store values to match, then spawn a second one that loads them.
class CarTemplate : public ::testing::TestWithParam<int> {
 protected:
  std::unique_ptr<Device> device;

  void SetUp() override { Start(7); }

  // Replaces the whole Device. Cars spawned before belong to the old one, so references to them
  // must not be used after this call.
  void Start(std::uint64_t seed) {
    device = std::make_unique<Device>(ShippedContent(), GameRegistry());
    InstallPhysics(*device);
    test::InstallOfflineServices(*device, seed);
  }
  [[nodiscard]] int index() const { return GetParam(); }
  [[nodiscard]] std::string name() const { return "Car" + std::to_string(index()); }

  GameObject& Spawn() {
    GameObject* car = device->Instantiate(name(), {0, 1, 0}, Quaternion::Identity());
    // Throws instead of using a fatal assertion, because those work only in functions that return
    // void and this one must return a car.
    if (!car) throw std::runtime_error(name() + " did not load");
    return *car;
  }
  TuningManagerCar& SpawnTuning() { return *Spawn().GetComponent<TuningManagerCar>(); }

  // Stores a car's tuning and colours as the garage would have.
  void Store(const std::string& parts, const std::string& bonus, int color, int rims) {
    // The text holds one digit per category: front and rear bumper, Porog, spoiler, rear lights,
    // headlights, ride height, Tinting, rims. A car sees these values when LoadConfig runs, so
    // store them before that call.
    device->prefs().SetString(keys::InstalledParts(index()), parts);
    device->prefs().SetInt(keys::CarColor(index()), color);
    device->prefs().SetInt(keys::RimColor(index()), rims);
    // Bonus parts are kept apart from the regular ones, behind SecureValues, under the same car
    // index.
    SecureValues::Of(*device).SetInstalledPartsStr2(bonus, index());
  }

  // The regular parts show exactly what `parts` installs (digit 9 at the spoiler or the rims:
  // none of the regular ones).
  static void ExpectShows(const TuningManagerCar& car, const std::string& parts) {
    // A digit beyond the list shows the last variant: 9 with three bumpers gives index 2.
    EXPECT_EQ(Shown(car.frontBumper), Expected(DigitAt(parts, 0), car.frontBumper.size()));
    EXPECT_EQ(Shown(car.rearBumper), Expected(DigitAt(parts, 1), car.rearBumper.size()));
    const int spoiler = DigitAt(parts, 3);
    // Nine is an exception to the clamping here: it hides all regular spoilers, leaving the place
    // to a bonus one.
    EXPECT_EQ(Shown(car.spoiler), spoiler == 9 ? Indexes{} : Expected(spoiler, car.spoiler.size()));
    const int rims = DigitAt(parts, 8);
    // One digit sets all four wheels, so each list is checked against the same expected index.
    for (const auto* list : {&car.rimsFL, &car.rimsFR, &car.rimsRL, &car.rimsRR}) {
      EXPECT_EQ(Shown(*list), rims == 9 ? Indexes{} : Expected(rims, list->size()));
    }
    // Lights are textures on a single mesh, not objects switched on and off, so the clamped index
    // is taken out of Expected and compared with the material.
    const std::size_t rear = Expected(DigitAt(parts, 4), car.rearLightsTex.size())[0];
    EXPECT_EQ(car.rearLightsMesh->material.mainTexture(), car.rearLightsTex[rear]);
    // The glow is compared where the list has an entry for this index; a shorter glow list is not
    // an error in this helper.
    if (rear < car.rearLightsIllumTex.size()) {
      EXPECT_EQ(car.rearLightsMesh->material.GetTexture("_Illum"), car.rearLightsIllumTex[rear]);
    }
    const std::size_t head = Expected(DigitAt(parts, 5), car.frontLightsTex.size())[0];
    EXPECT_EQ(car.frontLightsMesh->material.mainTexture(), car.frontLightsTex[head]);
    if (head < car.frontLightsIllumTex.size()) {
      EXPECT_EQ(car.frontLightsMesh->material.GetTexture("_Illum"), car.frontLightsIllumTex[head]);
    }
  }

  // Takes indexes already inside the palettes; a caller that tests clamping must pass the clamped
  // ones.
  static void ExpectPainted(const TuningManagerCar& car, int color, int rims) {
    for (const Renderer* r : car.colorParts) EXPECT_EQ(r->material.color(), car.colors[color]) << r->gameObject().name;
    for (const Renderer* r : car.alloyRims) {
      // A failure here leaves this helper only; the test that called it goes on.
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(r->material.color(), car.colorsRims[rims]) << r->gameObject().name;
    }
  }
};

TEST_P(CarTemplate, LoadsWithEveryComponentOfARacingCar) {
  GameObject& car = Spawn();
  EXPECT_NE(car.GetComponent<Rigidbody>(), nullptr);
  EXPECT_NE(car.GetComponent<VehicleController>(), nullptr);
  EXPECT_NE(car.GetComponent<NetworkView>(), nullptr);
  EXPECT_NE(car.GetComponent<NetworkCar>(), nullptr);
  EXPECT_NE(car.GetComponent<CarRaceControl>(), nullptr);
  EXPECT_NE(car.GetComponent<Odometer>(), nullptr) << "the odometer sits beside the vehicle controller";

  const auto* gui = car.GetComponent<CarGUI>();
  ASSERT_NE(gui, nullptr);
  // The component must be present but switched off, or each car in the race would show its own
  // HUD.
  EXPECT_FALSE(gui->enabled()) << "the race manager switches the HUD on for the local car only";

  const auto* avatar = car.GetComponent<PlayerAvatar>();
  ASSERT_NE(avatar, nullptr);
  ASSERT_NE(avatar->avatar, nullptr);
  ASSERT_NE(avatar->Name, nullptr);
  EXPECT_FALSE(avatar->texture.empty());
  EXPECT_TRUE(avatar->Name->transform().IsChildOf(avatar->avatar->transform()))
      << "the name turns to the camera with the picture";

  const auto* tuning = car.GetComponent<TuningManagerCar>();
  ASSERT_NE(tuning, nullptr);
  EXPECT_EQ(tuning->carIndex, index());
  EXPECT_FALSE(tuning->isGarage);
}

TEST_P(CarTemplate, FillsEveryListTheRaceTuningReads) {
  GameObject& root = Spawn();
  const TuningManagerCar& car = *root.GetComponent<TuningManagerCar>();

  EXPECT_GE(car.colors.size(), 9u) << "bots are painted from indexes 0 to 8";
  EXPECT_GE(car.colorsRims.size(), 9u);

  // Several variants of each shown category, within what one digit can install (spoilers and
  // rims leave 9 for the bonus variant), each its own object.
  const struct {
    const char* what;
    const std::vector<GameObject*>* list;
    std::size_t most;
  } categories[] = {{"frontBumper", &car.frontBumper, 10}, {"rearBumper", &car.rearBumper, 10},
                    {"spoiler", &car.spoiler, 9},          {"rimsFL", &car.rimsFL, 9},
                    {"rimsFR", &car.rimsFR, 9},            {"rimsRL", &car.rimsRL, 9},
                    {"rimsRR", &car.rimsRR, 9}};
  // Shared by all seven lists, so an object listed twice is caught even when it sits in two
  // different categories. Showing one variant would otherwise hide or show another.
  std::set<const GameObject*> variants;
  for (const auto& c : categories) {
    EXPECT_GE(c.list->size(), 2u) << c.what;
    EXPECT_LE(c.list->size(), c.most) << c.what;
    for (const GameObject* o : *c.list) {
      ASSERT_NE(o, nullptr) << c.what;
      EXPECT_TRUE(variants.insert(o).second) << c.what << ": " << o->name << " serves twice";
    }
  }
  // One digit picks the rim on all four wheels. With lists of unequal length a high digit would
  // clamp differently: 4 shows index 4 of five but index 3 of four, and the car would wear mixed
  // rims.
  EXPECT_EQ(car.rimsFR.size(), car.rimsFL.size());
  EXPECT_EQ(car.rimsRL.size(), car.rimsFL.size());
  EXPECT_EQ(car.rimsRR.size(), car.rimsFL.size());

  // A newly shown bumper or spoiler takes the body colour, every regular rim the rim colour.
  const std::set<const Renderer*> painted(car.colorParts.begin(), car.colorParts.end());
  for (const auto* list : {&car.frontBumper, &car.rearBumper, &car.spoiler}) {
    for (const GameObject* o : *list) EXPECT_TRUE(painted.contains(o->GetComponent<Renderer>())) << o->name;
  }
  const std::set<const Renderer*> rims(car.alloyRims.begin(), car.alloyRims.end());
  for (const auto* list : {&car.rimsFL, &car.rimsFR, &car.rimsRL, &car.rimsRR}) {
    // The colour is applied through alloyRims, so a rim missing from it would keep its old paint
    // when shown.
    for (const GameObject* o : *list) EXPECT_TRUE(rims.contains(o->GetComponent<Renderer>())) << o->name;
  }

  for (const auto* lights : {&car.rearLightsTex, &car.frontLightsTex}) {
    EXPECT_GE(lights->size(), 2u);
    // One digit chooses the texture, so an eleventh could not be installed.
    EXPECT_LE(lights->size(), 10u);
    std::set<std::string> names;
    for (const Texture& t : *lights) names.insert(t.name);
    EXPECT_EQ(names.size(), lights->size()) << "variants look alike";
  }
  // With equal lengths, each light texture an index can choose has a glow at the same index.
  EXPECT_EQ(car.rearLightsIllumTex.size(), car.rearLightsTex.size()) << "every rear light has its glow";
  EXPECT_EQ(car.frontLightsIllumTex.size(), car.frontLightsTex.size()) << "every headlight has its glow";
  ASSERT_NE(car.rearLightsMesh, nullptr);
  ASSERT_NE(car.frontLightsMesh, nullptr);

  EXPECT_GE(car.deltaHeight.size(), 2u);
  EXPECT_LE(car.deltaHeight.size(), 10u);
  // A set drops equal values, so a smaller size means that two digits would give the same ride
  // height.
  EXPECT_EQ(std::set<float>(car.deltaHeight.begin(), car.deltaHeight.end()).size(), car.deltaHeight.size())
      << "two ride heights alike";
  ASSERT_NE(car.wheels, nullptr);
  // Ride height is written as the node's local position. That is measured from the car only while
  // the car is the direct parent.
  EXPECT_EQ(car.wheels->parent(), &root.transform()) << "the wheels node is a direct child of the car";

  // The daily gift unlocks at most 22 bonus spoilers and 44 bonus rims.
  const struct {
    const char* what;
    const std::vector<BonusPart>* list;
    std::size_t most;
  } bonus[] = {{"spoilerBonus", &car.spoilerBonus, 22}, {"rimsBonusFL", &car.rimsBonusFL, 44},
               {"rimsBonusRL", &car.rimsBonusRL, 44}};
  for (const auto& b : bonus) {
    EXPECT_GE(b.list->size(), 2u) << b.what;
    EXPECT_LE(b.list->size(), b.most) << b.what;
    for (const BonusPart& part : *b.list) {
      // Bonus parts are named by template and built later, so a wrong name would not show when the
      // car itself loads.
      EXPECT_NE(ShippedContent().Template(part.templateRef.name), nullptr) << b.what << ": " << part.templateRef.name;
    }
  }
  for (const Transform* mount : {car.spawnSpoiler, car.spawnRimsFL, car.spawnRimsFR, car.spawnRimsRL, car.spawnRimsRR}) {
    ASSERT_NE(mount, nullptr);
    EXPECT_TRUE(mount->IsChildOf(root.transform()));
    // Later tests read a mount's children as the installed bonus part, so a child in the template
    // would count as one.
    EXPECT_TRUE(mount->children().empty()) << "a mount holds only the bonus copies";
  }

  // Each wheel's rims and bonus mount sit on that wheel, as the vehicle places it.
  const VehicleController& vehicle = *root.GetComponent<VehicleController>();
  // Ties the rims and mounts of one corner to the wheel that the vehicle controller knows by
  // position, so swapped left and right lists are found.
  const struct {
    WheelPosition wheel;
    const std::vector<GameObject*>* rims;
    const Transform* mount;
  } wheels[] = {{WheelPosition::FrontLeft, &car.rimsFL, car.spawnRimsFL},
                {WheelPosition::FrontRight, &car.rimsFR, car.spawnRimsFR},
                {WheelPosition::RearLeft, &car.rimsRL, car.spawnRimsRL},
                {WheelPosition::RearRight, &car.rimsRR, car.spawnRimsRR}};
  for (const auto& w : wheels) {
    const Transform* node = vehicle.wheelNode(w.wheel);
    ASSERT_NE(node, nullptr);
    const Vector3 centre = node->position();
    // World positions are compared, as the nodes may have different parents; the small tolerance
    // covers rounding.
    EXPECT_LT((w.mount->position() - centre).Magnitude(), 1e-4f) << w.mount->gameObject().name;
    for (const GameObject* rim : *w.rims) {
      EXPECT_LT((rim->transform().position() - centre).Magnitude(), 1e-4f) << rim->name;
    }
  }
}

// A bonus rim's disk, a direct child named "Wheel_Disk_…", is what the rim colour paints.
TEST_P(CarTemplate, EveryBonusRimHasADiskToPaint) {
  const TuningManagerCar& car = SpawnTuning();
  for (const auto* list : {&car.rimsBonusFL, &car.rimsBonusRL}) {
    for (const BonusPart& part : *list) {
      GameObject* copy = device->Instantiate(part.templateRef.name, {}, Quaternion::Identity());
      ASSERT_NE(copy, nullptr) << part.templateRef.name;
      int disks = 0;
      // Looks at direct children only; a disk deeper in the tree is not counted.
      for (const Transform* child : copy->transform().children()) {
        // Name and renderer are both required: a node without a renderer has no material to paint.
        if (child->gameObject().name.find("Wheel_Disk_") != std::string::npos &&
            child->gameObject().GetComponent<Renderer>()) {
          ++disks;
        }
      }
      // Exactly one, so four mounted copies give four paintable disks, the number the bonus test
      // expects in alloyRims.
      EXPECT_EQ(disks, 1) << part.templateRef.name;
    }
  }
}

TEST_P(CarTemplate, ShowsTheStoredTuningAndPaintsTheStoredColours) {
  // The last variant of every category, odd Porog and Tinting digits, the last body colour.
  TuningManagerCar& probe = SpawnTuning();
  // Lists have at most ten entries, so the last index is a single digit.
  const auto last = [](std::size_t count) { return std::to_string(count - 1); };
  // The pieces follow the digit order of the text. With three variants in each list it would read
  // "223222272"; the 3 and the 7 stand at the two places that show nothing here and must still
  // come back unchanged.
  const std::string parts = last(probe.frontBumper.size()) + last(probe.rearBumper.size()) + "3" +
                            last(probe.spoiler.size()) + last(probe.rearLightsTex.size()) +
                            last(probe.frontLightsTex.size()) + last(probe.deltaHeight.size()) + "7" +
                            last(probe.rimsFL.size());
  const int color = static_cast<int>(probe.colors.size()) - 1;
  // The bonus text is read in two-digit fields. 99 lies beyond the limits of 22 spoilers and 44
  // rims, so it means that none is installed.
  Store(parts, "99999999", color, 0);

  TuningManagerCar& car = SpawnTuning();
  // Read before LoadConfig, which lowers the node by the chosen delta. Reading it afterwards would
  // leave nothing to compare with.
  const float height = car.wheels->localPosition().y;
  car.LoadConfig();

  EXPECT_EQ(car.installedPartsStr, parts);
  ExpectShows(car, parts);
  EXPECT_FLOAT_EQ(car.wheels->localPosition().y, height - car.deltaHeight.back());
  ExpectPainted(car, color, 0);
  for (const Transform* mount : {car.spawnSpoiler, car.spawnRimsFL, car.spawnRimsFR, car.spawnRimsRL, car.spawnRimsRR}) {
    EXPECT_TRUE(mount->children().empty()) << "no bonus part is installed";
  }
}

TEST_P(CarTemplate, ShowsTheStoredBonusPartsInPlaceOfTheRegularOnes) {
  TuningManagerCar& probe = SpawnTuning();
  const int spoiler = static_cast<int>(probe.spoilerBonus.size()) - 1;
  const int rims = static_cast<int>(probe.rimsBonusFL.size()) - 1;
  // Pads to two characters, so 4 becomes "04" and the next field starts where it should.
  const auto field = [](int k) { return (k < 10 ? "0" : "") + std::to_string(k); };
  // Digits 3 and 8, the spoiler and the rims, are 9: the regular ones are hidden and the bonus
  // text decides.
  const std::string parts = "110911119";
  // Spoiler field first, then rims, then 9s up to eight characters: indexes 2 and 10 give
  // "02109999". Colours 2 and 8 exist on each car, as the palettes have at least nine entries.
  Store(parts, field(spoiler) + field(rims) + "9999", 2, 8);

  TuningManagerCar& car = SpawnTuning();
  car.LoadConfig();

  ExpectShows(car, parts);
  // The mounted copy carries the name of the template's root object, which need not be the
  // template's own name, so it is read from the shipped content.
  const std::string spoilerName =
      ShippedContent().Template(car.spoilerBonus[spoiler].templateRef.name)->root.at("object").at("name").get<std::string>();
  EXPECT_EQ(Mounted(car.spawnSpoiler), std::vector<std::string>{spoilerName});
  const Transform* mounts[] = {car.spawnRimsFL, car.spawnRimsFR, car.spawnRimsRL, car.spawnRimsRR};
  // After bonus rims are mounted this list holds their disks instead of the regular rims. The size
  // is asserted first because the loop below indexes four slots.
  ASSERT_EQ(car.alloyRims.size(), 4u) << "the rim colour goes to the disks of the four copies";
  for (std::size_t slot = 0; slot < 4; ++slot) {
    EXPECT_EQ(mounts[slot]->children().size(), 1u);
    ASSERT_NE(car.alloyRims[slot], nullptr);
    // Slot order must match the mounts: front left, front right, rear left, rear right.
    EXPECT_TRUE(car.alloyRims[slot]->transform().IsChildOf(*mounts[slot]));
  }
  ExpectPainted(car, 2, 8);
}

// The text is the whole description of a bot's parts, so it must have nine digits that are in
// range without clamping and must lead to the same look on a second car.
TEST_P(CarTemplate, RandomTuningGivesAStringThatEveryDeviceShowsAlike) {
  std::set<std::string> drawn;
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    // A fresh Device with its own seed for each round, so the draws can differ while a failure can
    // still be repeated.
    Start(seed);
    TuningManagerCar& bot = SpawnTuning();
    const std::string parts = bot.RandomTuning();
    drawn.insert(parts);

    ASSERT_EQ(parts.size(), 9u) << parts;
    // Listed in digit order. A count of 1 at positions 2 and 7 allows nothing but 0 there.
    const std::size_t counts[] = {bot.frontBumper.size(),   bot.rearBumper.size(), 1, bot.spoiler.size(),
                                  bot.rearLightsTex.size(), bot.frontLightsTex.size(), bot.deltaHeight.size(),
                                  1,                        bot.rimsFL.size()};
    for (std::size_t i = 0; i < 9; ++i) {
      // Asserted before the subtraction below, since a character under '0' would turn into a huge
      // unsigned number.
      ASSERT_TRUE(parts[i] >= '0' && parts[i] <= '9') << parts;
      EXPECT_LT(static_cast<std::size_t>(parts[i] - '0'), counts[i]) << parts << " at " << i;
    }
    EXPECT_LT(bot.carColorInt, static_cast<int>(bot.colors.size()));
    EXPECT_LT(bot.rimColorInt, static_cast<int>(bot.colorsRims.size()));
    // RandomTuning must also have put the drawn parts on the bot itself, not merely returned their
    // text.
    ExpectShows(bot, parts);

    // Another device builds the bot from the string it receives.
    TuningManagerCar& copy = SpawnTuning();
    // The second car gets nothing but the text, as a remote device would, so a difference means
    // that some part of the look is not in it.
    copy.SetInstalledPartsStr(parts, false);
    ExpectShows(copy, parts);
  }
  // Single repeats among the twelve draws are fine; this fails when they are all the same.
  EXPECT_GT(drawn.size(), 1u) << "bots all look alike";
}

// Received or stored values that no garage wrote still show one listed variant per category
// and paint a palette colour.
TEST_P(CarTemplate, DamagedValuesNeverReachOutsideAList) {
  // Too short, too long or not digits. In "-1-1-1-1-" the even positions count as 0 and the odd
  // ones as 1. In "99999999x" the spoiler is hidden, while the rims fall back to the first.
  // Characters after the ninth have no effect.
  const std::string damaged[] = {"", "4", "12", "abcdefghi", "9999999999999", "-1-1-1-1-", "8 8 8 8 8", "99999999x"};
  for (const std::string& parts : damaged) {
    SCOPED_TRACE("installed parts '" + parts + "'");
    TuningManagerCar& received = SpawnTuning();
    received.SetInstalledPartsStr(parts, false);
    ExpectShows(received, parts);

    // The same text now goes through the stored path, which has its own reading code to reach. No
    // bonus part is installed, so a 9 leaves that place empty.
    Store(parts, "99999999", 0, 0);
    TuningManagerCar& stored = SpawnTuning();
    stored.LoadConfig();
    // The car's own string never installs a bonus part it does not have: digit 9 hides.
    ExpectShows(stored, parts);
  }

  TuningManagerCar& car = SpawnTuning();
  car.LoadConfig();
  const int colors = static_cast<int>(car.colors.size());
  const int rims = static_cast<int>(car.colorsRims.size());
  // Body and rim colours are clamped to their own palettes. With 12 body and 9 rim colours, index
  // 12 gives 11 and 8, index 9 gives 9 and 8, and -1 gives 0 for both.
  const struct {
    int given, body, rim;
  } indexes[] = {{-1, 0, 0}, {colors, colors - 1, std::min(colors, rims - 1)}, {1000, colors - 1, rims - 1},
                 {rims, std::min(rims, colors - 1), rims - 1}};
  for (const auto& c : indexes) {
    SCOPED_TRACE("colour index " + std::to_string(c.given));
    car.SetColor(c.given);
    car.SetColorRims(c.given);
    ExpectPainted(car, c.body, c.rim);
  }
}

// The garage stores indexes that the race car reads back: its copy of each car must offer
// the same variants and palettes, carry every bonus part in place, and price each variant.
TEST_P(CarTemplate, ItsGarageCopyOffersTheSameVariantsPalettesAndBonusParts) {
  const TuningManagerCar& race = SpawnTuning();
  // The garage model is a separate template, so nothing but this comparison keeps the two in step.
  GameObject* garageCar = device->Instantiate("GarageCar" + std::to_string(index()), {}, Quaternion::Identity());
  ASSERT_NE(garageCar, nullptr);
  const auto& garage = *garageCar->GetComponent<TuningManagerCar>();
  auto& prices = *garageCar->GetComponent<TuningManagerPrices>();
  EXPECT_TRUE(garage.isGarage);
  EXPECT_EQ(garage.carIndex, index());
  // Compared entry by entry in order: the garage stores an index, so the same colours in another
  // order would paint the race car differently.
  EXPECT_EQ(garage.colors, race.colors);
  EXPECT_EQ(garage.colorsRims, race.colorsRims);
  using Cat = CarPartCategories;
  for (Cat cat : {Cat::BumperFront, Cat::BumperRear, Cat::Spoyler, Cat::RearLights, Cat::HeadLights, Cat::LowRide,
                  Cat::Wheels, Cat::WheelsBonus, Cat::SpoylerBonus}) {
    SCOPED_TRACE(std::string(CarPartCategoryName(cat)));
    // A garage with more variants could store an index that the race car would clamp to another
    // part.
    EXPECT_EQ(garage.VariantCount(cat), race.VariantCount(cat));
  }
  for (const auto* list : {&garage.rimsBonusFL, &garage.rimsBonusFR, &garage.rimsBonusRL, &garage.rimsBonusRR,
                           &garage.spoilerBonus}) {
    for (const BonusPart& part : *list) {
      // In the garage copy a bonus part is an object already in place and switched off, while the
      // race car builds it from a template under a mount.
      ASSERT_NE(part.object, nullptr);
      EXPECT_FALSE(part.object->activeSelf()) << part.object->name << ": no bonus part is installed";
    }
  }
  for (Cat cat : kPricedParts) {
    SCOPED_TRACE(std::string(CarPartCategoryName(cat)));
    const std::vector<std::int32_t>& list = prices.PartPrices(cat);
    // Asserted because the next lines read the price by variant index, starting with 0.
    ASSERT_EQ(list.size(), garage.VariantCount(cat));
    EXPECT_EQ(list[0], 0) << "the stock part is free";
    // Strictly rising, so no two variants cost the same and just the first is free.
    for (std::size_t k = 1; k < list.size(); ++k) EXPECT_GT(list[k], list[k - 1]);
  }
  EXPECT_TRUE(prices.PartPrices(Cat::WheelsBonus).empty()) << "bonus parts are not sold";
}

// The upper end of Range is left out, so this runs cars 0 to 3.
INSTANTIATE_TEST_SUITE_P(Shipped, CarTemplate, ::testing::Range(0, 4),
                         [](const ::testing::TestParamInfo<int>& info) { return "Car" + std::to_string(info.param); });

}  // namespace
}  // namespace chicane::test
