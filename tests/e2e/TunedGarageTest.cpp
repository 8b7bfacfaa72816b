// The shipped garage of the component-tuned cars, pressed as a player presses it: the unlock
// flags of each category and the lock marks they draw, trying and buying a locked part, and
// what is stored whichever way the player moves on, however damaged the stored string or the
// indexes the screen is handed.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "app/GarageSession.h"
#include "app/TunedGarageView.h"
#include "engine/ContentLibrary.h"
#include "menus/GarageController.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/PreferenceKeys.h"
#include "platform/TextLabel.h"
#include "progress/PlayerMoney.h"
#include "rooms/LoopbackHub.h"
#include "rooms/RoomClient.h"
#include "tuning/CarPartCategory.h"
#include "tuning/ColorSetting.h"
#include "tuning/CommonPart.h"
#include "tuning/TuningController.h"

namespace chicane::test {
namespace {

constexpr int kSpoiler = 3;
constexpr const char* kSpoilerCell = "Canvas/Tuning/Categories/Spoiler";

class TunedGarage : public ::testing::Test {
 protected:
  ComponentRegistry registry;
  ContentLibrary content = ContentLibrary::FromFolder(ContentLibrary::DefaultFolder());
  rooms::LoopbackHub hub;
  std::unique_ptr<Device> device;
  std::unique_ptr<app::GarageSession> session;

  void SetUp() override {
    app::RegisterGameComponents(registry);
    app::PlayerDeviceOptions d;
    d.content = &content;
    d.registry = &registry;
    d.rooms = std::make_unique<rooms::RoomClient>(hub.NewTransport(), "Player");
    device = app::MakePlayerDevice(std::move(d));
  }
  // The garage as a player opens it, over what the profile holds now.
  app::GarageSession& Open() {
    session = std::make_unique<app::GarageSession>(*device, "TunedGarage");
    return *session;
  }
  void Press(const std::string& path) { ASSERT_TRUE(session->Press(path)) << session->failure(); }
  [[nodiscard]] TuningController& tuning() const { return *app::TunedController(*session); }
  [[nodiscard]] app::TunedGarageView View() const { return app::ReadTunedGarage(*session); }
  [[nodiscard]] std::string Stored(int car) const { return device->prefs().GetString(keys::InstalledParts(car)); }
  [[nodiscard]] const CommonPart& Part(int category, int part) const {
    return *tuning().FindCategoryByIndex(category)->parts[part];
  }
  [[nodiscard]] Color CellColor(int part) const {
    return session->FindAny("Canvas/Tuning/Parts/Part" + std::to_string(part))->GetComponent<Image>()->color;
  }
  [[nodiscard]] bool LockMark(int part) const {
    const GameObject* lock = session->FindAny("Canvas/Tuning/Parts/Part" + std::to_string(part) + "/Lock");
    return lock->GetComponent<Image>()->enabled();
  }
};

// Each category reads its own stored flags, one per part; a flag that is not "1", or one the
// stored text lacks, leaves its part locked.
TEST_F(TunedGarage, EachCategoryReadsItsOwnUnlockFlags) {
  const struct {
    int category;
    const char* stored;  // nullptr: nothing stored
    const char* shown;
  } cases[] = {
      {kSpoiler, "1010", "1010"},  // four parts
      {8, "1x12", "1010"},          // rims: only "1" unlocks
      {0, "11", "110"},             // front kits
      {1, nullptr, "100"},          // a car never tuned: the stock part
      {2, "0", "000"},              // shorter than the parts
  };
  for (const auto& c : cases) {
    if (c.stored) device->prefs().SetString(keys::LockedParts(0, c.category), c.stored);
  }
  Open();
  const app::TunedGarageView view = View();
  for (const auto& c : cases) EXPECT_EQ(view.categories[c.category].unlocked, c.shown) << "category " << c.category;
  EXPECT_EQ(view.categories[kSpoiler].name, "Spoiler");

  Press(kSpoilerCell);
  for (int k = 0; k < 4; ++k) {
    EXPECT_TRUE(session->Showing("Canvas/Tuning/Parts/Part" + std::to_string(k)));
    EXPECT_EQ(LockMark(k), k % 2 == 1) << "part " << k;
  }
  EXPECT_FALSE(session->Showing("Canvas/Tuning/Parts/Part4")) << "the spoilers are four";
  EXPECT_EQ(View().category, "Spoiler");
}

TEST_F(TunedGarage, ATriedLockedPartShowsItsPriceAndBuyingItPaysOnceAndStoresTheFlag) {
  Open();
  Press(kSpoilerCell);
  Press("Canvas/Tuning/Parts/Part2");
  const int price = Part(kSpoiler, 2).price;
  ASSERT_GT(price, 0);
  // Enough for this part, not for the dearer one after it.
  const int coins = price + 100;
  ASSERT_LT(100, Part(kSpoiler, 3).price);
  session->garage().GetComponent<PlayerMoney>()->AddMoney(coins);
  EXPECT_EQ(session->Text("Canvas/PartPrice"), "price : " + std::to_string(price));
  EXPECT_EQ(CellColor(2), TuningController::colorSelectedLocked);
  EXPECT_EQ(CellColor(0), TuningController::colorNormal);
  EXPECT_EQ(View().categories[kSpoiler].price, price);

  Press("Canvas/PartBuy");
  EXPECT_EQ(View().open, std::vector<std::string>{"Canvas/ConfirmBuyPart"});
  Press("Canvas/ConfirmBuyPart/Yes");
  const app::TunedGarageView bought = View();
  EXPECT_EQ(bought.garage.coins, coins - price);
  EXPECT_TRUE(bought.open.empty());
  EXPECT_EQ(bought.categories[kSpoiler].unlocked, "1010");
  EXPECT_EQ(bought.installedParts[kSpoiler], '2');
  EXPECT_FALSE(LockMark(2));
  EXPECT_EQ(CellColor(2), TuningController::colorSelectedUnlocked);
  EXPECT_FALSE(session->Showing("Canvas/PartPrice"));
  EXPECT_EQ(device->prefs().GetString(keys::LockedParts(0, kSpoiler)), "101000000");
  EXPECT_FALSE(session->Press("Canvas/PartBuy")) << "nothing left to buy here";
  EXPECT_EQ(View().garage.coins, coins - price);

  // One the coins do not cover: no dialog to pay, nothing spent.
  Press("Canvas/Tuning/Parts/Part3");
  Press("Canvas/PartBuy");
  EXPECT_EQ(View().open, std::vector<std::string>{"Canvas/NoMoneyPart"});
  EXPECT_EQ(View().garage.coins, coins - price);
  EXPECT_EQ(View().categories[kSpoiler].unlocked, "1010");
}

// Whichever way the player moves on from a car while trying a locked part, the car keeps
// what is installed: the rims just chosen, and the spoiler it had.
TEST_F(TunedGarage, MovingOnStoresTheInstalledPartNeverOneOnlyTried) {
  for (const char* leave : {"Canvas/Next", "Canvas/Exit", kBackButton.data()}) {
    device->prefs().SetString(keys::InstalledParts(0), "000100000");
    device->prefs().SetString(keys::LockedParts(0, kSpoiler), "1100");
    device->prefs().SetString(keys::LockedParts(0, 8), "11");
    Open();
    Press("Canvas/Tuning/Categories/Rims");
    Press("Canvas/Tuning/Parts/Part1");
    Press(kSpoilerCell);
    Press("Canvas/Tuning/Parts/Part3");
    ASSERT_FALSE(Part(kSpoiler, 3).unlocked);
    Press(leave);
    EXPECT_EQ(Stored(0), "000100001") << "left by " << leave;
  }
}

// Another car shown ends the offer for the part tried on the car before, and shows the
// colour buttons of its own palette.
TEST_F(TunedGarage, SwitchingCarsEndsTheOfferAndShowsTheNewCarsPalette) {
  Open();
  session->garage().GetComponent<PlayerMoney>()->AddMoney(16000);
  Press(kSpoilerCell);
  Press("Canvas/Tuning/Parts/Part3");
  Press("Canvas/PartBuy");
  ASSERT_TRUE(session->Showing("Canvas/ConfirmBuyPart"));
  Press("Canvas/Next");
  EXPECT_FALSE(session->Showing("Canvas/ConfirmBuyPart"));
  EXPECT_FALSE(session->Showing("Canvas/PartPrice"));
  EXPECT_FALSE(session->Showing("Canvas/PartBuy"));
  for (const char* panel : {"Canvas/Tuning/Categories", "Canvas/Tuning/Parts", "Canvas/Colors"}) {
    EXPECT_FALSE(session->Showing(panel)) << panel << ": car 1 is still to be bought";
  }

  Press("Canvas/Next");
  Press("Canvas/Buy");
  Press("Canvas/DialogBuying/Yes");
  ASSERT_TRUE(session->Showing("Canvas/Tuning/Categories")) << "a car just bought is tuned at once";
  const auto shownColours = [&] {
    int n = 0;
    while (session->Showing("Canvas/Colors/Colour" + std::to_string(n))) ++n;
    return n;
  };
  const int muscle = shownColours();
  Press("Canvas/Prev");
  Press("Canvas/Prev");
  const int hatch = shownColours();
  ASSERT_NE(muscle, hatch) << "the shipped palettes of cars 0 and 2 differ in length";
  const auto palette = [&](int car) {
    return session->garage().cars[car]->transform().Find("Tuning")->gameObject().GetComponent<ColorSetting>()
        ->carColors.size();
  };
  EXPECT_EQ(muscle, static_cast<int>(palette(2)));
  EXPECT_EQ(hatch, static_cast<int>(palette(0)));
}

// The installed-parts string is the car's, whichever kind of tuning shows it: a digit that a
// category here cannot show, such as the other garage's bonus spoiler and rims ("9"), shows
// the first part and is stored back as it was, unless the player installs a part there.
TEST_F(TunedGarage, ADigitItsCategoryCannotShowIsKeptUntilThePlayerInstallsAnotherPart) {
  const struct {
    const char* what;
    std::vector<std::string> presses;
    const char* stored;
  } cases[] = {
      {"looked at only", {kSpoilerCell, "Canvas/Tuning/Categories/Rims"}, "000900009"},
      {"a locked spoiler tried", {kSpoilerCell, "Canvas/Tuning/Parts/Part3"}, "000900009"},
      {"rims 1 installed", {"Canvas/Tuning/Categories/Rims", "Canvas/Tuning/Parts/Part1"}, "000900001"},
  };
  for (const auto& c : cases) {
    device->prefs().SetString(keys::InstalledParts(0), "000900009");
    device->prefs().SetString(keys::LockedParts(0, kSpoiler), "1100");
    device->prefs().SetString(keys::LockedParts(0, 8), "11");
    Open();
    EXPECT_TRUE(Part(kSpoiler, 0).selected) << c.what;
    for (const std::string& press : c.presses) Press(press);
    Press("Canvas/Exit");
    EXPECT_EQ(Stored(0), c.stored) << c.what;
  }
}

// Indexes from outside the lists, and characters that are not digits, leave a string of one
// digit per category: a damaged character reads as the first part, and the stored "9" that
// the front bumpers cannot show stays as it was.
TEST_F(TunedGarage, NoIndexShiftsOrCorruptsTheInstalledParts) {
  device->prefs().SetString(keys::InstalledParts(0), "9x-2");
  Open();
  EXPECT_EQ(View().installedParts, "900000000") << "read from a damaged text";
  TuningController& t = tuning();
  t.OnBtnCategory(kSpoiler);
  t.OnBtnPart(12);
  EXPECT_EQ(t.InstalledParts(), "900000000");
  EXPECT_TRUE(Part(kSpoiler, 0).selected) << "an index beyond the parts shows the first";
  t.OnBtnPart(-1);
  t.OnBtnCategory(42);
  t.OnBtnPart(1);
  EXPECT_EQ(t.CurrentCategory(), kSpoiler) << "a category the car lacks changes nothing";
  t.OnBtnCategory(-3);
  t.OnBtnColor(1000);
  const std::size_t palette =
      t.CurrentCar()->transform().Find("Tuning")->gameObject().GetComponent<ColorSetting>()->carColors.size();
  Press("Canvas/Exit");
  EXPECT_EQ(Stored(0), "900000000") << "the tried locked spoiler 1 is not stored either";
  EXPECT_EQ(device->prefs().GetInt(keys::CarColor(0)), static_cast<int>(palette) - 1) << "clamped into the palette";
}

}  // namespace
}  // namespace chicane::test
