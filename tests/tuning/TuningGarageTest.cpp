// The garage's tuning shop over a content-built garage car and screen: unlock flags and
// their stored texts, the price check of every shown variant, the buy, no-money and
// confirmation dialogs, bonus variants by the day counter, and previews that must not
// change what the player installed.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TuningTestCar.h"
#include "engine/Device.h"
#include "engine/EngineComponents.h"
#include "platform/ComponentRegistry.h"
#include "platform/Image.h"
#include "platform/LayoutRect.h"
#include "platform/PreferenceKeys.h"
#include "progress/PlayerMoney.h"
#include "progress/RegisterProgressComponents.h"
#include "progress/SecureValues.h"
#include "progress/Utilities.h"
#include "support/DurableStates.h"
#include "support/OfflineServices.h"
#include "tuning/RegisterTuningComponents.h"
#include "tuning/TuningManagerCar.h"
#include "tuning/TuningManagerGarage.h"
#include "tuning/TuningManagerPrices.h"
#include "tuning/UnlockFlags.h"

namespace chicane::test {
namespace {

using nlohmann::json;
using Flags = std::vector<std::int32_t>;
using Cat = CarPartCategories;

// The test car is car 2 with three variants per category and two bonus variants.
constexpr int kCar = 2;

TEST(UnlockFlags, StoredTextsReadPaddedAndWriteBackDigitByDigit) {
  struct Case {
    std::string text;
    Flags flags;
  };
  const Case cases[] = {
      {"100000000", {1, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"1", {1, 0, 0, 0, 0, 0, 0, 0, 0}},                   // short: padded with locked flags
      {"", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"1x2", {1, 0, 2, 0, 0, 0, 0, 0, 0}},                 // not a digit: locked; 2 stays undecided
      {"11000000011", {1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1}},   // longer: kept whole
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseUnlockFlags(c.text), c.flags) << '"' << c.text << '"';
  }
  EXPECT_EQ(FormatUnlockFlags(ParseUnlockFlags("1101")), "110100000");
  EXPECT_EQ(FormatUnlockFlags(ParseUnlockFlags("11000000011")), "11000000011");
}

TEST(UnlockFlags, BonusVariantsUnlockWithTheDayCounter) {
  struct Case {
    std::int32_t day;
    std::size_t count;
    std::size_t unlocked;
  };
  const Case cases[] = {{0, 22, 0}, {5, 22, 5}, {30, 22, 22}, {30, 44, 30}, {-4, 44, 0}, {1000, 44, 44}};
  for (const Case& c : cases) {
    const Flags flags = BonusUnlockFlags(c.day, c.count);
    ASSERT_EQ(flags.size(), c.count);
    for (std::size_t k = 0; k < c.count; ++k) {
      EXPECT_EQ(flags[k], k < c.unlocked ? 1 : 0) << "day " << c.day << " variant " << k;
    }
  }
}

TEST(UnlockFlags, ReadsOutsideTheListsAreLockedAndNotForSale) {
  const Flags flags = {1, 0};
  const Flags prices = {0, 300, -50};
  EXPECT_EQ(FlagAt(flags, 0), 1);
  EXPECT_EQ(FlagAt(flags, 2), 0);
  EXPECT_EQ(FlagAt(flags, -1), 0);
  EXPECT_EQ(PriceAt(prices, 1), 300);
  EXPECT_EQ(PriceAt(prices, 2), 0) << "a negative price is no payment to the player";
  EXPECT_EQ(PriceAt(prices, 3), 0);
  EXPECT_EQ(PriceAt(prices, -1), 0);
}

json GarageObject(const std::string& name, json components = json::array(), json children = json::array()) {
  return json{{"name", name}, {"components", components}, {"children", children}};
}

json Type(const std::string& type, json fields = json::object()) { return json{{"type", type}, {"fields", fields}}; }

// A container of `count` buttons "B0" … under `path`, each with its lock icon as first child.
json Buttons(const std::string& name, int count, json& paths, bool container = false) {
  json buttons = json::array();
  paths = json::array();
  for (int i = 0; i < count; ++i) {
    json lock = GarageObject("Lock");
    lock["active"] = false;
    buttons.push_back(GarageObject("B" + std::to_string(i), json::array({Type("Image")}), json::array({lock})));
    paths.push_back("Panel/" + name + "/B" + std::to_string(i));
  }
  json components = container ? json::array({Type("LayoutRect", {{"sizeDelta", {300, 10}}})}) : json::array();
  return GarageObject(name, components, buttons);
}

// The tuning screen: four buttons per regular category (one more than the car's variants),
// as many bonus buttons as the car has bonus variants, twelve body and six rim colour
// buttons, the three dialogs and the coin balance.
void AddScreen(ContentLibrary& content, int bonusButtons) {
  json fields = json::object();
  json panel = json::array();
  const std::pair<const char*, const char*> regular[] = {
      {"frontBumperButton", "FrontBumper"}, {"rearBumperButton", "RearBumper"}, {"spoilerButton", "Spoiler"},
      {"rearLightsButton", "RearLights"},   {"frontLightsButton", "FrontLights"}, {"lowRideButton", "LowRide"},
      {"rimsButton", "Rims"}};
  for (const auto& [field, name] : regular) panel.push_back(Buttons(name, 4, fields[field]));
  panel.push_back(Buttons("RimsBonus", bonusButtons, fields["rimsBonusButton"], true));
  panel.push_back(Buttons("SpoilerBonus", bonusButtons, fields["spoilerBonusButton"], true));
  panel.push_back(Buttons("Colors", 12, fields["colorButton"]));
  panel.push_back(Buttons("ColorsRims", 6, fields["colorButtonRims"]));
  fields["buyPartDialog"] = "BuyPart";
  fields["partPrice"] = "BuyPart/Price";
  fields["confirmBuyPartDialog"] = "Confirm";
  fields["noMoneyDialog"] = "NoMoney";
  fields["money"] = ".";
  const json price = GarageObject("Price", json::array({Type("TextLabel")}));
  json screen = GarageObject("Screen", json::array({Type("TuningManagerGarage", fields), Type("PlayerMoney")}),
                             json::array({GarageObject("Panel", json::array(), panel),
                                          GarageObject("BuyPart", json::array(), json::array({price})), GarageObject("Confirm"),
                                          GarageObject("NoMoney")}));
  screen["children"][1]["active"] = false;
  screen["children"][2]["active"] = false;
  screen["children"][3]["active"] = false;
  content.AddTemplate("Screen", {"templates/Screen.json", json{{"object", screen}}});
}

// Prices of the test car: the stock variant free, the others for sale; the third front
// bumper is not for sale.
json Prices() {
  return json{{"frontBumperPrices", {0, 100, 0}}, {"rearBumperPrices", {0, 150, 250}},
              {"spoilerPrices", {0, 200, 300}},   {"rearLightsPrices", {0, 120, 220}},
              {"frontLightsPrices", {0, 130, 230}}, {"lowRidePrices", {0, 140, 240}},
              {"rimsPrices", {0, 400, 500}},      {"rimsBonusPrices", {900, 900}},
              {"spoilerBonusPrices", {800, 800}}};
}

class TuningGarage : public ::testing::Test {
 public:
  ComponentRegistry registry;
  ContentLibrary content;
  std::unique_ptr<Device> device;
  TuningManagerGarage* screen = nullptr;
  PlayerMoney* money = nullptr;
  GameObject* carObject = nullptr;
  test::DurableStates* durable = nullptr;  // the Device's store

  TuningGarage() {
    RegisterEngineComponents(registry);
    RegisterProgressComponents(registry);
    RegisterTuningComponents(registry);
  }

  // A garage with the screen and `coins`; the car comes with Show, after the test has
  // stored what the player did before.
  void Build(int coins, CarModel model = {.garage = true, .prices = Prices()}) {
    AddCarTemplates(content, model);
    AddScreen(content, model.bonusVariants);
    device = test::DeviceWithDurableStates(content, registry, durable);
    test::InstallOfflineServices(*device, 5);
    GameObject* s = device->Instantiate("Screen", {}, Quaternion::Identity());
    screen = s->GetComponent<TuningManagerGarage>();
    money = s->GetComponent<PlayerMoney>();
    device->Frame(0.02f);
    money->AddMoney(coins);
  }
  TuningManagerCar& Show() {
    carObject = device->Instantiate("Car", {}, Quaternion::Identity());
    device->Frame(0.02f);
    return car();
  }
  TuningManagerCar& car() const { return *carObject->GetComponent<TuningManagerCar>(); }
  TuningManagerPrices& prices() const { return *carObject->GetComponent<TuningManagerPrices>(); }
  Preferences& prefs() { return device->prefs(); }
  void SetDay(int day) { SecureValues::Of(*device).SetCurDay(std::to_string(day)); }

  GameObject& Find(const std::string& path) const {
    Transform* t = screen->transform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t->gameObject();
  }
  bool Open(const char* dialog) const { return Find(dialog).activeSelf(); }
  std::string Price() const { return Find("BuyPart/Price").GetComponent<TextLabel>()->text; }
  // Which buttons of a panel show, and which show their lock: "o" shown, "L" locked, "-" hidden.
  std::string Drawn(const std::string& panel) const {
    std::string out;
    for (const Transform* b : Find("Panel/" + panel).transform().children()) {
      const GameObject& button = b->gameObject();
      const bool locked = button.transform().children().front()->gameObject().activeSelf();
      out += !button.activeSelf() ? '-' : locked ? 'L' : 'o';
    }
    return out;
  }
  std::vector<std::string> Events() const { return device->analytics().Events(); }
  // The whole road of a purchase of the variant on show: buy, then confirm.
  void BuyShown() {
    screen->OnBtnBuyPart();
    screen->OnBtnConfirmBuyPart();
  }
};

TEST_F(TuningGarage, ACarNeverTunedHasOnlyItsStockVariantsUnlocked) {
  Build(0);
  Show();
  for (Cat cat : {Cat::BumperFront, Cat::BumperRear, Cat::Spoyler, Cat::RearLights, Cat::HeadLights, Cat::LowRide,
                  Cat::Wheels}) {
    EXPECT_EQ(prices().UnlockedFlags(cat), ParseUnlockFlags("100000000")) << CarPartCategoryName(cat);
  }
  screen->SelectCategoryRims();
  EXPECT_EQ(Drawn("Rims"), "oLL-") << "one button per variant, locks on the locked ones";
}

TEST_F(TuningGarage, ALockedVariantIsOfferedAndAnUnlockedOneClosesTheOffer) {
  Build(0);
  Show();
  screen->SelectCategoryFrontBumper();
  screen->OnBtnFrontBumper(1);
  EXPECT_TRUE(Open("BuyPart"));
  EXPECT_EQ(Price(), "100");
  EXPECT_TRUE(car().frontBumper[1]->activeSelf()) << "the car shows the offered variant";
  EXPECT_EQ(car().installedPartsInt[0], 0) << "the installed front bumper stays as it was";

  screen->OnBtnFrontBumper(0);
  EXPECT_FALSE(Open("BuyPart"));
  EXPECT_EQ(car().installedPartsInt[0], 0);
}

TEST_F(TuningGarage, APurchaseNeedsTheWholePriceAndABalanceEqualToItBuys) {
  struct Case {
    int coins;
    bool bought;
  };
  for (const Case c : {Case{499, false}, Case{500, true}, Case{900, true}}) {
    content = {};
    Build(c.coins);
    Show();
    screen->SelectCategoryRims();
    screen->OnBtnRims(2);
    screen->OnBtnBuyPart();
    EXPECT_EQ(Open("NoMoney"), !c.bought) << c.coins;
    EXPECT_EQ(Open("Confirm"), c.bought) << c.coins;
    screen->OnBtnConfirmBuyPart();
    EXPECT_EQ(money->GetMoney(), c.bought ? c.coins - 500 : c.coins) << c.coins;
    EXPECT_EQ(FlagAt(prices().UnlockedFlags(Cat::Wheels), 2), c.bought ? 1 : 0) << c.coins;
    EXPECT_EQ(car().installedPartsInt[8], c.bought ? 2 : 0) << c.coins;
  }
}

// A crash at any point of a purchase leaves the coins, the unlock and the installed part
// together.
TEST_F(TuningGarage, APurchaseIsStoredWhollyOrNotAtAll) {
  Build(1000);
  Show();
  screen->SelectCategoryRearLights();
  screen->OnBtnRearLights(2);
  const std::size_t from = durable->states().size();
  BuyShown();
  ASSERT_EQ(prefs().GetString("LockedParts24"), "101000000");
  ASSERT_GT(durable->states().size(), from);
  for (std::size_t i = from; i < durable->states().size(); ++i) {
    const MemoryPreferences& state = durable->states()[i];
    const auto coins = PlayerMoney::VerifiedBalance(state, Utilities::Of(*device));
    const std::string flags = state.GetString("LockedParts24");
    // The third rear lights cost 220.
    EXPECT_TRUE((coins == 1000 && flags != "101000000") || (coins == 780 && flags == "101000000"))
        << "state " << i << ": " << coins.value_or(-1) << " coins, LockedParts24 " << flags;
  }
}

TEST_F(TuningGarage, ABoughtPartIsStoredInstalledShownAndReported) {
  Build(1000);
  Show();
  screen->SelectCategoryRearLights();
  screen->OnBtnRearLights(2);
  BuyShown();
  EXPECT_EQ(prefs().GetString("LockedParts24"), "101000000");
  EXPECT_EQ(car().installedPartsInt[4], 2);
  EXPECT_EQ(car().rearLightsMesh->material.mainTexture().name, "RearTex2");
  EXPECT_FALSE(Open("BuyPart"));
  EXPECT_EQ(Drawn("RearLights"), "oLo-") << "the bought variant lost its lock";
  EXPECT_EQ(money->GetMoney(), 780);

  screen->SelectCategoryRims();
  screen->OnBtnRims(1);
  BuyShown();
  EXPECT_EQ(Events().back(), "BuyPart_Wheels_1_ForCar_2");
  EXPECT_EQ(prefs().GetString("LockedParts28"), "110000000");
  EXPECT_TRUE(car().rimsFL[1]->activeSelf());

  // Stored when the car stops being shown; loaded again the next time.
  carObject->SetActive(false);
  EXPECT_EQ(prefs().GetString(keys::InstalledParts(kCar)), "000020001");
}

// Each case leaves the dialog in a state from which a careless confirmation would buy.
TEST_F(TuningGarage, AConfirmationBuysOnlyWhatIsStillOfferedLockedForSaleAndCovered) {
  struct Case {
    const char* what;
    void (*between)(TuningGarage&);
  };
  const Case cases[] = {
      {"a second confirmation", [](TuningGarage& t) { t.screen->OnBtnConfirmBuyPart(); }},
      {"coins spent meanwhile", [](TuningGarage& t) { t.money->AddMoney(-200); }},
      {"another car shown",
       [](TuningGarage& t) {
         t.carObject->SetActive(false);
         t.car().carIndex = 3;
         t.carObject->SetActive(true);
       }},
      {"bought meanwhile on the prices component",
       [](TuningGarage& t) { t.prices().PlayerBuyPart(Cat::Wheels, 2); }},
  };
  for (const Case& c : cases) {
    content = {};
    Build(600);
    Show();
    screen->SelectCategoryRims();
    screen->OnBtnRims(2);
    screen->OnBtnBuyPart();
    ASSERT_TRUE(Open("Confirm"));
    c.between(*this);
    const std::int32_t after = money->GetMoney();
    screen->OnBtnConfirmBuyPart();
    EXPECT_EQ(money->GetMoney(), after) << c.what;
    EXPECT_GE(money->GetMoney(), 0) << c.what;
    EXPECT_FALSE(Open("Confirm")) << c.what;
  }
}

TEST_F(TuningGarage, APartNotForSaleAndABonusPartAreNeverSold) {
  Build(5000);
  Show();
  screen->SelectCategoryFrontBumper();
  screen->OnBtnFrontBumper(2);  // locked, priced 0
  EXPECT_FALSE(Open("BuyPart"));
  BuyShown();
  EXPECT_EQ(money->GetMoney(), 5000);
  EXPECT_EQ(FlagAt(prices().UnlockedFlags(Cat::BumperFront), 2), 0);

  // Day 0: both bonus rims locked. A control bound straight to the prices offers nothing.
  screen->OnBtnRimsBonus(1);
  prices().SetRimsBonus(1);
  EXPECT_FALSE(Open("BuyPart"));
  BuyShown();
  EXPECT_EQ(money->GetMoney(), 5000);
  EXPECT_FALSE(prices().PlayerBuyPart(Cat::WheelsBonus, 1));
  EXPECT_EQ(FlagAt(prices().UnlockedFlags(Cat::WheelsBonus), 1), 0);
}

// The player bought and installed variant 1; previewing the locked variant 2 and leaving
// the category must show and keep variant 1. Taken literally, the preview would install the
// bonus variant 0 with digit 9.
TEST_F(TuningGarage, PreviewingALockedSpoilerOrRimsAndLeavingKeepsTheBoughtOne) {
  struct Case {
    Cat cat;
    std::size_t digit;
    std::size_t field;
  };
  for (const Case c : {Case{Cat::Wheels, 8, 1}, Case{Cat::Spoyler, 3, 0}}) {
    content = {};
    Build(0);
    const std::string flags = "110000000";
    prefs().SetString(TuningManagerPrices::LockedPartsKey(kCar, c.cat), flags);
    std::string parts = "000000000";
    parts[c.digit] = '1';
    prefs().SetString(keys::InstalledParts(kCar), parts);
    SetDay(3);
    TuningManagerCar& t = Show();
    const auto& shown = c.cat == Cat::Wheels ? t.rimsFL : t.spoiler;
    if (c.cat == Cat::Wheels) {
      screen->SelectCategoryRims();
      screen->OnBtnRims(2);
    } else {
      screen->SelectCategorySpoiler();
      screen->OnBtnSpoiler(2);
    }
    EXPECT_TRUE(Open("BuyPart")) << CarPartCategoryName(c.cat);
    EXPECT_TRUE(shown[2]->activeSelf());
    screen->SelectCategoryFrontBumper();
    EXPECT_EQ(t.installedPartsInt[c.digit], 1) << CarPartCategoryName(c.cat);
    EXPECT_EQ(t.installedPartsInt2[c.field], 99) << CarPartCategoryName(c.cat);
    EXPECT_TRUE(shown[1]->activeSelf());
    EXPECT_FALSE(shown[2]->activeSelf());
    EXPECT_FALSE(Open("BuyPart"));
  }
}

// Installed bonus rims 1, day 5: the load confirms them, so a preview of locked regular rims
// puts them back when the player leaves. Were the bonus flags built after the load, nothing
// would be confirmed and the preview would leave bonus rims 0 installed.
TEST_F(TuningGarage, TheStoredBonusPartIsConfirmedAtLoadAndSurvivesAPreview) {
  Build(0);
  prefs().SetString(keys::InstalledParts(kCar), "000000009");
  SecureValues::Of(*device).SetInstalledPartsStr2("99019999", kCar);
  SetDay(5);
  TuningManagerCar& t = Show();
  EXPECT_TRUE(t.rimsBonusFL[1].object->activeSelf());

  screen->SelectCategoryRims();
  screen->OnBtnRims(2);
  EXPECT_TRUE(Open("BuyPart"));
  screen->SelectCategoryRimsBonus();
  EXPECT_EQ(t.installedPartsInt[8], 9);
  EXPECT_EQ(t.installedPartsInt2[1], 1);
  EXPECT_TRUE(t.rimsBonusFL[1].object->activeSelf());
  EXPECT_FALSE(t.rimsFL[2]->activeSelf());
}

TEST_F(TuningGarage, LeavingAPreviewedRearLightRestoresTheInstalledOneAndClosesTheOffer) {
  Build(0);
  TuningManagerCar& t = Show();
  screen->SelectCategoryRearLights();
  screen->OnBtnRearLights(1);
  EXPECT_EQ(t.rearLightsMesh->material.mainTexture().name, "RearTex1");
  EXPECT_TRUE(Open("BuyPart"));
  screen->SelectCategoryRims();
  EXPECT_EQ(t.rearLightsMesh->material.mainTexture().name, "RearTex0");
  EXPECT_FALSE(Open("BuyPart"));
}

TEST_F(TuningGarage, BonusButtonsShowTheDaysUnlockedVariantsInAResizedContainer) {
  struct Case {
    int day;
    std::string drawn;
    float height;
  };
  for (const Case& c : {Case{0, "----", 0}, Case{3, "ooo-", 213}, Case{9, "oooo", 284}}) {
    content = {};
    Build(0, {.garage = true, .bonusVariants = 4, .prices = Prices()});
    SetDay(c.day);
    Show();
    screen->SelectCategoryRimsBonus();
    EXPECT_EQ(Drawn("RimsBonus"), c.drawn) << "day " << c.day;
    EXPECT_FLOAT_EQ(Find("Panel/RimsBonus").GetComponent<LayoutRect>()->sizeDelta.y, c.height) << "day " << c.day;
    EXPECT_FLOAT_EQ(Find("Panel/RimsBonus").GetComponent<LayoutRect>()->sizeDelta.x, 300);
  }
}

TEST_F(TuningGarage, ColourButtonsFollowThePaletteAndAColourIsClampedBeforeItIsStored) {
  Build(0);
  TuningManagerCar& t = Show();
  // Twelve body buttons for nine colours; six rim buttons for nine colours.
  EXPECT_EQ(Drawn("Colors"), "ooooooooo---");
  EXPECT_EQ(Drawn("ColorsRims"), "oooooo");
  EXPECT_EQ(Find("Panel/Colors/B4").GetComponent<Image>()->color, BodyColor(4));
  EXPECT_EQ(Find("Panel/ColorsRims/B5").GetComponent<Image>()->color, RimColor(5));

  screen->OnBtnColor(20);
  screen->OnBtnColorRims(-3);
  carObject->SetActive(false);
  EXPECT_EQ(prefs().GetInt(keys::CarColor(kCar)), 8);
  EXPECT_EQ(prefs().GetInt(keys::RimColor(kCar)), 0);
  EXPECT_EQ(t.colorParts[0]->material.color(), BodyColor(8));
}

TEST_F(TuningGarage, AShortStoredFlagTextLocksTheMissingVariantsAndGrowsWhenOneIsBought) {
  Build(1000);
  prefs().SetString(TuningManagerPrices::LockedPartsKey(kCar, Cat::BumperRear), "1");
  Show();
  screen->SelectCategoryRearBumper();
  EXPECT_EQ(Drawn("RearBumper"), "oLL-");
  screen->OnBtnRearBumper(2);
  EXPECT_EQ(Price(), "250");
  BuyShown();
  EXPECT_EQ(prefs().GetString("LockedParts21"), "101000000");
}

}  // namespace
}  // namespace chicane::test
