// The garage over a content-built scene: browsing, the stored selection and its fallback,
// buying a car through its dialogs, selecting, the all-cars count, the money label's flash
// and the ways out.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Device.h"
#include "engine/EngineComponents.h"
#include "menus/CarLocked.h"
#include "menus/GarageController.h"
#include "menus/GarageGUIController.h"
#include "menus/RegisterMenusComponents.h"
#include "platform/ComponentRegistry.h"
#include "platform/SocialBehaviour.h"
#include "platform/SocialIds.h"
#include "platform/TextLabel.h"
#include "progress/PlayerMoney.h"
#include "progress/RegisterProgressComponents.h"
#include "progress/Utilities.h"
#include "support/DurableStates.h"
#include "support/RecordingSocialClient.h"
#include "support/OfflineServices.h"

namespace chicane::test {
namespace {

using nlohmann::json;

// The defaults describe a car that is open from the start, so std::vector<Car>(4) is a garage with
// nothing to buy.
struct Car {
  bool locked = false;
  int price = 0;
};

// The defaults are json::array() because a default-constructed json is null, not an empty list.
json Object(const std::string& name, json components = json::array(), json children = json::array()) {
  return json{{"name", name}, {"components", std::move(components)}, {"children", std::move(children)}};
}

// The inner braces become an object, since their one element is a pair led by a string. The
// explicit json::array keeps the outer list an array, which plain braces around a single element
// do not guarantee.
json Label() { return json::array({json{{"type", "TextLabel"}}}); }

// The garage scene: the MAIN object, one object per car and the screen's controls. The
// bonus-rims controls sit inside the tuning controls, as on the real screen.
ContentLibrary::Document GarageScene(const std::vector<Car>& cars) {
  json carObjects = json::array();
  json carPaths = json::array();
  for (std::size_t i = 0; i < cars.size(); ++i) {
    const std::string name = "Car" + std::to_string(i);
    const json lock = {{"carLocked", cars[i].locked}, {"carPrice", cars[i].price}};
    json car = Object(name, json::array({json{{"type", "CarLocked"}, {"fields", lock}}}));
    // The cars start hidden, so one that is active later was switched on by the garage code.
    car["active"] = false;
    carObjects.push_back(car);
    carPaths.push_back(name);
  }
  json gui = json::object();
  json controls = json::array();
  // Each pair is a field of GarageGUIController and the object it refers to. The field gets the
  // path below Canvas, so both are made from the same name and cannot drift apart.
  const std::pair<const char*, const char*> plain[] = {
      {"selectBtn", "Select"}, {"selectLbl", "Selected"}, {"buyBtn", "Buy"}, {"lockIcon", "Lock"},
      {"dialogBuying", "DialogBuying"}, {"dialogNoMoney", "DialogNoMoney"}, {"dialogNoVideo", "DialogNoVideo"},
      {"dialogFreeCoins", "DialogFreeCoins"}, {"partsPanel", "Parts"}, {"partBuyBtn", "PartBuy"},
      {"colorGui", "Colors"}, {"colorRimsGui", "ColorsRims"}};
  for (const auto& [field, name] : plain) {
    gui[field] = std::string("Canvas/") + name;
    controls.push_back(Object(name));
  }
  for (const char* dialog : {"DialogBuying", "DialogNoMoney", "DialogNoVideo", "DialogFreeCoins"}) {
    for (json& c : controls) {
      // The dialogs begin closed, so one that is shown was opened during the test.
      if (c["name"] == dialog) c["active"] = false;
    }
  }
  controls.push_back(Object("Price", Label()));
  controls.push_back(Object("PartPrice", Label()));
  controls.push_back(Object("Money", Label()));
  controls.push_back(Object("Tuning", json::array(), json::array({Object("RimsBonus")})));
  gui["priceLbl"] = "Canvas/Price";
  gui["partPriceLbl"] = "Canvas/PartPrice";
  gui["moneyTxt"] = "Canvas/Money";
  gui["tuningGui"] = "Canvas/Tuning";
  // The path follows the nesting built above: hiding Tuning also hides RimsBonus, whatever its own
  // state.
  gui["rimsBonusGui"] = "Canvas/Tuning/RimsBonus";

  json main = Object("Main", json::array({
                                 json{{"type", "GarageController"},
                                      {"fields", {{"cars", carPaths}, {"prevSceneName", "Showroom"}}}},
                                 json{{"type", "GarageGUIController"}, {"fields", gui}},
                                 json{{"type", "PlayerMoney"}, {"fields", {{"preface", "coins "}}}},
                             }));
  // Open finds the controllers through this tag.
  main["tag"] = "MAIN";
  json objects = json::array({main, Object("Canvas", json::array(), controls)});
  for (json& car : carObjects) objects.push_back(car);
  return {"scenes/Garage.json", json{{"objects", objects}}};
}

// Registers the component types once per test, while Open builds a new Device and scene at each
// call, which lets a test loop over independent cases. The pointers belong to the latest Open and
// must not be kept across the next one. The members are public because the case lambdas reach them
// through a Garage&, which protected access would refuse inside a derived test class.
class Garage : public ::testing::Test {
 public:
  ComponentRegistry registry;
  ContentLibrary content;
  std::unique_ptr<Device> device;
  GarageController* garage = nullptr;
  GarageGUIController* gui = nullptr;
  PlayerMoney* money = nullptr;
  test::DurableStates* durable = nullptr;  // the Device's store

  Garage() {
    RegisterEngineComponents(registry);
    RegisterProgressComponents(registry);
    RegisterMenusComponents(registry);
  }

  // `before` stores what the player did on earlier visits.
  void Open(const std::vector<Car>& cars, int coins = 0, const std::function<void(Preferences&)>& before = {}) {
    content = {};
    content.AddScene("Garage", GarageScene(cars));
    // Empty targets for the ways out, so that leaving the garage has a scene to load.
    for (const char* other : {"MainMenu", "Menu", "Showroom"}) {
      content.AddScene(other, {std::string("scenes/") + other + ".json", json{{"objects", json::array()}}});
    }
    device = test::DeviceWithDurableStates(content, registry, durable);
    test::InstallOfflineServices(*device, 1);
    // Must come before the load, as the garage picks its car from the stored values when it
    // starts.
    if (before) before(device->prefs());
    device->LoadSceneNow("Garage");
    // Gives the new scene a frame to start its components before a test looks at them.
    device->Frame(0.02f);
    GameObject* main = device->scene().FindWithTag("MAIN");
    garage = main->GetComponent<GarageController>();
    gui = main->GetComponent<GarageGUIController>();
    money = main->GetComponent<PlayerMoney>();
    // The coins arrive through AddMoney after the start, as a payment would, so the stored balance
    // and the label follow the normal path.
    if (coins) money->AddMoney(coins);
  }
  // An object under a hidden parent counts as hidden, and so does one that is not found.
  bool Shown(const std::string& name) const {
    GameObject* o = device->scene().Find(name);
    return o && o->activeInHierarchy();
  }
  // Index of the one car object active, or -1.
  int ShownCar() const {
    int shown = -1;
    for (std::size_t i = 0; i < garage->cars.size(); ++i) {
      if (garage->cars[i]->activeSelf()) {
        // Does not stop the test, so the last active car is still returned and the caller's own
        // check reports as well.
        EXPECT_EQ(shown, -1) << "two cars shown";
        shown = static_cast<int>(i);
      }
    }
    return shown;
  }
  std::vector<std::string> Events() const { return device->analytics().Events(); }
};

const std::vector<Car> kFreeCars(4);
// Car 0 is free, cars 1 and 2 cost 5000 and 12000, and car 3 is locked with the price 0, which the
// tests treat as not for sale.
const std::vector<Car> kShop = {{false, 0}, {true, 5000}, {true, 12000}, {true, 0}};

TEST_F(Garage, NextAndPreviousWrapRoundTheCars) {
  struct Case {
    std::size_t cars;
    int start;
    bool next;
    int shown;
  };
  // With one car both directions lead back to it. With four, previous from 0 gives 3 and next from
  // 3 gives 0; the last case is a plain step without a wrap.
  const Case cases[] = {{1, 0, true, 0}, {1, 0, false, 0}, {4, 0, false, 3}, {4, 3, true, 0}, {4, 1, true, 2}};
  for (const Case& c : cases) {
    // The start is set through the stored selection, which is accepted because the cars here are
    // all unlocked.
    Open(std::vector<Car>(c.cars), 0, [&](Preferences& p) { p.SetInt("SelectedCarIndex", c.start); });
    ASSERT_EQ(ShownCar(), c.start);
    if (c.next) garage->OnBtnNext();
    else garage->OnBtnPrev();
    EXPECT_EQ(ShownCar(), c.shown) << c.cars << " cars from " << c.start << (c.next ? " next" : " previous");
    EXPECT_EQ(garage->CurCarIndex(), c.shown);
  }
}

// A stored selection that is not a car of the list, or names a car still for sale, gives
// car 0 and is stored as 0.
TEST_F(Garage, TheStoredSelectionFallsBackToCarZeroUnlessItIsAnOpenCar) {
  struct Case {
    const char* what;
    // A reference, so the list has to outlive the cases; five and kShop both do.
    const std::vector<Car>& cars;
    int stored;
    int openFlagOfCar2;
    int selected;
  };
  const std::vector<Car> five(5);
  // For five cars, 5 is the first index past the end and 4 the last valid one. Car 2 of kShop is
  // locked by the scene, so only its flag decides whether the stored 2 stands, and both 1 and 2
  // open it.
  const Case cases[] = {
      {"7 with five cars", five, 7, 0, 0},     {"5 with five cars", five, 5, 0, 0},
      {"4 with five cars", five, 4, 0, 4},     {"negative", kShop, -1, 0, 0},
      {"a locked car", kShop, 2, 0, 0},        {"a bought car", kShop, 2, 1, 2},
      {"a car opened by flag 2", kShop, 2, 2, 2},
  };
  for (const Case& c : cases) {
    Open(c.cars, 0, [&](Preferences& p) {
      p.SetInt("SelectedCarIndex", c.stored);
      // A 0 in the table means that the key is left absent, as for a car never bought.
      if (c.openFlagOfCar2) p.SetInt("Car2Open", c.openFlagOfCar2);
    });
    EXPECT_EQ(garage->SelCarIndex(), c.selected) << c.what;
    EXPECT_EQ(ShownCar(), c.selected) << c.what;
    EXPECT_EQ(device->prefs().GetInt("SelectedCarIndex"), c.selected) << c.what;
    EXPECT_TRUE(Shown("Canvas/Selected")) << c.what;
  }
}

TEST_F(Garage, ALockedCarShowsItsPriceAndABalanceEqualToItBuysIt) {
  // The balance equals car 1's price exactly, so a strict comparison would wrongly open the
  // no-money dialog, and the purchase must leave 0.
  Open(kShop, 5000);
  garage->OnBtnNext();
  EXPECT_TRUE(Shown("Canvas/Lock"));
  EXPECT_TRUE(Shown("Canvas/Buy"));
  EXPECT_FALSE(Shown("Canvas/Select"));
  EXPECT_FALSE(Shown("Canvas/Colors"));
  EXPECT_FALSE(Shown("Canvas/Tuning"));
  EXPECT_FALSE(Shown("Canvas/ColorsRims")) << "the rim colours go with the bonus rims";
  EXPECT_EQ(device->scene().Find("Canvas/Price")->GetComponent<TextLabel>()->text, "price : 5000");

  garage->OnBtnBuy();
  ASSERT_TRUE(Shown("Canvas/DialogBuying"));
  garage->PlayerBuyCar();
  EXPECT_FALSE(Shown("Canvas/DialogBuying"));
  EXPECT_EQ(money->GetMoney(), 0);
  EXPECT_EQ(device->prefs().GetInt("Car1Open"), 1);
  EXPECT_EQ(Events().back(), "BuyCar_1");
  EXPECT_FALSE(Shown("Canvas/Lock"));
  EXPECT_TRUE(Shown("Canvas/Select"));
  EXPECT_TRUE(Shown("Canvas/Tuning"));
  EXPECT_TRUE(Shown("Canvas/ColorsRims"));

  // Buying alone does not select: the Select button is still offered above, and only this call
  // stores index 1.
  garage->OnBtnSelect();
  EXPECT_EQ(Events().back(), "SelectCar_1");
  EXPECT_EQ(device->prefs().GetInt("SelectedCarIndex"), 1);
  EXPECT_TRUE(Shown("Canvas/Selected"));
  EXPECT_FALSE(Shown("Canvas/Select"));
}

// A crash at any point of a purchase leaves the coins and the car together.
TEST_F(Garage, APurchaseIsStoredWhollyOrNotAtAll) {
  Open(kShop, 5000);
  // The states before this index come from opening the garage and paying in the 5000 coins, which
  // are not part of the purchase.
  const std::size_t from = durable->states().size();
  garage->OnBtnNext();
  garage->OnBtnBuy();
  garage->PlayerBuyCar();
  ASSERT_EQ(device->prefs().GetInt("Car1Open"), 1);
  // Without a new state the loop below would check nothing and pass.
  ASSERT_GT(durable->states().size(), from);
  for (std::size_t i = from; i < durable->states().size(); ++i) {
    const MemoryPreferences& state = durable->states()[i];
    // The balance is optional. A state that yields none equals neither 5000 nor 0 and therefore
    // fails, printed as -1.
    const auto coins = PlayerMoney::VerifiedBalance(state, Utilities::Of(*device));
    const std::int32_t open = state.GetInt("Car1Open");
    EXPECT_TRUE((coins == 5000 && open == 0) || (coins == 0 && open == 1))
        << "state " << i << ": " << coins.value_or(-1) << " coins, Car1Open " << open;
  }
}

TEST_F(Garage, TooFewCoinsOpenOnlyTheNoMoneyDialog) {
  // One coin below the price of car 1.
  Open(kShop, 4999);
  garage->OnBtnNext();
  garage->OnBtnBuy();
  EXPECT_TRUE(Shown("Canvas/DialogNoMoney"));
  EXPECT_FALSE(Shown("Canvas/DialogBuying"));
  // Confirms although the purchase dialog never opened, so PlayerBuyCar has to check the balance
  // itself and not rely on OnBtnBuy.
  garage->PlayerBuyCar();
  EXPECT_EQ(money->GetMoney(), 4999);
  EXPECT_EQ(device->prefs().GetInt("Car1Open"), 0);
}

// Each case leaves the purchase dialog where a careless confirmation would buy.
TEST_F(Garage, AConfirmationBuysOnlyTheOfferedCarWhileItIsLockedForSaleAndCovered) {
  struct Case {
    const char* what;
    int shown;
    void (*between)(Garage&);
  };
  // All start with 13000 coins. The second confirmation finds 8000 left, enough to be charged 5000
  // again. Moving on shows car 2, whose 12000 would be covered though the offer was for car 1.
  // Spending 8001 leaves 4999, one short of car 1's price. Car 3 needs no step in between, because
  // its price of 0 would pass a check on coins alone.
  const Case cases[] = {
      {"a second confirmation", 1, [](Garage& t) { t.garage->PlayerBuyCar(); }},
      {"another car shown", 1, [](Garage& t) { t.garage->OnBtnNext(); }},
      {"coins spent meanwhile", 1, [](Garage& t) { t.money->AddMoney(-8001); }},
      {"not for sale", 3, [](Garage&) {}},
  };
  for (const Case& c : cases) {
    Open(kShop, 13000);
    while (garage->CurCarIndex() != c.shown) garage->OnBtnNext();
    garage->OnBtnBuy();
    c.between(*this);
    // Read after the step in between, so the first purchase or the spent coins are not counted
    // against the confirmation.
    const std::int32_t before = money->GetMoney();
    const std::int32_t shown = garage->CurCarIndex();
    garage->PlayerBuyCar();
    EXPECT_EQ(money->GetMoney(), before) << c.what;
    // Here the car was rightly bought by the first confirmation, so its flag is 1 and only the
    // balance is checked.
    if (std::string(c.what) != "a second confirmation") {
      EXPECT_EQ(device->prefs().GetInt("Car" + std::to_string(shown) + "Open"), 0) << c.what;
    }
    EXPECT_FALSE(Shown("Canvas/DialogBuying")) << c.what;
  }
}

TEST_F(Garage, ChangingTheShownCarClosesTheOpenPurchaseDialogs) {
  // 100 coins are too few for car 1, so the buy button opens the no-money dialog that the next
  // step has to close.
  Open(kShop, 100);
  garage->OnBtnNext();
  garage->OnBtnBuy();
  ASSERT_TRUE(Shown("Canvas/DialogNoMoney"));
  garage->OnBtnNext();
  EXPECT_FALSE(Shown("Canvas/DialogNoMoney"));
}

TEST_F(Garage, ALockedCarCannotBeSelected) {
  Open(kShop);
  garage->OnBtnNext();
  garage->OnBtnSelect();
  EXPECT_EQ(garage->SelCarIndex(), 0);
  // The default of -1 tells an absent key from a stored 0. It also shows that opening the garage
  // without a stored selection writes nothing.
  EXPECT_EQ(device->prefs().GetInt("SelectedCarIndex", -1), -1) << "nothing stored";
}

// Cars free from the start carry no flag and count as open; bought ones count only with
// the flag 1 that a purchase stores.
TEST_F(Garage, EveryCarOpenEarnsTheAllCarsCount) {
  struct Case {
    const char* what;
    std::vector<int> flags;  // "Car" + i + "Open" of cars 1 to 3, 0 for none
    bool all;
  };
  // Car 0 is free and has no entry. Flag 2 is enough to select a car, as the fallback test shows,
  // but it must not count as bought here.
  const Case cases[] = {
      {"all bought", {1, 1, 1}, true},
      {"one still for sale", {1, 0, 1}, false},
      {"one opened by flag 2", {1, 2, 1}, false},
  };
  for (const Case& c : cases) {
    Open(kShop, 0, [&](Preferences& p) {
      for (std::size_t i = 0; i < c.flags.size(); ++i) {
        if (c.flags[i]) p.SetInt("Car" + std::to_string(i + 1) + "Open", c.flags[i]);
      }
    });
    // Set up after Open, which has just made a new Device; the recorder must be registered there
    // for the garage to reach it.
    auto& social = device->scene().CreateObject("Social").AddComponent<RecordingSocialClient>();
    device->singletons().Set<SocialBehaviour>(&social);
    EXPECT_EQ(garage->CheckUnlockedCars(), c.all) << c.what;
    // Compares the whole list, so an achievement reported twice fails as well.
    EXPECT_EQ(social.unlocked, c.all ? std::vector<std::string>{SocialIds::achievement_open_all_cars}
                                     : std::vector<std::string>{})
        << c.what;
  }
}

// Buying the last car for sale earns the achievement at once; a purchase before it does not.
TEST_F(Garage, BuyingTheLastCarUnlocksTheAllCarsAchievement) {
  // Cars 1 and 3 are already bought, which leaves car 2 as the last one. Two steps from car 0
  // reach it.
  Open(kShop, 1000000, [](Preferences& p) {
    p.SetInt("Car1Open", 1);
    p.SetInt("Car3Open", 1);
  });
  auto& social = device->scene().CreateObject("Social").AddComponent<RecordingSocialClient>();
  device->singletons().Set<SocialBehaviour>(&social);
  garage->OnBtnNext();
  garage->OnBtnNext();
  garage->OnBtnBuy();
  // A frame passes with the dialog open, so an achievement given for merely asking would show up
  // here.
  device->Frame(0.02f);
  EXPECT_TRUE(social.unlocked.empty()) << "asked, not yet bought";
  garage->PlayerBuyCar();
  device->Frame(0.02f);
  EXPECT_EQ(social.unlocked, std::vector<std::string>{SocialIds::achievement_open_all_cars});
}

TEST_F(Garage, TwoMoneyFlashesWithinASecondEndInTheNormalColourASecondAfterTheSecond) {
  Open(kFreeCars, 1000);
  // Lets the payment made in Open settle, so the label is back to white before the measured
  // flashes.
  device->RunFor(2.0);
  const TextLabel& label = *gui->moneyTxt;
  ASSERT_EQ(label.color, Color::White());
  EXPECT_EQ(label.text, "coins 1000");

  money->AddMoney(-10);
  device->RunFor(0.5);
  EXPECT_NE(label.color, Color::White());
  money->AddMoney(-10);
  // Now 1.4 s after the first payment and 0.9 s after the second. The first flash would have ended
  // at 1.0 s, and its end must not cut the second one short.
  device->RunFor(0.9);
  EXPECT_NE(label.color, Color::White()) << "the second flash lasts its whole second";
  // At 1.6 s the second flash, due to end at 1.5 s, is over.
  device->RunFor(0.2);
  EXPECT_EQ(label.color, Color::White());
  // A second flash that took the label's colour amid the first as the one to return to would fail
  // here.
  EXPECT_EQ(gui->tmpColor, Color::White());
  EXPECT_EQ(label.text, "coins 980");
}

// Without an ads scheduler the offer shows and is reported, and a video pays nothing; the
// scheduler's reward call pays the field's amount.
TEST_F(Garage, TheFreeCoinsOfferIsReportedAndTheRewardPaysItsAmount) {
  Open(kFreeCars, 50);
  garage->OnBtnFreeCoins();
  EXPECT_TRUE(Shown("Canvas/DialogFreeCoins"));
  garage->OnBtnShowRewardedVideo();
  EXPECT_EQ(money->GetMoney(), 50);
  EXPECT_FALSE(Shown("Canvas/DialogNoVideo")) << "no scheduler, no answer";
  // Stands in for the call a scheduler makes after a watched video: 50 coins plus 1000 give 1050.
  garage->FreeCoinsReward();
  EXPECT_EQ(money->GetMoney(), 1050);
  const auto events = Events();
  EXPECT_NE(std::find(events.begin(), events.end(), "DLG_FreeCoins_SHOW"), events.end());
  EXPECT_NE(std::find(events.begin(), events.end(), "DLG_FreeCoins_YES"), events.end());
}

TEST_F(Garage, TheWaysOutLoadTheirScenes) {
  struct Case {
    const char* what;
    void (*leave)(Garage&);
    const char* scene;
  };
  const Case cases[] = {
      {"back key", [](Garage& t) {
         // The key is read during a frame, so this case runs one with the button held down; the
         // Frame in the loop then carries out the load.
         t.device->input().PressButton("Escape");
         t.device->Frame(0.02f);
         t.device->input().ReleaseButton("Escape");
       }, "MainMenu"},
      {"exit", [](Garage& t) { t.garage->OnBtnExit(); }, "MainMenu"},
      {"next scene", [](Garage& t) { t.garage->OnBtnNextScene(); }, "Menu"},
      {"previous scene", [](Garage& t) { t.garage->OnBtnPrevScene(); }, "Showroom"},
  };
  for (const Case& c : cases) {
    // Each way out leaves the garage, so each case needs a freshly opened one.
    Open(kFreeCars);
    c.leave(*this);
    EXPECT_EQ(device->sceneName(), "Garage") << c.what << ": the scene changes at the end of the frame";
    device->Frame(0.02f);
    EXPECT_EQ(device->sceneName(), c.scene) << c.what;
  }
}

}  // namespace
}  // namespace chicane::test
