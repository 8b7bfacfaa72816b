/*
 * Turns button taps in the garage into changes on the shown car, and sells locked variants. A part
 * tap shows a variant through ShowPart; picking a category restores the one being left, then draws
 * the new one's buttons from the car's variant count and the unlock flags. In a purchase,
 * ShowBuyPartDialog stores an offer, OnBtnBuyPart picks the next dialog by balance, and
 * OnBtnConfirmBuyPart tests the offer again before unlocking and charging. The stored offer and
 * the current category are the state these steps share.
 */
#include "tuning/TuningManagerGarage.h"

#include <algorithm>
#include <string>

#include "platform/Image.h"
#include "platform/LayoutRect.h"
#include "platform/Runtime.h"
#include "platform/SetShown.h"
#include "progress/PlayerMoney.h"
#include "tuning/TuningManagerCar.h"
#include "tuning/TuningManagerPrices.h"
#include "tuning/TuningStrings.h"
#include "tuning/UnlockFlags.h"

namespace chicane {
namespace {

// Height of one bonus button row in the container, in canvas units.
constexpr float kBonusRowHeight = 71;

// Relies on the lock icon being the first child, so reordering a button's children would toggle
// the wrong object. Gives null for a null or childless button.
GameObject* LockIcon(const GameObject* button) {
  if (!button || button->transform().children().empty()) return nullptr;
  return &button->transform().children().front()->gameObject();
}

// Hides the whole row before showing part of it, so buttons left from a longer palette disappear.
// With 8 buttons and 5 colours, buttons 0 to 4 are shown and tinted; with 5 buttons and 8 colours,
// the last three colours get no button.
void TintButtons(const std::vector<GameObject*>& buttons, const std::vector<Color>& palette) {
  for (GameObject* button : buttons) SetShown(button, false);
  const std::size_t n = std::min(buttons.size(), palette.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (!buttons[i]) continue;
    buttons[i]->SetActive(true);
    if (auto* image = buttons[i]->GetComponent<Image>()) image->color = palette[i];
  }
}

}  // namespace

TuningManagerGarage::TuningManagerGarage() {
  // The text is the name a handler is registered under and is separate from the method's own name:
  // renaming the method does not change it.
  Handle("OnBtnColor", &TuningManagerGarage::OnBtnColor);
  Handle("OnBtnColorRims", &TuningManagerGarage::OnBtnColorRims);
  Handle("OnBtnFrontBumper", &TuningManagerGarage::OnBtnFrontBumper);
  Handle("OnBtnRearBumper", &TuningManagerGarage::OnBtnRearBumper);
  Handle("OnBtnSpoiler", &TuningManagerGarage::OnBtnSpoiler);
  Handle("OnBtnRearLights", &TuningManagerGarage::OnBtnRearLights);
  Handle("OnBtnFrontLights", &TuningManagerGarage::OnBtnFrontLights);
  Handle("OnBtnLowRide", &TuningManagerGarage::OnBtnLowRide);
  Handle("OnBtnRims", &TuningManagerGarage::OnBtnRims);
  Handle("OnBtnRimsBonus", &TuningManagerGarage::OnBtnRimsBonus);
  Handle("OnBtnSpoilerBonus", &TuningManagerGarage::OnBtnSpoilerBonus);
  Handle("SelectCategoryFrontBumper", &TuningManagerGarage::SelectCategoryFrontBumper);
  Handle("SelectCategoryRearBumper", &TuningManagerGarage::SelectCategoryRearBumper);
  Handle("SelectCategorySpoiler", &TuningManagerGarage::SelectCategorySpoiler);
  Handle("SelectCategoryRearLights", &TuningManagerGarage::SelectCategoryRearLights);
  Handle("SelectCategoryFrontLights", &TuningManagerGarage::SelectCategoryFrontLights);
  Handle("SelectCategoryLowRide", &TuningManagerGarage::SelectCategoryLowRide);
  Handle("SelectCategoryRims", &TuningManagerGarage::SelectCategoryRims);
  Handle("SelectCategoryRimsBonus", &TuningManagerGarage::SelectCategoryRimsBonus);
  Handle("SelectCategorySpoilerBonus", &TuningManagerGarage::SelectCategorySpoilerBonus);
  Handle("OnBtnBuyPart", &TuningManagerGarage::OnBtnBuyPart);
  Handle("OnBtnConfirmBuyPart", &TuningManagerGarage::OnBtnConfirmBuyPart);
}

// Null when no car is found, so callers test the result before using it.
TuningManagerCar* TuningManagerGarage::Car() const {
  return runtime().scene().FindObjectOfType<TuningManagerCar>();
}

TuningManagerPrices* TuningManagerGarage::Prices() const {
  return runtime().scene().FindObjectOfType<TuningManagerPrices>();
}

// Without a money object the balance counts as 0, which sends any positive price to the no-money
// dialog.
std::int32_t TuningManagerGarage::Balance() const { return money ? money->GetMoney() : 0; }

void TuningManagerGarage::SetButtonColors(const std::vector<Color>& _colors) { TintButtons(colorButton, _colors); }

void TuningManagerGarage::SetButtonColorsRims(const std::vector<Color>& _colors) {
  TintButtons(colorButtonRims, _colors);
}

void TuningManagerGarage::OnBtnColor(std::int32_t num) {
  if (TuningManagerCar* car = Car()) car->SetColor(num);
}

void TuningManagerGarage::OnBtnColorRims(std::int32_t num) {
  if (TuningManagerCar* car = Car()) car->SetColorRims(num);
}

// The setter comes as a plain function pointer, so the lambdas passed here cannot capture anything
// and receive the variant as their second argument. The number is recorded even when there is no
// car to apply it to.
void TuningManagerGarage::ShowPart(std::int32_t num, void (*apply)(TuningManagerCar&, std::int32_t)) {
  currentPart = num;
  if (TuningManagerCar* car = Car()) apply(*car, num);
}

void TuningManagerGarage::OnBtnFrontBumper(std::int32_t num) {
  ShowPart(num, [](TuningManagerCar& car, std::int32_t n) { car.SetFrontBumper(n, false); });
}

void TuningManagerGarage::OnBtnRearBumper(std::int32_t num) {
  ShowPart(num, [](TuningManagerCar& car, std::int32_t n) { car.SetRearBumper(n, false); });
}

// The bonus spoiler is cleared first, because an installed one bears on whether a regular spoiler
// may show. Both calls pass true, unlike the bumper, light and ride-height buttons.
void TuningManagerGarage::OnBtnSpoiler(std::int32_t num) {
  ShowPart(num, [](TuningManagerCar& car, std::int32_t n) {
    car.SetSpoilerBonus(kNoBonusPart, true);
    car.SetSpoiler(n, true);
  });
}

void TuningManagerGarage::OnBtnRearLights(std::int32_t num) {
  ShowPart(num, [](TuningManagerCar& car, std::int32_t n) { car.SetRearLights(n, false); });
}

void TuningManagerGarage::OnBtnFrontLights(std::int32_t num) {
  ShowPart(num, [](TuningManagerCar& car, std::int32_t n) { car.SetFrontLights(n, false); });
}

void TuningManagerGarage::OnBtnLowRide(std::int32_t num) {
  ShowPart(num, [](TuningManagerCar& car, std::int32_t n) { car.SetLowRide(n, false); });
}

void TuningManagerGarage::OnBtnRims(std::int32_t num) {
  ShowPart(num, [](TuningManagerCar& car, std::int32_t n) {
    car.SetRimsBonus(kNoBonusPart, true);
    car.SetRims(n, true);
  });
}

void TuningManagerGarage::OnBtnRimsBonus(std::int32_t num) {
  ShowPart(num, [](TuningManagerCar& car, std::int32_t n) {
    car.SetRims(kBonusInstalledDigit, true);
    car.SetRimsBonus(n, true);
  });
}

// Digit 9 marks the regular slot as taken by a bonus part, and passing true is what lets it be
// recorded; the bonus variant itself follows in the second call.
void TuningManagerGarage::OnBtnSpoilerBonus(std::int32_t num) {
  ShowPart(num, [](TuningManagerCar& car, std::int32_t n) {
    car.SetSpoiler(kBonusInstalledDigit, true);
    car.SetSpoilerBonus(n, true);
  });
}

// The bonus flag decides how locked variants look: true hides their buttons, false puts a lock
// icon on them. Porog and Tinting have no buttons and give a null list, on which SelectCategory
// returns before changing anything.
TuningManagerGarage::CategoryButtons TuningManagerGarage::ButtonsOf(CarPartCategories cat) {
  switch (cat) {
    case CarPartCategories::BumperFront: return {&frontBumperButton, false};
    case CarPartCategories::BumperRear: return {&rearBumperButton, false};
    case CarPartCategories::Spoyler: return {&spoilerButton, false};
    case CarPartCategories::RearLights: return {&rearLightsButton, false};
    case CarPartCategories::HeadLights: return {&frontLightsButton, false};
    case CarPartCategories::LowRide: return {&lowRideButton, false};
    case CarPartCategories::Wheels: return {&rimsButton, false};
    case CarPartCategories::WheelsBonus: return {&rimsBonusButton, true};
    case CarPartCategories::SpoylerBonus: return {&spoilerBonusButton, true};
    case CarPartCategories::Porog:
    case CarPartCategories::Tinting: break;
  }
  return {nullptr, false};
}

void TuningManagerGarage::SelectCategory(CarPartCategories cat) {
  const CategoryButtons list = ButtonsOf(cat);
  if (!list.buttons) return;
  TuningManagerCar* car = Car();
  TuningManagerPrices* prices = Prices();
  // The category being left shows its installed state again, undoing a locked preview.
  if (car) car->RefreshParts(currentCategory);
  // The order matters: everything is hidden, then the car's variants are shown, then locks are
  // applied, since ShowLocks and Hide act on active buttons. Without a car the count is 0 and no
  // button is shown.
  HideButtonsAndLocks(*list.buttons);
  ShowButtons(*list.buttons, car ? car->VariantCount(cat) : 0);
  static const std::vector<std::int32_t> kNoFlags;
  const std::vector<std::int32_t>& flags = prices ? prices->UnlockedFlags(cat) : kNoFlags;
  if (list.bonus) Hide(*list.buttons, flags);
  else ShowLocks(*list.buttons, flags);
  // Set last, because RefreshParts above needs the category being left.
  currentCategory = cat;
}

// Icons are switched off separately from their buttons, because ShowLocks just turns them on: a
// lock from another car or from before a purchase would otherwise reappear with its button.
void TuningManagerGarage::HideButtonsAndLocks(const std::vector<GameObject*>& buttons) {
  for (GameObject* button : buttons) {
    SetShown(button, false);
    SetShown(LockIcon(button), false);
  }
}

void TuningManagerGarage::ShowButtons(const std::vector<GameObject*>& buttons, std::size_t parts) {
  const std::size_t n = std::min(buttons.size(), parts);
  for (std::size_t i = 0; i < n; ++i) SetShown(buttons[i], true);
}

void TuningManagerGarage::ShowLocks(const std::vector<GameObject*>& buttons, const std::vector<std::int32_t>& flags) {
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    if (!buttons[i] || !buttons[i]->activeSelf()) continue;
    if (FlagAt(flags, static_cast<std::int32_t>(i)) == kLocked) SetShown(LockIcon(buttons[i]), true);
  }
}

// Hiding a button does not renumber the others: with flag 1 locked, buttons 0 and 2 still stand
// for variants 0 and 2. The container is found through the first button, so an empty list or a
// null first entry skips the resize.
void TuningManagerGarage::Hide(const std::vector<GameObject*>& buttons, const std::vector<std::int32_t>& flags) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    if (buttons[i] && buttons[i]->activeSelf() && FlagAt(flags, static_cast<std::int32_t>(i)) == kLocked) {
      buttons[i]->SetActive(false);
    } else {
      ++count;
    }
  }
  if (!buttons.empty() && buttons.front() && buttons.front()->transform().parent()) {
    ResizeContainer(count, &buttons.front()->transform().parent()->gameObject());
  }
}

void TuningManagerGarage::ResizeContainer(std::size_t count, GameObject* parent) {
  if (auto* rect = parent ? parent->GetComponent<LayoutRect>() : nullptr) {
    // Changes the height alone: a count of 3 gives 3 * 71 = 213 units.
    rect->sizeDelta.y = static_cast<float>(count) * kBonusRowHeight;
  }
}

void TuningManagerGarage::ShowBuyPartDialog(std::int32_t price) {
  if (price <= 0) {
    offerOpen_ = false;
    SetShown(buyPartDialog, false);
    return;
  }
  SetShown(buyPartDialog, true);
  if (partPrice) partPrice->text = std::to_string(price);
  currentPrice = price;
}

// The price overload runs first because it may clear offerOpen_; the flag is then set from the
// same price, so an offer at 0 is stored but cannot be confirmed.
void TuningManagerGarage::ShowBuyPartDialog(const PartOffer& offer) {
  ShowBuyPartDialog(offer.price);
  offer_ = offer;
  offerOpen_ = offer.price > 0;
}

void TuningManagerGarage::CloseBuyPartDialogs() {
  offerOpen_ = false;
  SetShown(buyPartDialog, false);
  SetShown(confirmBuyPartDialog, false);
  SetShown(noMoneyDialog, false);
}

void TuningManagerGarage::OnBtnBuyPart() {
  // A balance equal to the price is enough: 500 coins against 500 opens the confirmation. Nothing
  // is charged at this step.
  if (Balance() < currentPrice) SetShown(noMoneyDialog, true);
  else SetShown(confirmBuyPartDialog, true);
}

void TuningManagerGarage::OnBtnConfirmBuyPart() {
  SetShown(confirmBuyPartDialog, false);
  TuningManagerCar* car = Car();
  TuningManagerPrices* prices = Prices();
  // Everything the offer rested on is checked again: the dialog may have stayed open while
  // the car, the flags or the balance changed.
  if (!offerOpen_ || !car || !prices || car->carIndex != offer_.carIndex) return;
  const CarPartCategories cat = offer_.category;
  const std::int32_t part = offer_.part;
  // A part unlocked in the meantime is not paid for twice.
  if (FlagAt(prices->UnlockedFlags(cat), part) != kLocked) return;
  // The charge comes from the current price list, not from the offer: offered at 300 but now
  // listed at 400, a balance of 350 buys nothing.
  const std::int32_t price = PriceAt(prices->PartPrices(cat), part);
  if (price <= 0 || !money || money->GetMoney() < price) return;
  {
    // The part unlocked and installed and the coins paid, or after a crash none of it.
    Preferences::Batch batch(runtime().prefs());
    // A refused unlock returns before the coins are touched.
    if (!prices->PlayerBuyPart(cat, part)) return;
    money->AddMoney(-price);
  }
  // Closing the offer makes another confirm tap return early, until a new offer is stored.
  offerOpen_ = false;
  runtime().analytics().Send("BuyPart_" + std::string(CarPartCategoryName(cat)) + "_" + std::to_string(part) +
                             "_ForCar_" + std::to_string(car->carIndex));
  // Redraws the category from the changed flags, so the bought variant loses its lock icon or, for
  // a bonus part, gains its button.
  SelectCategory(cat);
}

}  // namespace chicane
