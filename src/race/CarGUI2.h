#pragma once
// The appearance exchange of a car tuned by the component-based tuning controller. Its calls
// go to every device, the sender included, so the sender's own car takes its look through
// them too.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Component.h"
#include "platform/FieldSchema.h"
#include "platform/Sprite.h"
#include "platform/Value.h"

namespace chicane {

class TuningController;

class CarGUI2 : public Component {
 public:
  Sprite carIcon;  // loaded on first request

  static void Fields(auto& f) { f.Field("carIcon", &CarGUI2::carIcon); }

  CarGUI2();

  // "icon" + the owner's "car" property; empty while it is unknown.
  [[nodiscard]] Sprite GetIcon();

  void SendColor(std::int32_t color);
  void SendTuning(std::string tuning);
  void SendTuningBonus(std::string tuningBonus);

  // Both hand the value to the tuning on the car's child "TuningController"; a car without
  // one logs the value only.
  void ReceiveColor(std::int32_t color, std::string name);
  void ReceiveTuning(std::string tuning, std::string name);
  // Logged only: a car of this kind has no bonus parts to show.
  void ReceiveTuningBonus(std::string tuningBonus, std::string name);

 private:
  [[nodiscard]] TuningController* Tuning() const;
  void Send(std::string_view method, Value value);
};

}  // namespace chicane
