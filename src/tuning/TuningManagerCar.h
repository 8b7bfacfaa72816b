#pragma once
// The tuning of one car model: which variant of each category is installed, the body and rim
// paint, the shown parts, and the car's stored tuning. Garage mode (isGarage) shows every
// variant in place and loads on enable, saves on disable; race mode creates bonus parts from
// templates at mount points and stores nothing.
//
// Every part operation takes `myCar`: true when the values are this device's own stored
// state, false when they come from another player or a bot. It decides whether digit 9 is
// recorded and whether a regular spoiler or rims may show while a bonus one is installed.
//
// Switching between a regular and a bonus variant takes two calls, in this order:
// to regular spoiler n, SetSpoilerBonus(99, true) then SetSpoiler(n, true); to bonus
// spoiler n, SetSpoiler(9, true) then SetSpoilerBonus(n, true); rims likewise.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/FieldSchema.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Renderer.h"
#include "platform/Texture.h"
#include "platform/Transform.h"
#include "tuning/BonusPart.h"
#include "tuning/CarPartCategories.h"
#include "tuning/TuningStrings.h"

namespace chicane {

class TuningManagerPrices;

class TuningManagerCar : public Component {
 public:
  std::int32_t carIndex = 0;
  bool isGarage = false;
  std::vector<Color> colors;
  std::vector<Renderer*> colorParts;
  std::vector<Color> colorsRims;
  // Replaced by the disks of the copies when bonus rims are created in race mode; a slot
  // whose copy has no disk stays empty.
  std::vector<Renderer*> alloyRims;
  std::vector<GameObject*> frontBumper;
  std::vector<GameObject*> rearBumper;
  std::vector<GameObject*> spoiler;
  std::vector<Texture> rearLightsTex;
  std::vector<Texture> rearLightsIllumTex;  // may be shorter than rearLightsTex
  Renderer* rearLightsMesh = nullptr;
  std::vector<Texture> frontLightsTex;
  std::vector<Texture> frontLightsIllumTex;  // may be shorter than frontLightsTex
  Renderer* frontLightsMesh = nullptr;
  std::vector<float> deltaHeight;  // ride-height offset per LowRide variant, subtracted
  Transform* wheels = nullptr;       // a direct child of the car node
  Transform* wheelsBonus = nullptr;  // a direct child of the car node

 private:
  std::vector<Transform*> chassis;  // rebuilt at each garage ride-height change

 public:
  std::vector<GameObject*> rimsFL;  // its length bounds the regular rim index
  std::vector<GameObject*> rimsFR;
  std::vector<GameObject*> rimsRL;
  std::vector<GameObject*> rimsRR;
  // Race mode uses only the left templates; the right copies are the left ones turned.
  std::vector<BonusPart> rimsBonusFL;
  std::vector<BonusPart> rimsBonusFR;
  std::vector<BonusPart> rimsBonusRL;
  std::vector<BonusPart> rimsBonusRR;
  std::vector<BonusPart> spoilerBonus;
  std::string installedPartsStr;
  std::vector<std::int32_t> installedPartsInt;
  TuningBonusFields installedPartsInt2{kNoBonusPart, kNoBonusPart, kNoBonusPart, kNoBonusPart};
  std::int32_t carColorInt = 0;  // index into colors
  std::int32_t rimColorInt = 0;  // index into colorsRims
  Transform* spawnSpoiler = nullptr;
  Transform* spawnRimsFL = nullptr;
  Transform* spawnRimsFR = nullptr;
  Transform* spawnRimsRL = nullptr;
  Transform* spawnRimsRR = nullptr;

 private:
  float prevHeight = 0;  // offset applied by the last ride-height change

 public:
  static void Fields(auto& f) {
    f.Field("carIndex", &TuningManagerCar::carIndex);
    f.Field("isGarage", &TuningManagerCar::isGarage);
    f.Field("colors", &TuningManagerCar::colors);
    f.Field("colorParts", &TuningManagerCar::colorParts);
    f.Field("colorsRims", &TuningManagerCar::colorsRims);
    f.Field("alloyRims", &TuningManagerCar::alloyRims);
    f.Field("frontBumper", &TuningManagerCar::frontBumper);
    f.Field("rearBumper", &TuningManagerCar::rearBumper);
    f.Field("spoiler", &TuningManagerCar::spoiler);
    f.Field("rearLightsTex", &TuningManagerCar::rearLightsTex);
    f.Field("rearLightsIllumTex", &TuningManagerCar::rearLightsIllumTex);
    f.Field("rearLightsMesh", &TuningManagerCar::rearLightsMesh);
    f.Field("frontLightsTex", &TuningManagerCar::frontLightsTex);
    f.Field("frontLightsIllumTex", &TuningManagerCar::frontLightsIllumTex);
    f.Field("frontLightsMesh", &TuningManagerCar::frontLightsMesh);
    f.Field("deltaHeight", &TuningManagerCar::deltaHeight);
    f.Field("wheels", &TuningManagerCar::wheels);
    f.Field("wheelsBonus", &TuningManagerCar::wheelsBonus);
    f.Field("rimsFL", &TuningManagerCar::rimsFL);
    f.Field("rimsFR", &TuningManagerCar::rimsFR);
    f.Field("rimsRL", &TuningManagerCar::rimsRL);
    f.Field("rimsRR", &TuningManagerCar::rimsRR);
    f.Field("rimsBonusFL", &TuningManagerCar::rimsBonusFL);
    f.Field("rimsBonusFR", &TuningManagerCar::rimsBonusFR);
    f.Field("rimsBonusRL", &TuningManagerCar::rimsBonusRL);
    f.Field("rimsBonusRR", &TuningManagerCar::rimsBonusRR);
    f.Field("spoilerBonus", &TuningManagerCar::spoilerBonus);
    f.Field("installedPartsStr", &TuningManagerCar::installedPartsStr);
    f.Field("carColorInt", &TuningManagerCar::carColorInt);
    f.Field("rimColorInt", &TuningManagerCar::rimColorInt);
    f.Field("spawnSpoiler", &TuningManagerCar::spawnSpoiler);
    f.Field("spawnRimsFL", &TuningManagerCar::spawnRimsFL);
    f.Field("spawnRimsFR", &TuningManagerCar::spawnRimsFR);
    f.Field("spawnRimsRL", &TuningManagerCar::spawnRimsRL);
    f.Field("spawnRimsRR", &TuningManagerCar::spawnRimsRR);
  }

  // The car's stored tuning and colours, applied as its own (bonus parts first).
  void LoadConfig();
  void SaveConfig();

  // Fill installedPartsInt / installedPartsInt2; installedPartsStr is left as it is.
  void ParseInstalledPartsStr(std::string_view tuningStr);
  // False when the text is not a tuning-bonus string; the fields read before the fault stay.
  bool ParseInstalledPartsStr2(std::string_view tuningStr);

  // myCar false: apply `tuningStr`, another player's (it becomes installedPartsStr).
  // myCar true: re-apply the digits already loaded; `tuningStr` is not read.
  void SetInstalledPartsStr(std::string_view tuningStr, bool myCar);
  void SetInstalledPartsStr2(std::string_view tuningStr2, bool myCar);
  // Shows the installed state of one category again, after browsing it in the garage.
  void RefreshParts(CarPartCategories cat);

  // An index outside its palette is clamped into it and kept clamped; an empty palette
  // paints nothing.
  void SetColor(std::int32_t colorInt);
  void SetColor();
  void SetColorRims(std::int32_t colorInt);
  void SetColorRims();

  void SetFrontBumper(std::int32_t num, bool myCar);
  void SetRearBumper(std::int32_t num, bool myCar);
  void SetSpoiler(std::int32_t num, bool myCar);
  void SetSpoilerBonus(std::int32_t num, bool myCar);
  void SetRearLights(std::int32_t num, bool myCar);
  void SetFrontLights(std::int32_t num, bool myCar);
  void SetLowRide(std::int32_t num, bool myCar);
  void SetRims(std::int32_t num, bool myCar);
  void SetRimsBonus(std::int32_t num, bool myCar);

  // A random look for a bot: colour indexes stored (not painted), seven categories applied
  // as another player's; returns the installed-parts string of that look.
  std::string RandomTuning();

  // How many variants of `cat` this car offers: the length of the list that bounds its index.
  [[nodiscard]] std::size_t VariantCount(CarPartCategories cat) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetLights(CarPartCategories cat, std::int32_t num, const std::vector<Texture>& tex,
                 const std::vector<Texture>& illum, Renderer* mesh);
  // Garage mode: the price check of a variant just shown, on the prices beside this car.
  void PriceCheck(CarPartCategories cat, std::int32_t num);
  void PriceCheckBonus(CarPartCategories cat, std::int32_t num);
  [[nodiscard]] TuningManagerPrices* prices() const;
  void ShowRegularRims(std::int32_t num);
  void HideRegularRims();
  void HideBonusRims();
  GameObject* MakeBonusCopy(const BonusPart& part, Transform& mount, Quaternion rotation);
};

}  // namespace chicane
