/*
 * Turns a string of digits and a colour index into selected parts and paint, and in the garage
 * turns button presses back into that string. LoadConfig is the centre: it replays the stored
 * digits through OnBtnCategory and OnBtnPart with initComplete false, so that loading does not
 * count as the player's choice. Later presses go through the same two methods, and
 * SaveConfigByExit settles the current category before the preferences are written. Outside the
 * garage the values come in through InstalledPartsStr and CarColorInt instead.
 */
#include "tuning/TuningController.h"

#include "menus/CarLocked.h"
#include "menus/GarageController.h"
#include "menus/GarageGUIController.h"
#include "platform/DeviceRandom.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/PreferenceKeys.h"
#include "platform/Runtime.h"
#include "platform/SetShown.h"
#include "tuning/CarPartCategory.h"
#include "tuning/ColorSetting.h"
#include "tuning/CommonPart.h"
#include "tuning/TuningStrings.h"

namespace chicane {
namespace {

constexpr std::string_view kTuningTag = "Tuning";
// A digit of the installed-parts string holds one part index.
constexpr std::int32_t kMostDigit = 9;

// Cell numbers are child positions in the panel, so reordering the panel's children changes which
// part or category a cell stands for. A null panel gives no cells.
std::vector<GameObject*> Children(GameObject* panel) {
  std::vector<GameObject*> cells;
  if (!panel) return cells;
  for (Transform* child : panel->transform().children()) cells.push_back(&child->gameObject());
  return cells;
}

void SendSelected(CommonPart& part, bool selected) { part.gameObject().SendMessage("OnBtnPart", {selected}); }

}  // namespace

TuningController::TuningController() {
  Handle("OnBtnCategory", &TuningController::OnBtnCategory);
  Handle("OnBtnPart", &TuningController::OnBtnPart);
  Handle("OnBtnColor", &TuningController::OnBtnColor);
  Handle("SaveConfigByExit", &TuningController::SaveConfigByExit);
  Handle("PlayerBuyPart", &TuningController::PlayerBuyPart);
}

void TuningController::Awake() {
  if (!isGarage) return;
  categoriesCell = Children(categoriesPanel);
  partsCell = Children(partsPanel);
  for (GameObject* cell : partsCell) cell->SetActive(false);
  SetShown(partsPricePanel, false);
  garageGuiCtrl = runtime().scene().FindObjectOfType<GarageGUIController>();
  const GameObject* main = runtime().scene().FindWithTag("MAIN");
  garage_ = main ? main->GetComponent<GarageController>() : nullptr;
}

void TuningController::Update() {
  if (!isGarage || !garage_) return;
  const std::int32_t shown = garage_->CurCarIndex();
  GameObject* car = shown >= 0 && static_cast<std::size_t>(shown) < garage_->cars.size() ? garage_->cars[shown] : nullptr;
  const CarLocked* lock = car ? car->GetComponent<CarLocked>() : nullptr;
  const bool locked = lock && lock->carLocked;
  // Comparing the lock as well as the car lets a car that is unlocked while on show load its
  // tuning on the next update, without being left and shown again.
  if (car && (car != followedCar_ || locked != followedLocked_)) {
    followedCar_ = car;
    followedLocked_ = locked;
    SetCurrentCarGarage(car);
  }
  if (runtime().input().GetButtonUp(kBackButton)) SaveConfigByExit();
}

void TuningController::InstalledPartsStr(std::string value) {
  installedPartsStr = std::move(value);
  if (!isGarage) SetCurrentCarGame();
}

// This and InstalledPartsStr may come in either order. A colour that comes first is held by
// OnBtnColor for want of a palette, and LoadConfig paints it later; one that comes second repaints
// the loaded car.
void TuningController::CarColorInt(std::int32_t value) {
  carColorInt = value;
  if (!isGarage) OnBtnColor(value);
}

void TuningController::TakeTuning(GameObject& tuning) {
  usedCarPartCategories = tuning.GetComponentsInChildren<CarPartCategory>();
  colorSetting = tuning.GetComponentInChildren<ColorSetting>();
}

void TuningController::SetCurrentCarGame() {
  const Transform* parent = transform().parent();
  currentCar = parent ? &parent->gameObject() : nullptr;
  if (!currentCar) return;
  for (Transform* child : currentCar->transform().children()) {
    if (!child->gameObject().CompareTag(kTuningTag)) continue;
    TakeTuning(child->gameObject());
    carIndex = runtime().prefs().GetInt(keys::SelectedCarIndex, 0);
    LoadConfig();
    return;
  }
}

void TuningController::SetPanels(bool shown) {
  SetShown(categoriesPanel, shown);
  SetShown(partsPanel, shown);
  SetShown(colorPanel, shown);
}

void TuningController::SetCurrentCarGarage(GameObject* car) {
  // The car shown before keeps what is installed: a locked part it was trying is let go,
  // and so is the offer to buy it.
  if (initComplete) SaveConfigByExit();
  SetShown(partsPricePanel, false);
  if (garageGuiCtrl) garageGuiCtrl->ShowInstalled();
  // Emptied before the lock is looked at, so on a locked car part and category presses find
  // nothing to change.
  usedCarPartCategories.clear();
  colorSetting = nullptr;
  currentCar = car;
  initComplete = false;
  if (!car) return;
  const CarLocked* lock = car->GetComponent<CarLocked>();
  for (Transform* child : car->transform().children()) {
    if (child->gameObject().CompareTag(kTuningTag) && !(lock && lock->carLocked)) {
      SetPanels(true);
      TakeTuning(child->gameObject());
      // The colour buttons show this car's palette, which may be longer or shorter.
      if (colorSetting) colorSetting->SetColorButtons();
      carIndex = garage_ ? garage_->CurCarIndex() : 0;
      LoadConfig();
      return;
    }
    SetPanels(false);
  }
}

void TuningController::LoadConfig() {
  runtime().log().Write("s");
  if (isGarage) installedPartsStr = runtime().prefs().GetString(keys::InstalledParts(carIndex), kDefaultInstalledParts);
  // Every category is applied afresh, even where the car shown before stood on the same one.
  prevCategoryIndex = curCategoryIndex = -1;
  prevPartIndex = curPartIndex = -1;
  installedPartsInt = ParseInstalledParts(installedPartsStr);
  // The loop reads the digits as stored, whatever OnBtnCategory records in installedPartsInt
  // meanwhile.
  const std::vector<std::int32_t> digits = installedPartsInt;
  keptDigits_.clear();
  for (std::size_t i = 0; i < digits.size() && i < usedCarPartCategories.size(); ++i) {
    const auto category = static_cast<std::int32_t>(i);
    OnBtnCategory(category);
    OnBtnPart(digits[i]);
    const CarPartCategory* shown = FindCategoryByIndex(category);
    // Example: a stored 7 in a category with 3 parts shows part 0, and the 7 goes into keptDigits_
    // so that InstalledParts can write it back.
    if (isGarage && shown && digits[i] >= 0 && static_cast<std::size_t>(digits[i]) >= shown->parts.size()) {
      keptDigits_[category] = digits[i];
    }
  }
  const std::size_t palette = colorSetting ? colorSetting->carColors.size() : 0;
  if (isGarage) {
    const std::int32_t fallback = palette > 0 ? DeviceRandom::Of(runtime()).Range(0, static_cast<std::int32_t>(palette)) : 0;
    carColorInt = runtime().prefs().GetInt(keys::CarColor(carIndex), fallback);
  }
  if (palette > 0) OnBtnColor(carColorInt);
  // Set before the final OnBtnCategory, which highlights a category cell only when loading is
  // complete. From here on OnBtnPart also records digits.
  initComplete = true;
  OnBtnCategory(0);
}

void TuningController::ColorCell(const std::vector<GameObject*>& cells, std::int32_t i, Color c) const {
  if (i < 0 || static_cast<std::size_t>(i) >= cells.size()) return;
  if (Image* image = cells[static_cast<std::size_t>(i)]->GetComponent<Image>()) image->color = c;
}

// Leaves one category and shows another. In the garage the parts of the category being left are
// set back to the installed one, which takes a locked part on trial off the car and out of its
// digit; then the cells are refilled and the new category's installed part is selected. Pressing
// the current category again changes no part.
void TuningController::OnBtnCategory(std::int32_t num) {
  CarPartCategory* shown = FindCategoryByIndex(num);
  // A category this car does not have changes nothing.
  if (!shown) return;
  prevCategoryIndex = curCategoryIndex;
  curCategoryIndex = num;
  if (num == prevCategoryIndex) return;
  if (isGarage) {
    for (GameObject* cell : partsCell) cell->SetActive(false);
    SetShown(partsPricePanel, false);
    if (CarPartCategory* left = FindCategoryByIndex(prevCategoryIndex)) {
      for (CommonPart* part : left->parts) {
        const bool installed = part->carPartIndex == left->installedPartIndex;
        SendSelected(*part, installed);
        if (installed) RecordDigit(prevCategoryIndex, part->carPartIndex);
      }
    }
    for (std::size_t i = 0; i < shown->parts.size() && i < partsCell.size(); ++i) {
      const CommonPart& part = *shown->parts[i];
      GameObject& cell = *partsCell[i];
      cell.SetActive(true);
      if (Image* icon = cell.GetComponent<Image>()) {
        icon->sprite = part.carPartIcon;
        icon->color = part.unlocked && part.selected ? colorSelectedUnlocked : colorNormal;
      }
      if (Transform* lock = cell.transform().GetChild(0)) {
        if (Image* image = lock->gameObject().GetComponent<Image>()) image->SetEnabled(!part.unlocked);
      }
    }
    OnBtnPart(shown->installedPartIndex);
    for (CarPartCategory* category : usedCarPartCategories) {
      ColorCell(categoriesCell, static_cast<std::int32_t>(category->carPartCategoryName), colorNormal);
    }
    if (initComplete) ColorCell(categoriesCell, num, colorSelectedUnlocked);
  }
  // Part indexes repeat between categories: part 2 here is not part 2 there. The flag lets the
  // next OnBtnPart run even when its index equals the last one.
  changedCategory = true;
}

// Keeps the string at one character per category: part 10 is refused, as is a category past the
// end, and the old digit stays.
void TuningController::RecordDigit(std::int32_t category, std::int32_t part) {
  if (category < 0 || static_cast<std::size_t>(category) >= installedPartsInt.size()) return;
  if (part < 0 || part > kMostDigit) return;
  installedPartsInt[static_cast<std::size_t>(category)] = part;
}

// Selects part num in the current category by telling each part whether it is the chosen one. In
// the garage an unlocked part becomes the installed one; a locked one is shown with its price and
// leaves installedPartIndex alone, which is how the trial can be undone.
void TuningController::OnBtnPart(std::int32_t num) {
  CarPartCategory* category = FindCategoryByIndex(curCategoryIndex);
  if (!category) return;
  // An index outside the category shows its first part, and that is what is recorded.
  const auto count = static_cast<std::int32_t>(category->parts.size());
  if (num < 0 || num >= count) num = 0;
  prevPartIndex = curPartIndex;
  curPartIndex = num;
  if (num == prevPartIndex && !changedCategory) return;
  // This takes a locked part's digit too; leaving the category or SaveConfigByExit puts the
  // installed part's digit back.
  if (initComplete) RecordDigit(curCategoryIndex, num);
  for (std::size_t i = 0; i < category->parts.size(); ++i) {
    CommonPart& part = *category->parts[i];
    const auto cell = static_cast<std::int32_t>(i);
    if (part.carPartIndex != curPartIndex) {
      SendSelected(part, false);
      if (isGarage) ColorCell(partsCell, cell, colorNormal);
      continue;
    }
    SendSelected(part, true);
    if (!isGarage) continue;
    if (part.unlocked) {
      if (garageGuiCtrl) garageGuiCtrl->ShowInstalled();
      // Has to compare before installedPartIndex changes. With a 7 kept and part 0 shown, pressing
      // part 0 keeps the 7, while pressing an unlocked part 2 forgets it.
      if (initComplete && category->installedPartIndex != num) keptDigits_.erase(curCategoryIndex);
      category->installedPartIndex = num;
      ColorCell(partsCell, cell, colorSelectedUnlocked);
    } else {
      currentPartPrice = part.price;
      if (garageGuiCtrl) garageGuiCtrl->ShowPartPrice(std::to_string(part.price));
      ColorCell(partsCell, cell, colorSelectedLocked);
    }
  }
  changedCategory = false;
}

void TuningController::OnBtnColor(std::int32_t num) {
  if (!colorSetting || colorSetting->carColors.empty()) {
    carColorInt = num;
    return;
  }
  carColorInt = ClampIndex(num, colorSetting->carColors.size());
  colorSetting->SetColor(carColorInt);
  // The parts get the message after SetColor, so that they paint with the new colour.
  for (CarPartCategory* category : usedCarPartCategories) {
    for (CommonPart* part : category->parts) part->gameObject().SendMessage("PaintPart");
  }
}

// Kept digits are laid over the shown ones: digits 2, 0, 1 with a 7 kept for category 1 give 2, 7,
// 1. The index is in range because LoadConfig keeps only categories below the digit count and
// clears the map when it parses a new string.
std::string TuningController::InstalledParts() const {
  std::vector<std::int32_t> digits = installedPartsInt;
  for (const auto& [category, digit] : keptDigits_) digits[static_cast<std::size_t>(category)] = digit;
  return FormatInstalledParts(digits, digits.size());
}

void TuningController::SaveConfig() {
  installedPartsStr = InstalledParts();
  runtime().prefs().SetString(keys::InstalledParts(carIndex), installedPartsStr);
  runtime().prefs().SetInt(keys::CarColor(carIndex), carColorInt);
}

// In the garage OnBtnCategory settles the category it leaves, so a trial digit can only stand in
// the current one, and settling that one is enough before saving.
void TuningController::SaveConfigByExit() {
  if (CarPartCategory* category = FindCategoryByIndex(curCategoryIndex)) {
    for (const CommonPart* part : category->parts) {
      if (part->carPartIndex == category->installedPartIndex) RecordDigit(curCategoryIndex, part->carPartIndex);
    }
  }
  SaveConfig();
}

// Acts on the part on show in the current category. The kept digit is dropped, or InstalledParts
// would write it over the purchase.
void TuningController::PlayerBuyPart() {
  CarPartCategory* category = FindCategoryByIndex(curCategoryIndex);
  if (!category) return;
  category->UnlockedPart(curPartIndex);
  keptDigits_.erase(curCategoryIndex);
  for (std::size_t i = 0; i < category->parts.size(); ++i) {
    CommonPart& part = *category->parts[i];
    if (part.carPartIndex != curPartIndex) continue;
    part.unlocked = true;
    const auto cell = static_cast<std::size_t>(curPartIndex);
    if (cell < partsCell.size()) {
      if (Transform* lock = partsCell[cell]->transform().GetChild(0)) {
        if (Image* image = lock->gameObject().GetComponent<Image>()) image->SetEnabled(false);
      }
    }
    ColorCell(partsCell, curPartIndex, colorSelectedUnlocked);
  }
  if (garageGuiCtrl) garageGuiCtrl->ShowInstalled();
}

CommonPart* TuningController::CurrentPart() const {
  const CarPartCategory* category = FindCategoryByIndex(curCategoryIndex);
  if (!category) return nullptr;
  for (CommonPart* part : category->parts) {
    if (part->carPartIndex == curPartIndex) return part;
  }
  return nullptr;
}

CarPartCategory* TuningController::FindCategoryByIndex(std::int32_t index) const {
  for (CarPartCategory* category : usedCarPartCategories) {
    if (static_cast<std::int32_t>(category->carPartCategoryName) == index) return category;
  }
  return nullptr;
}

}  // namespace chicane
