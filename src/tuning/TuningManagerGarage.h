#pragma once
// The garage's tuning screen: category, part and colour buttons acting on the car the
// garage shows, part buttons drawn with lock icons for locked variants, and the purchase of a
// locked variant through the buy, no-money and confirmation dialogs.
//
// The car and its prices are looked up at each tap as the first TuningManagerCar and
// TuningManagerPrices among the active objects: the garage keeps only the shown car active.
// A purchase is decided when it is confirmed: the offer must still be for the car shown,
// still locked, for sale, and covered by the balance.

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/FieldSchema.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/TextLabel.h"
#include "progress/PlayerMoney.h"
#include "tuning/CarPartCategories.h"

namespace chicane {

class TuningManagerCar;
class TuningManagerPrices;

// A locked variant offered in the buy dialog.
struct PartOffer {
  std::int32_t carIndex = 0;
  CarPartCategories category = CarPartCategories::BumperFront;
  std::int32_t part = 0;
  std::int32_t price = 0;
};

class TuningManagerGarage : public Component {
 public:
  std::vector<GameObject*> colorButton;
  std::vector<GameObject*> colorButtonRims;
  // One button per variant index; each button's first child is its lock icon.
  std::vector<GameObject*> frontBumperButton;
  std::vector<GameObject*> rearBumperButton;
  std::vector<GameObject*> spoilerButton;
  std::vector<GameObject*> rearLightsButton;
  std::vector<GameObject*> frontLightsButton;
  std::vector<GameObject*> lowRideButton;
  std::vector<GameObject*> rimsButton;
  // The bonus buttons share one parent container, resized to the buttons left.
  std::vector<GameObject*> rimsBonusButton;
  std::vector<GameObject*> spoilerBonusButton;
  GameObject* buyPartDialog = nullptr;
  TextLabel* partPrice = nullptr;
  GameObject* confirmBuyPartDialog = nullptr;
  GameObject* noMoneyDialog = nullptr;
  PlayerMoney* money = nullptr;

  TuningManagerGarage();

  static void Fields(auto& f) {
    f.Field("colorButton", &TuningManagerGarage::colorButton);
    f.Field("colorButtonRims", &TuningManagerGarage::colorButtonRims);
    f.Field("frontBumperButton", &TuningManagerGarage::frontBumperButton);
    f.Field("rearBumperButton", &TuningManagerGarage::rearBumperButton);
    f.Field("spoilerButton", &TuningManagerGarage::spoilerButton);
    f.Field("rearLightsButton", &TuningManagerGarage::rearLightsButton);
    f.Field("frontLightsButton", &TuningManagerGarage::frontLightsButton);
    f.Field("lowRideButton", &TuningManagerGarage::lowRideButton);
    f.Field("rimsButton", &TuningManagerGarage::rimsButton);
    f.Field("rimsBonusButton", &TuningManagerGarage::rimsBonusButton);
    f.Field("spoilerBonusButton", &TuningManagerGarage::spoilerBonusButton);
    f.Field("buyPartDialog", &TuningManagerGarage::buyPartDialog);
    f.Field("partPrice", &TuningManagerGarage::partPrice);
    f.Field("confirmBuyPartDialog", &TuningManagerGarage::confirmBuyPartDialog);
    f.Field("noMoneyDialog", &TuningManagerGarage::noMoneyDialog);
    f.Field("money", &TuningManagerGarage::money);
  }

  // The colour buttons of a garage car's palettes: one shown and tinted per entry.
  void SetButtonColors(const std::vector<Color>& _colors);
  void SetButtonColorsRims(const std::vector<Color>& _colors);

  void OnBtnColor(std::int32_t num);
  void OnBtnColorRims(std::int32_t num);
  void OnBtnFrontBumper(std::int32_t num);
  void OnBtnRearBumper(std::int32_t num);
  void OnBtnSpoiler(std::int32_t num);
  void OnBtnRearLights(std::int32_t num);
  void OnBtnFrontLights(std::int32_t num);
  void OnBtnLowRide(std::int32_t num);
  void OnBtnRims(std::int32_t num);
  void OnBtnRimsBonus(std::int32_t num);
  void OnBtnSpoilerBonus(std::int32_t num);

  void SelectCategoryFrontBumper() { SelectCategory(CarPartCategories::BumperFront); }
  void SelectCategoryRearBumper() { SelectCategory(CarPartCategories::BumperRear); }
  void SelectCategorySpoiler() { SelectCategory(CarPartCategories::Spoyler); }
  void SelectCategoryRearLights() { SelectCategory(CarPartCategories::RearLights); }
  void SelectCategoryFrontLights() { SelectCategory(CarPartCategories::HeadLights); }
  void SelectCategoryLowRide() { SelectCategory(CarPartCategories::LowRide); }
  void SelectCategoryRims() { SelectCategory(CarPartCategories::Wheels); }
  void SelectCategoryRimsBonus() { SelectCategory(CarPartCategories::WheelsBonus); }
  void SelectCategorySpoilerBonus() { SelectCategory(CarPartCategories::SpoylerBonus); }

  // Price 0 (or below) closes the buy dialog; any other price opens it showing the price.
  void ShowBuyPartDialog(std::int32_t price);
  // Opens the buy dialog for `offer`, which a confirmation then buys.
  void ShowBuyPartDialog(const PartOffer& offer);
  // The car the offer was for is no longer shown: every purchase dialog closes.
  void CloseBuyPartDialogs();
  void OnBtnBuyPart();
  void OnBtnConfirmBuyPart();

  [[nodiscard]] CarPartCategories category() const { return currentCategory; }

 private:
  struct CategoryButtons {
    std::vector<GameObject*>* buttons;
    bool bonus;
  };
  [[nodiscard]] CategoryButtons ButtonsOf(CarPartCategories cat);
  void SelectCategory(CarPartCategories cat);
  void HideButtonsAndLocks(const std::vector<GameObject*>& buttons);
  void ShowButtons(const std::vector<GameObject*>& buttons, std::size_t parts);
  void ShowLocks(const std::vector<GameObject*>& buttons, const std::vector<std::int32_t>& flags);
  void Hide(const std::vector<GameObject*>& buttons, const std::vector<std::int32_t>& flags);
  void ResizeContainer(std::size_t count, GameObject* parent);
  [[nodiscard]] TuningManagerCar* Car() const;
  [[nodiscard]] TuningManagerPrices* Prices() const;
  [[nodiscard]] std::int32_t Balance() const;
  void ShowPart(std::int32_t num, void (*apply)(TuningManagerCar&, std::int32_t));

  std::int32_t currentPrice = 0;  // price of the locked variant last offered
  CarPartCategories currentCategory = CarPartCategories::BumperFront;
  std::int32_t currentPart = 0;   // variant of the part button last tapped
  PartOffer offer_;
  bool offerOpen_ = false;        // offer_ is what the buy dialog shows
};

}  // namespace chicane
