/*
 * Decides what happens when a tuning variant is shown on the car, and records purchases. A Set
 * method hands its category's flags and prices to SetPart or SetPartBonus, which write an unlocked
 * variant into the installed state of the neighbouring TuningManagerCar and leave the dialog to
 * NeedToUnlock. Regular flags are loaded from the preferences by SetUnlockedPartsStr, and until a
 * list has entries its checks do nothing. Bonus flags are computed from the day counter at first
 * use. PlayerBuyPart updates flags, car and preferences in one go.
 */
#include "tuning/TuningManagerPrices.h"

#include "platform/PreferenceKeys.h"
#include "platform/Runtime.h"
#include "progress/SecureValues.h"
#include "tuning/TuningManagerCar.h"
#include "tuning/TuningManagerGarage.h"
#include "tuning/TuningStrings.h"
#include "tuning/UnlockFlags.h"

namespace chicane {
namespace {

// The range test comes first, so a list too short to hold the position gives false instead of a
// read past its end.
[[nodiscard]] bool HasDigit(const std::vector<std::int32_t>& digits, std::size_t position, std::int32_t value) {
  return position < digits.size() && digits[position] == value;
}

// UnlockedFlags and PartPrices return references, so their empty result has to outlive the call; a
// local vector would leave the caller with a dangling reference.
const std::vector<std::int32_t> kNone;

}  // namespace

TuningManagerPrices::TuningManagerPrices() {
  // The strings are the names a control is bound by, so changing one breaks the bindings that use
  // it even though the code still compiles.
  Handle("SetFrontBumper", &TuningManagerPrices::SetFrontBumper);
  Handle("SetRearBumper", &TuningManagerPrices::SetRearBumper);
  Handle("SetSpoiler", &TuningManagerPrices::SetSpoiler);
  Handle("SetRearLights", &TuningManagerPrices::SetRearLights);
  Handle("SetFrontLights", &TuningManagerPrices::SetFrontLights);
  Handle("SetLowRide", &TuningManagerPrices::SetLowRide);
  Handle("SetRims", &TuningManagerPrices::SetRims);
  Handle("SetRimsBonus", &TuningManagerPrices::SetRimsBonus);
  Handle("SetSpoilerBonus", &TuningManagerPrices::SetSpoilerBonus);
}

// The category enters the key as its enum number, so renumbering CarPartCategories would separate
// stored flags from their parts.
std::string TuningManagerPrices::LockedPartsKey(std::int32_t carIndex, CarPartCategories cat) {
  return keys::LockedParts(carIndex, static_cast<std::int32_t>(cat));
}

void TuningManagerPrices::Awake() { BuildBonusLists(); }

// The car's own tuning is applied as soon as the car is enabled, which may come before this
// component wakes: the bonus flags are built at the first look, whichever comes first.
void TuningManagerPrices::BuildBonusLists() {
  // The day is read once per component. If the counter advances later, these lists stay as they
  // are until a new component builds its own.
  if (bonusListsBuilt_) return;
  bonusListsBuilt_ = true;
  const std::int32_t day = SecureValues::Of(runtime()).GetCurDay();
  // On day 3 the flags of variants 0, 1 and 2 are unlocked and the other 19 spoilers stay locked.
  unlockedSpoilerBonusInt = BonusUnlockFlags(day, kBonusSpoilerFlags);
  unlockedRimsBonusInt = BonusUnlockFlags(day, kBonusRimFlags);
}

TuningManagerCar* TuningManagerPrices::car() const { return GetComponent<TuningManagerCar>(); }

// Returns a pointer to the member itself, so PlayerBuyPart and SetUnlockedPartsStr change the
// component's own list through it. Null means the category has no flags.
std::vector<std::int32_t>* TuningManagerPrices::Flags(CarPartCategories cat) {
  switch (cat) {
    case CarPartCategories::BumperFront: return &unlockedFrontBumperInt;
    case CarPartCategories::BumperRear: return &unlockedRearBumperInt;
    case CarPartCategories::Spoyler: return &unlockedSpoilerInt;
    case CarPartCategories::RearLights: return &unlockedRearLightsInt;
    case CarPartCategories::HeadLights: return &unlockedFrontLightsInt;
    case CarPartCategories::LowRide: return &unlockedLowRideInt;
    case CarPartCategories::Wheels: return &unlockedRimsInt;
    // Built before the list is handed out, because a caller that comes ahead of Awake would
    // otherwise get an empty list.
    case CarPartCategories::WheelsBonus: BuildBonusLists(); return &unlockedRimsBonusInt;
    case CarPartCategories::SpoylerBonus: BuildBonusLists(); return &unlockedSpoilerBonusInt;
    case CarPartCategories::Porog:
    case CarPartCategories::Tinting: return nullptr;
  }
  return nullptr;
}

std::vector<std::int32_t>* TuningManagerPrices::Prices(CarPartCategories cat) {
  switch (cat) {
    case CarPartCategories::BumperFront: return &frontBumperPrices;
    case CarPartCategories::BumperRear: return &rearBumperPrices;
    case CarPartCategories::Spoyler: return &spoilerPrices;
    case CarPartCategories::RearLights: return &rearLightsPrices;
    case CarPartCategories::HeadLights: return &frontLightsPrices;
    case CarPartCategories::LowRide: return &lowRidePrices;
    case CarPartCategories::Wheels: return &rimsPrices;
    case CarPartCategories::WheelsBonus: return &rimsBonusPrices;
    case CarPartCategories::SpoylerBonus: return &spoilerBonusPrices;
    case CarPartCategories::Porog:
    case CarPartCategories::Tinting: return nullptr;
  }
  return nullptr;
}

const std::vector<std::int32_t>& TuningManagerPrices::UnlockedFlags(CarPartCategories cat) {
  const std::vector<std::int32_t>* flags = Flags(cat);
  return flags ? *flags : kNone;
}

const std::vector<std::int32_t>& TuningManagerPrices::PartPrices(CarPartCategories cat) {
  const std::vector<std::int32_t>* prices = Prices(cat);
  return prices ? *prices : kNone;
}

// Price 0 is the signal to close the dialog. A price of 500 for variant 2 on car 4 offers
// PartOffer{4, cat, 2, 500}. Without a tuning screen in the scene nothing happens.
void TuningManagerPrices::NeedToUnlock(std::int32_t price, CarPartCategories cat, std::int32_t num) {
  auto* screen = runtime().scene().FindObjectOfType<TuningManagerGarage>();
  if (!screen) return;
  const TuningManagerCar* c = car();
  // An offer has to name the car it is for, so with no car component the dialog closes whatever
  // the price.
  if (price <= 0 || !c) screen->ShowBuyPartDialog(0);
  else screen->ShowBuyPartDialog(PartOffer{c->carIndex, cat, num, price});
}

void TuningManagerPrices::SetPart(CarPartCategories cat, std::int32_t num,
                                  const std::vector<std::int32_t>& unlockedPartInt,
                                  const std::vector<std::int32_t>& partPrices) {
  // FlagAt reports every variant of an empty list as locked, so without this return a category
  // whose flags are not loaded would be offered for sale.
  if (unlockedPartInt.empty()) return;
  const std::int32_t flag = FlagAt(unlockedPartInt, num);
  TuningManagerCar* c = car();
  if (flag == kLocked) {
    // PriceAt gives 0 for a variant without a price, which closes the dialog instead of offering
    // the part for nothing.
    NeedToUnlock(PriceAt(partPrices, num), cat, num);
    // Showing a regular spoiler or rims first took the bonus one off; a preview must not
    // change what is installed, so an installed bonus part goes back on. An installed
    // regular part is still recorded as it was.
    if (!c) return;
    // Digit 9 marks bonus rims as installed. If bonus rims 5 were confirmed and locked regular
    // rims 2 are now previewed, the bonus field goes back to 5 and the digit stays 9.
    if (cat == CarPartCategories::Wheels && HasDigit(c->installedPartsInt, kWheelsDigit, kBonusInstalledDigit)) {
      c->installedPartsInt2[kRimsBonusField] = prevWheelsBonus;
    }
    if (cat == CarPartCategories::Spoyler && HasDigit(c->installedPartsInt, kSpoilerDigit, kBonusInstalledDigit)) {
      c->installedPartsInt2[kSpoilerBonusField] = prevSpoilerBonus;
    }
    return;
  }
  // A flag such as 2 is neither locked nor unlocked: the installed state and the dialog both stay
  // as they were.
  if (flag != kUnlocked) return;
  const auto position = static_cast<std::size_t>(cat);
  // The enum value doubles as the index into the installed digits. For rims or a spoiler this also
  // overwrites a 9, so the bonus part no longer counts as installed.
  if (c && position < c->installedPartsInt.size()) c->installedPartsInt[position] = num;
  // Closes a dialog that may still offer a locked variant shown before this one.
  NeedToUnlock(0, cat, num);
}

void TuningManagerPrices::SetPartBonus(CarPartCategories cat, std::int32_t num,
                                       const std::vector<std::int32_t>& unlockedPartInt,
                                       const std::vector<std::int32_t>& /*partPrices*/) {
  if (unlockedPartInt.empty()) return;
  const std::int32_t flag = FlagAt(unlockedPartInt, num);
  if (flag == kLocked) {
    // Price 0 closes the dialog, as a bonus variant opens by day and cannot be bought.
    NeedToUnlock(0, cat, num);
    return;
  }
  if (flag != kUnlocked) return;
  if (TuningManagerCar* c = car()) {
    if (cat == CarPartCategories::WheelsBonus) {
      // The car's field and the remembered value are written together, since SetPart later
      // restores the field from the remembered one.
      c->installedPartsInt2[kRimsBonusField] = num;
      prevWheelsBonus = num;
    } else if (cat == CarPartCategories::SpoylerBonus) {
      c->installedPartsInt2[kSpoilerBonusField] = num;
      prevSpoilerBonus = num;
    }
  }
  NeedToUnlock(0, cat, num);
}

// The regular entry points pass their member lists directly, without loading them.
void TuningManagerPrices::SetFrontBumper(std::int32_t num) {
  SetPart(CarPartCategories::BumperFront, num, unlockedFrontBumperInt, frontBumperPrices);
}
void TuningManagerPrices::SetRearBumper(std::int32_t num) {
  SetPart(CarPartCategories::BumperRear, num, unlockedRearBumperInt, rearBumperPrices);
}
void TuningManagerPrices::SetSpoiler(std::int32_t num) {
  SetPart(CarPartCategories::Spoyler, num, unlockedSpoilerInt, spoilerPrices);
}
void TuningManagerPrices::SetRearLights(std::int32_t num) {
  SetPart(CarPartCategories::RearLights, num, unlockedRearLightsInt, rearLightsPrices);
}
void TuningManagerPrices::SetFrontLights(std::int32_t num) {
  SetPart(CarPartCategories::HeadLights, num, unlockedFrontLightsInt, frontLightsPrices);
}
void TuningManagerPrices::SetLowRide(std::int32_t num) {
  SetPart(CarPartCategories::LowRide, num, unlockedLowRideInt, lowRidePrices);
}
void TuningManagerPrices::SetRims(std::int32_t num) {
  SetPart(CarPartCategories::Wheels, num, unlockedRimsInt, rimsPrices);
}
// The flags go through UnlockedFlags, which builds them if needed; the bare member could still be
// empty, and SetPartBonus ignores an empty list.
void TuningManagerPrices::SetRimsBonus(std::int32_t num) {
  SetPartBonus(CarPartCategories::WheelsBonus, num, UnlockedFlags(CarPartCategories::WheelsBonus), rimsBonusPrices);
}
void TuningManagerPrices::SetSpoilerBonus(std::int32_t num) {
  SetPartBonus(CarPartCategories::SpoylerBonus, num, UnlockedFlags(CarPartCategories::SpoylerBonus),
               spoilerBonusPrices);
}

// A category never stored for this car reads as the default text, with variant 0 unlocked and the
// other eight locked.
std::vector<std::int32_t> TuningManagerPrices::LoadUnlockedParts(CarPartCategories cat) {
  const TuningManagerCar* c = car();
  const std::int32_t carIndex = c ? c->carIndex : 0;
  return ParseUnlockFlags(runtime().prefs().GetString(LockedPartsKey(carIndex, cat), kDefaultUnlockFlags));
}

void TuningManagerPrices::SaveConfigUnlocked(const std::vector<std::int32_t>& array, CarPartCategories cat) {
  const TuningManagerCar* c = car();
  // Falls back to car 0 just as LoadUnlockedParts does, so both use the same key.
  runtime().prefs().SetString(LockedPartsKey(c ? c->carIndex : 0, cat), FormatUnlockFlags(array));
}

void TuningManagerPrices::SetUnlockedPartsStr() {
  // The result of Flags is dereferenced directly, so kPricedParts may hold only categories that
  // have a flag list.
  for (CarPartCategories cat : kPricedParts) *Flags(cat) = LoadUnlockedParts(cat);
}

// Neither price nor balance is looked at and no coins are taken, so the caller has to settle the
// payment. Every refusal comes before the first change.
bool TuningManagerPrices::PlayerBuyPart(CarPartCategories cat, std::int32_t num) {
  TuningManagerCar* c = car();
  std::vector<std::int32_t>* flags = Flags(cat);
  // Bonus categories do have a flag list, so the null test alone would let them through.
  const bool regular = cat != CarPartCategories::WheelsBonus && cat != CarPartCategories::SpoylerBonus;
  if (!c || !flags || !regular) return false;
  // The limit is the car's variant count and not the flag list's size, because the stored flags
  // may be fewer.
  if (num < 0 || static_cast<std::size_t>(num) >= c->VariantCount(cat)) return false;

  const auto position = static_cast<std::size_t>(cat);
  if (position < c->installedPartsInt.size()) c->installedPartsInt[position] = num;
  // A stored flag text may be shorter than the car's variants: it grows with locked flags.
  if (static_cast<std::size_t>(num) >= flags->size()) flags->resize(static_cast<std::size_t>(num) + 1, kLocked);
  (*flags)[static_cast<std::size_t>(num)] = kUnlocked;
  // With nine flags and num 11 the list now has twelve: 9 and 10 locked, 11 unlocked. The flag is
  // set before the car shows the variant, so a price check made from here on finds it unlocked.
  switch (cat) {
    case CarPartCategories::BumperFront: c->SetFrontBumper(num, false); break;
    case CarPartCategories::BumperRear: c->SetRearBumper(num, false); break;
    case CarPartCategories::Spoyler:
      c->SetSpoiler(num, true);
      // A regular spoiler replaces a bonus one, so the bonus field is emptied with 99; the rims
      // below follow the same rule.
      c->SetSpoilerBonus(kNoBonusPart, true);
      break;
    case CarPartCategories::RearLights: c->SetRearLights(num, false); break;
    case CarPartCategories::HeadLights: c->SetFrontLights(num, false); break;
    case CarPartCategories::LowRide: c->SetLowRide(num, false); break;
    case CarPartCategories::Wheels:
      c->SetRims(num, true);
      c->SetRimsBonus(kNoBonusPart, true);
      break;
    default: break;
  }
  SaveConfigUnlocked(*flags, cat);
  return true;
}

}  // namespace chicane
