/*
 * Shows and hides the garage screen's widgets on request and keeps no lock or selection state of
 * its own. The calls overlap on the same buttons, so the last one wins: CarSelected has to follow
 * CarLocked and DisabledAll. Money messages may flash in a colour through a routine that puts the
 * normal one back.
 */
#include "menus/GarageGUIController.h"

#include "platform/SetShown.h"

namespace chicane {
namespace {

void SetText(GameObject* object, const std::string& text) {
  if (auto* label = object ? object->GetComponent<TextLabel>() : nullptr) label->text = text;
}

}  // namespace

void GarageGUIController::SyncColorRims() {
  // Reads activeInHierarchy, which also depends on the parents, so it runs after the other panels
  // have been switched.
  SetShown(colorRimsGui, rimsBonusGui && rimsBonusGui->activeInHierarchy());
}

void GarageGUIController::CarLocked(bool locked) {
  SetShown(selectBtn, !locked);
  SetShown(selectLbl, false);
  SetShown(priceLbl, locked);
  SetShown(buyBtn, locked);
  SetShown(lockIcon, locked);
  SetShown(colorGui, !locked);
  SyncColorRims();
}

void GarageGUIController::SetPrice(std::int32_t price) { SetText(priceLbl, prefacePrice + std::to_string(price)); }

void GarageGUIController::CarSelected(bool selected) {
  SetShown(selectBtn, !selected);
  SetShown(selectLbl, selected);
}

void GarageGUIController::DisabledAll() {
  for (GameObject* o : {selectBtn, selectLbl, priceLbl, buyBtn, lockIcon}) SetShown(o, false);
}

void GarageGUIController::ShowTuningButtons(bool show) {
  SetShown(colorRimsGui, false);
  SetShown(tuningGui, show);
  SyncColorRims();
}

void GarageGUIController::ShowDialogNoVideo() { SetShown(dialogNoVideo, true); }

void GarageGUIController::ShowDialogFreeCoins() { SetShown(dialogFreeCoins, true); }

void GarageGUIController::ShowMoney(const std::string& message) {
  if (moneyTxt) moneyTxt->text = message;
}

void GarageGUIController::ShowMoney(const std::string& message, Color clr) {
  if (!moneyTxt) return;
  moneyTxt->text = message;
  StopAllRoutines();
  // Restored before ChangeColor reads the label's colour as the normal one: if a red flash
  // interrupts a green one on a white label, white is saved, not green.
  moneyTxt->color = tmpColor;
  StartRoutine(ChangeColor(clr));
}

Routine GarageGUIController::ChangeColor(Color clr) {
  tmpColor = moneyTxt->color;
  moneyTxt->color = clr;
  co_await WaitSeconds{1.0f};
  moneyTxt->color = tmpColor;
}

void GarageGUIController::ShowPartPrice(const std::string& price) {
  SetShown(partPriceLbl, true);
  SetText(partPriceLbl, prefacePrice + price);
  SetShown(partBuyBtn, true);
}

void GarageGUIController::ShowInstalled() {
  SetShown(partPriceLbl, false);
  SetShown(partBuyBtn, false);
}

}  // namespace chicane
