/*
 * Drives a garage scene by button presses and turns its state into plain values. The constructor
 * finds the garage controller, which the other methods read through garage_, a pointer into the
 * loaded scene. Each press goes through Press, which takes a View first and keeps it in left_ when
 * the scene has changed. From then on Press refuses and View answers from that copy.
 */
#include "app/GarageSession.h"

#include "menus/CarLocked.h"
#include "menus/GarageController.h"
#include "progress/PlayerMoney.h"
#include "progress/SecureValues.h"
#include "progress/SpawnBonus.h"
#include "tuning/CarPartCategories.h"
#include "tuning/TuningManagerCar.h"
#include "tuning/TuningManagerPrices.h"
#include "tuning/TuningStrings.h"
#include "tuning/UnlockFlags.h"

namespace chicane::app {
namespace {

// View() lists the open dialogs in this order and reports none that is absent here.
constexpr const char* kDialogs[] = {
    "Canvas/DialogBuying",         "Canvas/DialogNoMoney",          "Canvas/DialogNoVideo",
    "Canvas/DialogFreeCoins",      "Canvas/Tuning/BuyPart",         "Canvas/Tuning/ConfirmBuyPart",
    "Canvas/Tuning/NoMoneyPart",   "Canvas/DailyGift",
};

constexpr CarPartCategories kShownFlags[] = {
    CarPartCategories::BumperFront, CarPartCategories::BumperRear, CarPartCategories::Spoyler,
    CarPartCategories::RearLights,  CarPartCategories::HeadLights, CarPartCategories::LowRide,
    CarPartCategories::Wheels,      CarPartCategories::WheelsBonus, CarPartCategories::SpoylerBonus,
};

}  // namespace

GarageSession::GarageSession(Device& device, std::string_view scene)
    : device_(device), scene_(scene), controls_(device, "the garage") {
  device_.LoadSceneNow(scene_);
  controls_.Frame();
  GameObject* main = device_.scene().FindWithTag("MAIN");
  garage_ = main ? main->GetComponent<GarageController>() : nullptr;
  // Throwing here lets the other methods dereference garage_ without a check.
  if (!garage_) throw std::runtime_error("the scene \"" + scene_ + "\" has no garage on an object tagged MAIN");
}

bool GarageSession::Press(std::string_view path) {
  if (left_) return controls_.Fail("the garage has gone before \"" + std::string(path) + "\"", false);
  // Taken before the press, since View() reads the garage's objects and a press can load another
  // scene.
  GarageView before = View();
  const bool pressed = controls_.Press(path);
  if (device_.sceneName() != scene_) left_ = std::move(before);
  return pressed;
}

bool GarageSession::ShowCar(std::int32_t car) {
  // With five cars, 0 to 4 pass and 5 fails; the true flag marks the failure as missing, which
  // PressFailed turns into bad usage.
  if (car < 0 || static_cast<std::size_t>(car) >= garage_->cars.size()) {
    return controls_.Fail("the garage has no car " + std::to_string(car), true);
  }
  // Only Next is pressed, so a car before the shown one is reached only once the index comes round
  // again. A failed press ends the search.
  while (garage_->CurCarIndex() != car) {
    if (!Press("Canvas/Next")) return false;
  }
  return true;
}

bool GarageSession::VisitShowroom(std::vector<std::string>& shown) {
  SpawnBonus* bonus = garage_->GetComponent<SpawnBonus>();
  if (!bonus) return controls_.Fail("the garage has no showroom", true);
  if (!Press(Showing("Canvas/DailyGift") ? "Canvas/DailyGift/Show" : "Canvas/Showroom")) return false;
  // Every step ends within its ten seconds and a fade; a showroom still open after this long
  // is stuck.
  constexpr double kBound = 120;
  const double until = device_.time().time + kBound;
  bool wasShowing = false;
  // Relies on the opening press having moved the step off Garage; otherwise the loop ends at once
  // and adds nothing to shown.
  while (bonus->step() != SpawnBonus::Step::Garage) {
    if (device_.time().time > until) return controls_.Fail("the showroom did not return to the garage", false);
    const bool showing = bonus->step() == SpawnBonus::Step::Showing;
    // Acts only on the frame where Showing begins: a step that shows for 100 frames adds one name,
    // not 100.
    if (showing && !wasShowing) {
      const GameObject* part = bonus->spoiler ? bonus->spoiler.get() : bonus->rim.get();
      shown.push_back(part ? part->name : "nothing");
      // A showroom without a part waits for the player.
      if (!part && !Press("ShowroomCanvas/Next")) return false;
    }
    wasShowing = showing;
    controls_.Frame();
  }
  return true;
}

void GarageSession::Leave() {
  if (!left_) Press(kBackButton);
}

// Stops at the first frame that reaches the target, so the wait can run over by part of a frame;
// zero or less runs none.
void GarageSession::Wait(double seconds) {
  const double until = device_.time().time + seconds;
  while (device_.time().time < until) controls_.Frame();
}

bool GarageSession::WaitUntil(const std::function<bool()>& done, double seconds) {
  const double until = device_.time().time + seconds;
  // Asked before the time check, so a condition that already holds costs no frame, and one met by
  // the last frame still counts.
  while (!done()) {
    if (device_.time().time >= until) return false;
    controls_.Frame();
  }
  return true;
}

TuningManagerCar* GarageSession::Car() const { return device_.scene().FindObjectOfType<TuningManagerCar>(); }

TuningManagerPrices* GarageSession::Prices() const {
  return device_.scene().FindObjectOfType<TuningManagerPrices>();
}

GarageView GarageSession::View() const {
  if (left_) return *left_;
  GarageView v;
  GameObject& main = garage_->gameObject();
  if (const auto* money = main.GetComponent<PlayerMoney>()) v.coins = money->GetMoney();
  v.day = SecureValues::Of(device_).GetCurDay();
  v.shown = garage_->CurCarIndex();
  v.selected = garage_->SelCarIndex();
  for (std::size_t i = 0; i < garage_->cars.size(); ++i) {
    GarageCarView car;
    car.index = static_cast<std::int32_t>(i);
    car.open = garage_->IsCarOpen(car.index);
    car.selected = car.index == v.selected;
    // An empty slot still gets an entry, which keeps each entry's position equal to its car index.
    const CarLocked* lock = garage_->cars[i] ? garage_->cars[i]->GetComponent<CarLocked>() : nullptr;
    // A carPrice of -1 reads as 0, and an open car keeps 0 whatever its lock says.
    if (lock && !car.open) car.price = std::max(lock->carPrice, 0);
    v.cars.push_back(car);
  }
  if (const TuningManagerCar* t = Car()) {
    v.tuning.installedParts = FormatInstalledParts(t->installedPartsInt, t->installedPartsStr.size());
    v.tuning.tuningBonus = FormatTuningBonus(t->installedPartsInt2);
    v.tuning.bodyColor = t->carColorInt;
    v.tuning.rimColor = t->rimColorInt;
  }
  if (TuningManagerPrices* p = Prices()) {
    for (CarPartCategories cat : kShownFlags) {
      v.tuning.unlocked.emplace_back(CarPartCategoryName(cat), FormatUnlockFlags(p->UnlockedFlags(cat)));
    }
  }
  for (const char* dialog : kDialogs) {
    if (Showing(dialog)) v.open.emplace_back(dialog);
  }
  return v;
}

}  // namespace chicane::app
