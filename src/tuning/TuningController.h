#pragma once
// The component-based tuning of a car: one part selected per category by sending "OnBtnPart"
// to the parts, and the body repainted through the car's ColorSetting. In a race it sits on
// the car's child "TuningController" and applies what the car's owner sent; in the garage it
// is the tuning screen (category cells, part cells, colour buttons, price panel) working on
// the car the garage shows, which it follows frame by frame.
//
// The installed-parts string keeps one decimal digit per category. Indexes that arrive from
// buttons, other devices or a damaged store are checked before they touch it, so a digit
// never becomes two characters and no digit moves; a locked part that is only being tried is
// never stored, whichever way the garage is left. The string is the car's, shared with the
// car's other kind of tuning: a digit that this car's category cannot show (a bonus part, or
// a variant it lacks) shows the first part and is stored back as it was, until the player
// installs another part in that category.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/FieldSchema.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace chicane {

class CarPartCategory;
class ColorSetting;
class CommonPart;
class GarageController;
class GarageGUIController;

class TuningController : public Component {
 public:
  GameObject* categoriesPanel = nullptr;  // cell i: the category of value i
  GameObject* partsPanel = nullptr;       // cell i: part i of the shown category; first child its lock
  GameObject* colorPanel = nullptr;
  GameObject* partsPricePanel = nullptr;  // closed at wake and at each category change
  bool isGarage = false;
  std::vector<CarPartCategory*> usedCarPartCategories;

  static void Fields(auto& f) {
    f.Field("categoriesPanel", &TuningController::categoriesPanel);
    f.Field("partsPanel", &TuningController::partsPanel);
    f.Field("colorPanel", &TuningController::colorPanel);
    f.Field("partsPricePanel", &TuningController::partsPricePanel);
    f.Field("isGarage", &TuningController::isGarage);
  }

  static constexpr Color colorNormal{1, 1, 1, 1};
  static constexpr Color colorSelectedLocked{1, 0.5f, 0.25f, 1};
  static constexpr Color colorSelectedUnlocked{0.25f, 0.5f, 1, 1};

  TuningController();

  // The owner's installed-parts string; in a race the car then takes it.
  void InstalledPartsStr(std::string value);
  // The owner's body colour index, kept as it came until there is a palette to clamp it into.
  void CarColorInt(std::int32_t value);

  void SetCurrentCarGarage(GameObject* car);
  void OnBtnCategory(std::int32_t num);
  void OnBtnPart(std::int32_t num);
  void OnBtnColor(std::int32_t num);
  void LoadConfig();
  void SaveConfig();
  void SaveConfigByExit();
  [[nodiscard]] std::int32_t GetCurrentPartPrice() const { return currentPartPrice; }
  void PlayerBuyPart();

  // The installed-parts string as SaveConfig would store it now.
  [[nodiscard]] std::string InstalledParts() const;
  [[nodiscard]] std::int32_t CarColor() const { return carColorInt; }
  [[nodiscard]] std::int32_t CarIndex() const { return carIndex; }
  [[nodiscard]] std::int32_t CurrentCategory() const { return curCategoryIndex; }
  // The part shown in the current category; nullptr when there is none.
  [[nodiscard]] CommonPart* CurrentPart() const;
  [[nodiscard]] CarPartCategory* FindCategoryByIndex(std::int32_t index) const;
  [[nodiscard]] GameObject* CurrentCar() const { return currentCar; }

 protected:
  void Awake() override;
  // In the garage: takes the car the garage shows whenever it, or its lock, changes, and
  // stores the tuning when the back key leaves the garage.
  void Update() override;

 private:
  void SetCurrentCarGame();
  // The active categories and the paint of the car's child tagged "Tuning".
  void TakeTuning(GameObject& tuning);
  void ColorCell(const std::vector<GameObject*>& cells, std::int32_t i, Color c) const;
  void SetPanels(bool shown);
  // The digit of category `category` := part `part`, when both fit the string.
  void RecordDigit(std::int32_t category, std::int32_t part);

  ColorSetting* colorSetting = nullptr;
  std::vector<GameObject*> partsCell;
  std::vector<GameObject*> categoriesCell;
  std::int32_t prevCategoryIndex = -1;
  std::int32_t curCategoryIndex = -1;
  std::int32_t prevPartIndex = -1;
  std::int32_t curPartIndex = -1;
  GameObject* currentCar = nullptr;
  bool changedCategory = false;
  std::string installedPartsStr;
  std::vector<std::int32_t> installedPartsInt;
  std::int32_t carColorInt = 0;
  std::int32_t carIndex = 0;
  bool initComplete = false;
  std::map<std::int32_t, std::int32_t> keptDigits_;  // category → stored digit it cannot show
  std::int32_t currentPartPrice = 0;
  GarageGUIController* garageGuiCtrl = nullptr;
  GarageController* garage_ = nullptr;
  GameObject* followedCar_ = nullptr;  // the garage car last taken, and whether it was locked
  bool followedLocked_ = false;
};

}  // namespace chicane
