/*
 * Runs the garage: steps through a ring of cars, draws the lock state of the one shown, and sells
 * or selects it. Browsing, buying and selecting end in ShowCar, which closes the purchase dialogs,
 * swaps the visible car and has CheckCarLock and CheckCarSelect set the buttons. The stored
 * purchase flags are the lasting record, while a car's CarLocked holds the state last worked out
 * from them. A purchase takes two steps: OnBtnBuy notes the car on offer in buyingCar_, and
 * PlayerBuyCar checks the conditions again before paying. Awake must have found the screen and the
 * balance before Start shows the first car.
 */
#include "menus/GarageController.h"

#include "ads/AdsManager.h"

#include "menus/CarLocked.h"
#include "menus/GarageGUIController.h"
#include "platform/NetworkObjects.h"
#include "platform/PreferenceKeys.h"
#include "platform/Runtime.h"
#include "platform/SetShown.h"
#include "platform/SocialBehaviour.h"
#include "platform/SocialIds.h"
#include "progress/CarSelection.h"
#include "progress/PlayerMoney.h"

namespace chicane {
namespace {

constexpr std::string_view kLobbyScene = "Menu";

}  // namespace

GarageController::GarageController() {
  Handle("OnBtnNext", &GarageController::OnBtnNext);
  Handle("OnBtnPrev", &GarageController::OnBtnPrev);
  Handle("OnBtnBuy", &GarageController::OnBtnBuy);
  Handle("PlayerBuyCar", &GarageController::PlayerBuyCar);
  Handle("OnBtnSelect", &GarageController::OnBtnSelect);
  Handle("OnBtnFreeCoins", &GarageController::OnBtnFreeCoins);
  Handle("OnBtnShowRewardedVideo", &GarageController::OnBtnShowRewardedVideo);
  Handle("OnBtnExit", &GarageController::OnBtnExit);
  Handle("OnBtnNextScene", &GarageController::OnBtnNextScene);
  Handle("OnBtnPrevScene", &GarageController::OnBtnPrevScene);
}

void GarageController::Awake() {
  guiController = GetComponent<GarageGUIController>();
  money = GetComponent<PlayerMoney>();
}

void GarageController::Start() {
  const auto count = static_cast<std::int32_t>(cars.size());
  selCarIndex = LoadCarSelection(runtime().prefs(), count, [this](std::int32_t i) { return IsCarOpen(i); });
  // Set before ShowCar, which takes the car to display from its argument but the lock and
  // selection state from curCarIndex.
  curCarIndex = selCarIndex;
  ShowCar(curCarIndex);
}

void GarageController::Update() {
  if (runtime().input().GetButtonUp(kBackButton)) runtime().LoadScene(menuSceneName);
}

// Gives null for an index outside the list, an empty slot or a car without a CarLocked, so callers
// test the result before using it.
CarLocked* GarageController::LockOf(std::int32_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= cars.size() || !cars[index]) return nullptr;
  return cars[index]->GetComponent<CarLocked>();
}

void GarageController::CloseBuyingDialogs() {
  buyingCar_ = -1;
  if (!guiController) return;
  SetShown(guiController->dialogBuying, false);
  SetShown(guiController->dialogNoMoney, false);
}

void GarageController::ShowCar(std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= cars.size()) return;
  CloseBuyingDialogs();
  for (GameObject* car : cars) SetShown(car, false);
  SetShown(cars[index], true);
  if (guiController) {
    SetShown(guiController->partsPanel, false);
    // CheckCarLock also refreshes carLocked and draws the price or the select button, so this call
    // does more than choose the tuning buttons.
    guiController->ShowTuningButtons(!CheckCarLock());
  }
}

bool GarageController::IsCarLocked() const { return !IsCarBought(runtime().prefs(), curCarIndex); }

bool GarageController::IsCarOpen(std::int32_t index) const {
  // The component's state answers first, for free cars; the stored purchase covers a bought car
  // whose carLocked has not been refreshed yet, as at Start.
  const CarLocked* lock = LockOf(index);
  return (lock && !lock->carLocked) || IsCarBought(runtime().prefs(), index);
}

bool GarageController::CheckCarLock() {
  CarLocked* c = LockOf(curCarIndex);
  if (!c) return false;
  // Can only clear the lock: a car marked locked opens when its purchase is stored, while a free
  // car, which needs no purchase, is not looked up and stays open.
  if (c->carLocked) c->carLocked = IsCarLocked();
  if (c->carLocked) {
    if (guiController) {
      guiController->CarLocked(true);
      guiController->SetPrice(c->carPrice);
    }
  } else {
    if (guiController) guiController->CarLocked(false);
    // Comes after CarLocked(false), which shows the select button even for the car already
    // selected.
    CheckCarSelect();
  }
  return c->carLocked;
}

void GarageController::CheckCarSelect() {
  if (!guiController) return;
  guiController->DisabledAll();
  guiController->CarSelected(curCarIndex == selCarIndex);
}

void GarageController::OnBtnNext() {
  if (cars.empty()) return;
  // Wraps round: with 3 cars, index 2 goes on to 0, and OnBtnPrev takes 0 back to 2.
  curCarIndex = curCarIndex + 1 >= static_cast<std::int32_t>(cars.size()) ? 0 : curCarIndex + 1;
  ShowCar(curCarIndex);
}

void GarageController::OnBtnPrev() {
  if (cars.empty()) return;
  curCarIndex = curCarIndex <= 0 ? static_cast<std::int32_t>(cars.size()) - 1 : curCarIndex - 1;
  ShowCar(curCarIndex);
}

void GarageController::OnBtnBuy() {
  const CarLocked* c = LockOf(curCarIndex);
  if (!c || !c->carLocked || c->carPrice <= 0 || !money || !guiController) return;
  // A balance equal to the price is enough: at a price of 500, 499 coins open the no-money dialog
  // and 500 the purchase dialog.
  if (money->GetMoney() < c->carPrice) {
    SetShown(guiController->dialogNoMoney, true);
    return;
  }
  buyingCar_ = curCarIndex;
  SetShown(guiController->dialogBuying, true);
}

void GarageController::PlayerBuyCar() {
  // Copied first because CloseBuyingDialogs resets buyingCar_ to -1; that reset also makes a
  // second confirmation of the same offer do nothing.
  const std::int32_t offered = buyingCar_;
  CloseBuyingDialogs();
  CarLocked* c = LockOf(curCarIndex);
  if (offered != curCarIndex || !c || !money) return;
  if (!c->carLocked || !IsCarLocked() || c->carPrice <= 0 || money->GetMoney() < c->carPrice) return;

  runtime().analytics().Send("BuyCar_" + std::to_string(curCarIndex));
  {
    // Coins paid and the car given, or after a crash neither.
    Preferences::Batch batch(runtime().prefs());
    money->AddMoney(-c->carPrice);
    runtime().prefs().SetInt(keys::CarOpen(curCarIndex), 1);
  }
  CheckUnlockedCars();
  c->carLocked = false;
  ShowCar(curCarIndex);
}

bool GarageController::CheckUnlockedCars() {
  Preferences& prefs = runtime().prefs();
  std::size_t open = 0;
  for (std::size_t i = 0; i < cars.size(); ++i) {
    const auto index = static_cast<std::int32_t>(i);
    const std::int32_t flag = prefs.GetInt(keys::CarOpen(index), 0);
    // A car free from the start carries no flag and counts as open; a flag other than 1
    // opens the car without counting.
    const CarLocked* lock = LockOf(index);
    if (flag == 1 || (flag == 0 && lock && !lock->carLocked)) ++open;
  }
  const bool all = !cars.empty() && open == cars.size();
  if (all) {
    if (SocialBehaviour* social = SocialBehaviour::Instance(runtime())) {
      social->UnlockAchievement(SocialIds::achievement_open_all_cars);
    }
  }
  return all;
}

void GarageController::OnBtnSelect() {
  if (!IsCarOpen(curCarIndex)) return;
  runtime().analytics().Send("SelectCar_" + std::to_string(curCarIndex));
  selCarIndex = curCarIndex;
  runtime().prefs().SetInt(keys::SelectedCarIndex, selCarIndex);
  ShowCar(curCarIndex);
}

void GarageController::OnBtnFreeCoins() {
  runtime().analytics().Send("DLG_FreeCoins_SHOW");
  if (guiController) guiController->ShowDialogFreeCoins();
}

void GarageController::OnBtnShowRewardedVideo() {
  runtime().analytics().Send("DLG_FreeCoins_YES");
  AdsManager* ads = AdsManager::Instance(runtime());
  // The dialog appears only when an ads manager exists and ShowAdsReward returns false; the coins
  // are added separately, in FreeCoinsReward.
  if (ads && !ads->ShowAdsReward() && guiController) guiController->ShowDialogNoVideo();
}

void GarageController::FreeCoinsReward() {
  if (money) money->AddMoney(freeCoinsReward);
}

void GarageController::OnBtnExit() { runtime().LoadScene(menuSceneName); }

void GarageController::OnBtnNextScene() {
  if (NetworkObjects* net = runtime().services().Find<NetworkObjects>()) net->LoadLevel(kLobbyScene);
  else runtime().LoadScene(kLobbyScene);
}

void GarageController::OnBtnPrevScene() {
  if (!prevSceneName.empty()) runtime().LoadScene(prevSceneName);
}

}  // namespace chicane
