#pragma once
// The garage screen: which of its buttons, labels, icons and dialogs show for the car the
// garage presents, the price and money labels, and the money label's one-second flash.

#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/FieldSchema.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/TextLabel.h"
#include "progress/MoneyDisplay.h"

namespace chicane {

class GarageGUIController : public Component, public MoneyDisplay {
 public:
  GameObject* selectBtn = nullptr;
  GameObject* selectLbl = nullptr;
  GameObject* priceLbl = nullptr;  // carries a TextLabel
  GameObject* buyBtn = nullptr;
  GameObject* lockIcon = nullptr;
  GameObject* dialogBuying = nullptr;
  GameObject* dialogNoMoney = nullptr;
  GameObject* dialogNoVideo = nullptr;
  GameObject* dialogFreeCoins = nullptr;
  GameObject* partsPanel = nullptr;
  GameObject* partPriceLbl = nullptr;  // carries a TextLabel
  GameObject* partBuyBtn = nullptr;
  GameObject* colorGui = nullptr;
  GameObject* tuningGui = nullptr;
  GameObject* rimsBonusGui = nullptr;
  GameObject* colorRimsGui = nullptr;  // shown exactly when rimsBonusGui is
  TextLabel* moneyTxt = nullptr;
  std::string prefacePrice = "price : ";
  Color tmpColor = Color::White();  // the money label's normal colour

  static void Fields(auto& f) {
    f.Field("selectBtn", &GarageGUIController::selectBtn);
    f.Field("selectLbl", &GarageGUIController::selectLbl);
    f.Field("priceLbl", &GarageGUIController::priceLbl);
    f.Field("buyBtn", &GarageGUIController::buyBtn);
    f.Field("lockIcon", &GarageGUIController::lockIcon);
    f.Field("dialogBuying", &GarageGUIController::dialogBuying);
    f.Field("dialogNoMoney", &GarageGUIController::dialogNoMoney);
    f.Field("dialogNoVideo", &GarageGUIController::dialogNoVideo);
    f.Field("dialogFreeCoins", &GarageGUIController::dialogFreeCoins);
    f.Field("partsPanel", &GarageGUIController::partsPanel);
    f.Field("partPriceLbl", &GarageGUIController::partPriceLbl);
    f.Field("partBuyBtn", &GarageGUIController::partBuyBtn);
    f.Field("colorGui", &GarageGUIController::colorGui);
    f.Field("tuningGui", &GarageGUIController::tuningGui);
    f.Field("rimsBonusGui", &GarageGUIController::rimsBonusGui);
    f.Field("colorRimsGui", &GarageGUIController::colorRimsGui);
    f.Field("moneyTxt", &GarageGUIController::moneyTxt);
    f.Field("prefacePrice", &GarageGUIController::prefacePrice);
    f.Field("tmpColor", &GarageGUIController::tmpColor);
  }

  void CarLocked(bool locked);
  void SetPrice(std::int32_t price);
  void CarSelected(bool selected);
  void DisabledAll();
  void ShowTuningButtons(bool show);
  void ShowDialogNoVideo();
  void ShowDialogFreeCoins();
  void ShowMoney(const std::string& message) override;
  // A flash that interrupts another ends in the normal colour, not the earlier flash's.
  void ShowMoney(const std::string& message, Color clr) override;
  void ShowPartPrice(const std::string& price);
  void ShowInstalled();

 private:
  Routine ChangeColor(Color clr);
  void SyncColorRims();
};

}  // namespace chicane
