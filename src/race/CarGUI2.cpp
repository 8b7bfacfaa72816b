/*
 * Exchanges a car's colour and tuning between devices and supplies its icon. The Send methods pass
 * a value and this device's nickname through the parent NetworkView; the handlers registered in
 * the constructor receive them, log them, and give colour and tuning to the TuningController. The
 * icon takes a separate path, from the owner's room properties.
 */
#include "race/CarGUI2.h"


#include "platform/NetworkView.h"
#include "platform/PlayerPropertyNames.h"
#include "platform/RemoteCallNames.h"
#include "platform/Runtime.h"
#include "race/CarOwner.h"
#include "tuning/TuningController.h"

namespace chicane {

CarGUI2::CarGUI2() {
  HandleRemote(remote::ReceiveColor, RemoteSender::Owner, &CarGUI2::ReceiveColor);
  HandleRemote(remote::ReceiveTuning, RemoteSender::Owner, &CarGUI2::ReceiveTuning);
  HandleRemote(remote::ReceiveTuningBonus, RemoteSender::Owner, &CarGUI2::ReceiveTuningBonus);
}

Sprite CarGUI2::GetIcon() {
  // Only a loaded icon is kept: while the owner or its car index is unknown, each call tries
  // again, but a later change of the property no longer alters the icon.
  if (!carIcon.empty()) return carIcon;
  const RoomPlayer* owner = CarOwner::Of(gameObject());
  if (!owner) return carIcon;
  if (const auto it = owner->properties.find(property::Car); it != owner->properties.end()) {
    // A property holding another type counts as unknown and leaves the icon empty.
    if (const auto* index = std::get_if<std::int32_t>(&it->second)) {
      carIcon = runtime().LoadSprite("icon" + std::to_string(*index));
    }
  }
  return carIcon;
}

void CarGUI2::Send(std::string_view method, Value value) {
  // Without a NetworkView on the car or above it nothing is sent, so this device's own copy is not
  // updated either.
  if (NetworkView* view = gameObject().GetComponentInParent<NetworkView>()) {
    view->Rpc(method, TargetGroup::All, {std::move(value), CarOwner::LocalNickName(gameObject())});
  }
}

void CarGUI2::SendColor(std::int32_t color) { Send(remote::ReceiveColor, color); }
void CarGUI2::SendTuning(std::string tuning) { Send(remote::ReceiveTuning, std::move(tuning)); }
void CarGUI2::SendTuningBonus(std::string tuningBonus) { Send(remote::ReceiveTuningBonus, std::move(tuningBonus)); }

// Looked up afresh on each call; nullptr when either the child or its component is absent.
TuningController* CarGUI2::Tuning() const {
  const Transform* child = transform().Find("TuningController");
  return child ? child->gameObject().GetComponent<TuningController>() : nullptr;
}

void CarGUI2::ReceiveColor(std::int32_t color, std::string name) {
  runtime().log().Write("Received color for: " + name);
  runtime().log().Write("Color: " + std::to_string(color));
  if (TuningController* tuning = Tuning()) tuning->CarColorInt(color);
}

void CarGUI2::ReceiveTuning(std::string tuning, std::string name) {
  runtime().log().Write("Received tuning for: " + name);
  runtime().log().Write("Tuning: " + tuning);
  // The string is moved away here, so the logging has to come first.
  if (TuningController* controller = Tuning()) controller->InstalledPartsStr(std::move(tuning));
}

void CarGUI2::ReceiveTuningBonus(std::string tuningBonus, std::string name) {
  runtime().log().Write("Received tuning for: " + name);
  runtime().log().Write("Tuning: " + tuningBonus);
}

}  // namespace chicane
