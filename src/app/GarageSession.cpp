#include "app/GarageSession.h"

#include "menus/CarLocked.h"
#include "menus/GarageController.h"
#include "platform/Button.h"
#include "platform/TextLabel.h"
#include "progress/PlayerMoney.h"
#include "tuning/CarPartCategories.h"
#include "tuning/TuningManagerCar.h"
#include "tuning/TuningManagerPrices.h"
#include "tuning/TuningStrings.h"
#include "tuning/UnlockFlags.h"

namespace chicane::app {
namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

constexpr const char* kDialogs[] = {
    "Canvas/DialogBuying",         "Canvas/DialogNoMoney",          "Canvas/DialogNoVideo",
    "Canvas/DialogFreeCoins",      "Canvas/Tuning/BuyPart",         "Canvas/Tuning/ConfirmBuyPart",
    "Canvas/Tuning/NoMoneyPart",
};

constexpr CarPartCategories kShownFlags[] = {
    CarPartCategories::BumperFront, CarPartCategories::BumperRear, CarPartCategories::Spoyler,
    CarPartCategories::RearLights,  CarPartCategories::HeadLights, CarPartCategories::LowRide,
    CarPartCategories::Wheels,      CarPartCategories::WheelsBonus, CarPartCategories::SpoylerBonus,
};

}  // namespace

GarageSession::GarageSession(Device& device, std::string_view scene) : device_(device) {
  device_.LoadSceneNow(scene);
  Frame();
  GameObject* main = device_.scene().FindWithTag("MAIN");
  garage_ = main ? main->GetComponent<GarageController>() : nullptr;
  if (!garage_) {
    throw std::runtime_error("the scene \"" + std::string(scene) + "\" has no garage on an object tagged MAIN");
  }
}

void GarageSession::Frame() { device_.Frame(kFrameSeconds); }

GameObject* GarageSession::FindAny(std::string_view path) const {
  const std::size_t slash = path.find('/');
  const std::string_view root = path.substr(0, slash);
  for (const auto& o : device_.scene().objects()) {
    if (o->IsDestroyed() || o->transform().parent() || o->name != root) continue;
    if (slash == std::string_view::npos) return o.get();
    if (Transform* t = o->transform().Find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

bool GarageSession::Showing(std::string_view path) const {
  const GameObject* o = FindAny(path);
  return o && o->activeInHierarchy();
}

std::string GarageSession::Text(std::string_view path) const {
  const GameObject* o = FindAny(path);
  const TextLabel* label = o ? o->GetComponent<TextLabel>() : nullptr;
  return label ? label->text : std::string();
}

bool GarageSession::Press(std::string_view path) {
  missing_ = false;
  if (path == kBackButton) {
    device_.input().PressButton(kBackButton);
    Frame();
    device_.input().ReleaseButton(kBackButton);
    Frame();
    return true;
  }
  GameObject* o = FindAny(path);
  Button* button = o ? o->GetComponent<Button>() : nullptr;
  if (!button) {
    missing_ = true;
    failure_ = "the garage has no button \"" + std::string(path) + "\"";
    return false;
  }
  if (!button->isActiveAndEnabled() || !button->interactable) {
    failure_ = "the screen does not show the button \"" + std::string(path) + "\"";
    return false;
  }
  button->Press();
  Frame();
  return true;
}

bool GarageSession::ShowCar(std::int32_t car) {
  if (car < 0 || static_cast<std::size_t>(car) >= garage_->cars.size()) {
    missing_ = true;
    failure_ = "the garage has no car " + std::to_string(car);
    return false;
  }
  while (garage_->CurCarIndex() != car) {
    if (!Press("Canvas/Next")) return false;
  }
  return true;
}

void GarageSession::Leave() { Press(kBackButton); }

void GarageSession::Wait(double seconds) {
  const double until = device_.time().time + seconds;
  while (device_.time().time < until) Frame();
}

bool GarageSession::WaitUntil(const std::function<bool()>& done, double seconds) {
  const double until = device_.time().time + seconds;
  while (!done()) {
    if (device_.time().time >= until) return false;
    Frame();
  }
  return true;
}

TuningManagerCar* GarageSession::Car() const { return device_.scene().FindObjectOfType<TuningManagerCar>(); }

TuningManagerPrices* GarageSession::Prices() const {
  return device_.scene().FindObjectOfType<TuningManagerPrices>();
}

GarageView GarageSession::View() const {
  GarageView v;
  GameObject& main = garage_->gameObject();
  if (const auto* money = main.GetComponent<PlayerMoney>()) v.coins = money->GetMoney();
  v.shown = garage_->CurCarIndex();
  v.selected = garage_->SelCarIndex();
  for (std::size_t i = 0; i < garage_->cars.size(); ++i) {
    GarageCarView car;
    car.index = static_cast<std::int32_t>(i);
    car.open = garage_->IsCarOpen(car.index);
    car.selected = car.index == v.selected;
    const CarLocked* lock = garage_->cars[i] ? garage_->cars[i]->GetComponent<CarLocked>() : nullptr;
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
