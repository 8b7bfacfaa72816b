#pragma once
// The garage: browsing the cars one at a time, buying a locked car with coins, selecting
// the car to race with, free coins for a rewarded video, and leaving for the main menu or
// the lobby. Sits with the garage screen and the coin balance on the object tagged "MAIN".
//
// A car purchase is decided when the player confirms it: the car offered must still be the
// one shown, still locked, for sale, and covered by the balance.

#include <cstdint>
#include <string>
#include <vector>

#include "ads/FreeCoinsReceiver.h"
#include "platform/Component.h"
#include "platform/FieldSchema.h"
#include "platform/GameObject.h"

namespace chicane {

class CarLocked;
class GarageGUIController;
class PlayerMoney;

class GarageController : public Component, public FreeCoinsReceiver {
 public:
  std::int32_t freeCoinsReward = 1000;  // coins for one rewarded video watched to the end
  std::vector<GameObject*> cars;        // one per car model, in car-index order, each with a CarLocked
  std::string prevSceneName;
  // The main menu; not "Menu", which is the lobby.
  std::string menuSceneName = "MainMenu";

  GarageController();

  static void Fields(auto& f) {
    f.Field("freeCoinsReward", &GarageController::freeCoinsReward);
    f.Field("cars", &GarageController::cars);
    f.Field("prevSceneName", &GarageController::prevSceneName);
    f.Field("menuSceneName", &GarageController::menuSceneName);
  }

  [[nodiscard]] std::int32_t CurCarIndex() const { return curCarIndex; }
  [[nodiscard]] std::int32_t SelCarIndex() const { return selCarIndex; }

  void ShowCar(std::int32_t index);
  // The shown car's lock state, looked up and drawn; true when it must be bought.
  bool CheckCarLock();
  // True when the shown car has not been bought.
  [[nodiscard]] bool IsCarLocked() const;
  // Whether `index` may be raced with: free from the start or bought.
  [[nodiscard]] bool IsCarOpen(std::int32_t index) const;
  void CheckCarSelect();
  // True when every car is open, which earns the all-cars achievement: cars free from the
  // start count, bought ones count when their stored flag is exactly 1.
  bool CheckUnlockedCars();

  void OnBtnNext();
  void OnBtnPrev();
  void OnBtnBuy();
  void PlayerBuyCar();
  void OnBtnSelect();
  void OnBtnFreeCoins();
  void OnBtnShowRewardedVideo();
  void OnBtnExit();
  void OnBtnNextScene();
  void OnBtnPrevScene();
  void FreeCoinsReward() override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  [[nodiscard]] CarLocked* LockOf(std::int32_t index) const;
  void CloseBuyingDialogs();

  std::int32_t curCarIndex = 0;  // the car shown
  std::int32_t selCarIndex = 0;  // the car selected for racing
  GarageGUIController* guiController = nullptr;
  PlayerMoney* money = nullptr;
  std::int32_t buyingCar_ = -1;  // the car the purchase dialog offers, -1 when it is closed
};

}  // namespace chicane
