#include "race/CarGUI.h"

#include <optional>

#include "platform/NetworkView.h"
#include "platform/PlayerPropertyNames.h"
#include "platform/PreferenceKeys.h"
#include "platform/RemoteCallNames.h"
#include "platform/Rigidbody.h"
#include "platform/Runtime.h"
#include "progress/AES.h"
#include "progress/ProgressContext.h"
#include "progress/SecureValues.h"
#include "race/CarOwner.h"
#include "race/CarRaceControl.h"
#include "tuning/TuningManagerCar.h"
#include "tuning/TuningStrings.h"

namespace chicane {

CarGUI::CarGUI() {
  // A car's look is its owner's to tell (the master's, for the bots it made).
  HandleRemote(remote::ReceiveColor, RemoteSender::Owner, &CarGUI::ReceiveColor);
  HandleRemote(remote::ReceiveColorRims, RemoteSender::Owner, &CarGUI::ReceiveColorRims);
  HandleRemote(remote::ReceiveTuning, RemoteSender::Owner, &CarGUI::ReceiveTuning);
  HandleRemote(remote::ReceiveTuningBonus, RemoteSender::Owner, &CarGUI::ReceiveTuningBonus);
}

// Taken on waking rather than at the first frame: the queries serve the panels and the name
// plate on every car, and a switched-off component never reaches its first frame.
void CarGUI::Awake() {
  m_rigidbody = GetComponent<Rigidbody>();
  carRaceControl = GetComponent<CarRaceControl>();
}

void CarGUI::Update() {
  const CarRaceControl* found = carRaceControl.get();
  if (!found) return;
  const CarRaceControl& tracker = *found;
  if (lapGUI) lapGUI->text = std::to_string(tracker.lapsCompleted + 1) + "/" + std::to_string(tracker.totalLaps);
  if (positionGUI) positionGUI->text = std::to_string(tracker.currentPosition);
  if (!messagesGUI) return;
  // Before the first counted checkpoint and after the finish the condition is not looked at.
  if (tracker.waypointsPassed > 0 && tracker.state != RaceState::FINISHED) {
    if (tracker.WrongWay()) {
      isWrongWay = true;
    } else {
      isWrongWay = false;
      wrongWayTime = 0;
      messagesGUI->text.clear();
    }
  }
  if (isWrongWay) {
    wrongWayTime += runtime().time().deltaTime;
    if (wrongWayTime > kWrongWayDelay) messagesGUI->text = "Wrong Way!";
  }
}

Sprite CarGUI::GetIcon() {
  if (carIcon.empty()) carIcon = LoadIcon();
  // The paint this device shows the car in, which the owner's calls may change after the
  // icon was first asked for.
  if (const TuningManagerCar* tuning = Tuning(); tuning && !carIcon.empty()) {
    carIcon.paint = CarPaint{tuning->carColorInt, tuning->rimColorInt};
  }
  return carIcon;
}

Sprite CarGUI::LoadIcon() const {
  std::optional<std::int32_t> carIndex;
  if (carRaceControl && carRaceControl->bot) {
    carIndex = carRaceControl->carNumber;
  } else if (const RoomPlayer* owner = CarOwner::Of(gameObject())) {
    if (const auto it = owner->properties.find(property::Car); it != owner->properties.end()) {
      if (const auto* index = std::get_if<std::int32_t>(&it->second)) carIndex = *index;
    }
  }
  return carIndex ? runtime().LoadSprite("icon" + std::to_string(*carIndex)) : Sprite{};
}

std::string CarGUI::GetAvatarUrl() const {
  const RoomPlayer* owner = CarOwner::Of(gameObject());
  if (!owner) return {};
  const auto it = owner->properties.find(property::Avatar);
  return it == owner->properties.end() ? std::string() : ValueOr<std::string>(it->second, {});
}

std::string CarGUI::GetPlayerName() const {
  const RoomPlayer* owner = CarOwner::Of(gameObject());
  return owner ? owner->nickname : std::string();
}

bool CarGUI::GetIsLocal() const {
  const RoomPlayer* owner = CarOwner::Of(gameObject());
  return owner && owner->isLocal;
}

void CarGUI::Send(std::string_view method, Value value) {
  // This device gives its own copy its look directly, so the calls go to the others only.
  if (NetworkView* view = gameObject().GetComponentInParent<NetworkView>()) {
    view->Rpc(method, TargetGroup::Others, {std::move(value), CarOwner::LocalNickName(gameObject())});
  }
}

void CarGUI::SendColor(std::int32_t color) { Send(remote::ReceiveColor, color); }
void CarGUI::SendColorRims(std::int32_t color) { Send(remote::ReceiveColorRims, color); }
void CarGUI::SendTuning(std::string tuning) { Send(remote::ReceiveTuning, std::move(tuning)); }
void CarGUI::SendTuningBonus(std::string tuningBonus) { Send(remote::ReceiveTuningBonus, std::move(tuningBonus)); }

void CarGUI::SendStoredLook(std::int32_t carIndex) {
  Preferences& prefs = runtime().prefs();
  Log& log = runtime().log();
  const std::string tuning = prefs.GetString(keys::InstalledParts(carIndex), "111111111");
  SendTuning(tuning);
  log.Write(" SendTuning " + tuning);
  SendTuningBonus(SecureValues::Of(runtime()).GetInstalledPartsStr2Encrypt(carIndex));
  const std::int32_t color = prefs.GetInt(keys::CarColor(carIndex), 0);
  SendColor(color);
  log.Write(" SendColor " + std::to_string(color));
  const std::int32_t rims = prefs.GetInt(keys::RimColor(carIndex), 0);
  SendColorRims(rims);
  log.Write(" SendColorRim " + std::to_string(rims));
}

TuningManagerCar* CarGUI::Tuning() {
  if (!tuning_) tuning_ = gameObject().GetComponentInChildren<TuningManagerCar>(true);
  return tuning_.get();
}

// The tuning component clamps colour indexes into its palettes and repairs malformed
// installed-parts strings, so received values are handed over as they came.
void CarGUI::ReceiveColor(std::int32_t color, std::string name) {
  runtime().log().Write("Received color for: " + name);
  runtime().log().Write("Color: " + std::to_string(color));
  if (TuningManagerCar* tuning = Tuning()) tuning->SetColor(color);
}

void CarGUI::ReceiveColorRims(std::int32_t color, std::string name) {
  runtime().log().Write("Received rims color for: " + name);
  runtime().log().Write("Color: " + std::to_string(color));
  if (TuningManagerCar* tuning = Tuning()) tuning->SetColorRims(color);
}

void CarGUI::ReceiveTuning(std::string tuning, std::string name) {
  runtime().log().Write("Received tuning for: " + name);
  runtime().log().Write("Tuning: " + tuning);
  if (TuningManagerCar* manager = Tuning()) manager->SetInstalledPartsStr(tuning, false);
}

void CarGUI::ReceiveTuningBonus(std::string tuningBonusEncrypt, std::string name) {
  runtime().log().Write("Received bonus tuning for: " + name);
  runtime().log().Write("Bonus tuning encrypted: " + tuningBonusEncrypt);
  TuningManagerCar* manager = Tuning();
  if (!manager) return;
  ProgressContext& progress = ProgressContext::Of(runtime());
  manager->SetInstalledPartsStr2(
      DecipherTuningBonus(tuningBonusEncrypt, progress.aes(), progress.settings().tuningBonusPassword), false);
}

std::string CarGUI::DecipherTuningBonus(std::string_view tuningBonusEncrypt, const AES& aes,
                                        std::string_view password) {
  const std::optional<std::string> plain = aes.Decrypt(tuningBonusEncrypt, password);
  if (!plain || plain->size() != kDefaultTuningBonus.size()) return std::string(kDefaultTuningBonus);
  return *plain;
}

}  // namespace chicane
