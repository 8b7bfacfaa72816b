#pragma once
// The coin price of every variant of every priced category of one garage car, and which
// variants the player has unlocked on it. Each variant the garage shows passes the price
// check here: an unlocked one becomes the installed one, a locked one is offered in the buy
// dialog of the tuning screen. Regular variants are bought; bonus variants unlock one per
// day of the daily-gift counter and are never sold.
//
// Sits beside the car's TuningManagerCar (garage mode), whose installed state it records.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/FieldSchema.h"
#include "tuning/CarPartCategories.h"

namespace chicane {

class TuningManagerCar;

class TuningManagerPrices : public Component {
 public:
  std::vector<std::int32_t> frontBumperPrices;
  std::vector<std::int32_t> unlockedFrontBumperInt;
  std::vector<std::int32_t> rearBumperPrices;
  std::vector<std::int32_t> unlockedRearBumperInt;
  std::vector<std::int32_t> spoilerPrices;
  std::vector<std::int32_t> unlockedSpoilerInt;
  std::vector<std::int32_t> rearLightsPrices;
  std::vector<std::int32_t> unlockedRearLightsInt;
  std::vector<std::int32_t> frontLightsPrices;
  std::vector<std::int32_t> unlockedFrontLightsInt;
  std::vector<std::int32_t> lowRidePrices;
  std::vector<std::int32_t> unlockedLowRideInt;
  std::vector<std::int32_t> rimsPrices;
  std::vector<std::int32_t> unlockedRimsInt;
  std::vector<std::int32_t> rimsBonusPrices;
  std::vector<std::int32_t> unlockedRimsBonusInt;
  std::vector<std::int32_t> spoilerBonusPrices;
  std::vector<std::int32_t> unlockedSpoilerBonusInt;

  TuningManagerPrices();

  static void Fields(auto& f) {
    f.Field("frontBumperPrices", &TuningManagerPrices::frontBumperPrices);
    f.Field("unlockedFrontBumperInt", &TuningManagerPrices::unlockedFrontBumperInt);
    f.Field("rearBumperPrices", &TuningManagerPrices::rearBumperPrices);
    f.Field("unlockedRearBumperInt", &TuningManagerPrices::unlockedRearBumperInt);
    f.Field("spoilerPrices", &TuningManagerPrices::spoilerPrices);
    f.Field("unlockedSpoilerInt", &TuningManagerPrices::unlockedSpoilerInt);
    f.Field("rearLightsPrices", &TuningManagerPrices::rearLightsPrices);
    f.Field("unlockedRearLightsInt", &TuningManagerPrices::unlockedRearLightsInt);
    f.Field("frontLightsPrices", &TuningManagerPrices::frontLightsPrices);
    f.Field("unlockedFrontLightsInt", &TuningManagerPrices::unlockedFrontLightsInt);
    f.Field("lowRidePrices", &TuningManagerPrices::lowRidePrices);
    f.Field("unlockedLowRideInt", &TuningManagerPrices::unlockedLowRideInt);
    f.Field("rimsPrices", &TuningManagerPrices::rimsPrices);
    f.Field("unlockedRimsInt", &TuningManagerPrices::unlockedRimsInt);
    f.Field("rimsBonusPrices", &TuningManagerPrices::rimsBonusPrices);
    f.Field("unlockedRimsBonusInt", &TuningManagerPrices::unlockedRimsBonusInt);
    f.Field("spoilerBonusPrices", &TuningManagerPrices::spoilerBonusPrices);
    f.Field("unlockedSpoilerBonusInt", &TuningManagerPrices::unlockedSpoilerBonusInt);
  }

  // The price check of regular variant `num`, just shown on the car: unlocked, it becomes
  // the installed one and the buy dialog closes; locked, the buy dialog offers it (or closes
  // when it is not for sale) and the car keeps what the player installed.
  void SetPart(CarPartCategories cat, std::int32_t num, const std::vector<std::int32_t>& unlockedPartInt,
               const std::vector<std::int32_t>& partPrices);
  // The same for a bonus variant: unlocked, it is recorded in the car's tuning-bonus fields;
  // locked, the buy dialog closes, since bonus variants are not sold.
  void SetPartBonus(CarPartCategories cat, std::int32_t num, const std::vector<std::int32_t>& unlockedPartInt,
                    const std::vector<std::int32_t>& partPrices);

  // Entry points that a control may be bound to: the price check of one category.
  void SetFrontBumper(std::int32_t num);
  void SetRearBumper(std::int32_t num);
  void SetSpoiler(std::int32_t num);
  void SetRearLights(std::int32_t num);
  void SetFrontLights(std::int32_t num);
  void SetLowRide(std::int32_t num);
  void SetRims(std::int32_t num);
  void SetRimsBonus(std::int32_t num);
  void SetSpoilerBonus(std::int32_t num);

  // Reloads the flags of the seven regular categories from the preferences.
  void SetUnlockedPartsStr();
  // After a confirmed purchase: unlocks variant `num` of regular category `cat`, installs and
  // shows it, stores the flags. False, changing nothing, for a bonus or unpriced category or
  // a variant that the car does not have.
  bool PlayerBuyPart(CarPartCategories cat, std::int32_t num);

  // The flags and prices of a category; empty for the categories without prices. The bonus
  // flags are derived from the day counter on first use.
  [[nodiscard]] const std::vector<std::int32_t>& UnlockedFlags(CarPartCategories cat);
  [[nodiscard]] const std::vector<std::int32_t>& PartPrices(CarPartCategories cat);

  [[nodiscard]] static std::string LockedPartsKey(std::int32_t carIndex, CarPartCategories cat);

 protected:
  void Awake() override;

 private:
  [[nodiscard]] std::vector<std::int32_t>* Flags(CarPartCategories cat);
  [[nodiscard]] std::vector<std::int32_t>* Prices(CarPartCategories cat);
  [[nodiscard]] TuningManagerCar* car() const;
  void BuildBonusLists();
  [[nodiscard]] std::vector<std::int32_t> LoadUnlockedParts(CarPartCategories cat);
  void SaveConfigUnlocked(const std::vector<std::int32_t>& array, CarPartCategories cat);
  // The buy dialog of the first tuning screen in the scene: closed for a price of 0,
  // otherwise offering variant `num` of `cat` at that price.
  void NeedToUnlock(std::int32_t price, CarPartCategories cat, std::int32_t num);

  std::int32_t prevSpoilerBonus = 0;  // last bonus spoiler confirmed as unlocked here
  std::int32_t prevWheelsBonus = 0;   // last bonus rims confirmed as unlocked here
  bool bonusListsBuilt_ = false;
};

}  // namespace chicane
