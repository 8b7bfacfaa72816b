#pragma once
// The shadows setting: when created it reads the stored "Shadows" (1 is on; absent, 0, 2 or
// anything else is off), sets its toggle and the Device's shadow quality. A change of the
// toggle takes effect at once and is stored only when the player confirms; leaving without
// confirming keeps the changed quality until the setting is next loaded.

#include <cstdint>

#include "platform/Component.h"
#include "platform/FieldSchema.h"
#include "platform/Toggle.h"

namespace chicane {

class ToggleCarDamage : public Component {
 public:
  Toggle* toggleCarDamage = nullptr;  // the shadows toggle
  std::int32_t shadowsInt = 0;        // the stored form, 1 = on
  bool shadows = true;                // the setting in effect

  static void Fields(auto& f) { f.Field("toggleCarDamage", &ToggleCarDamage::toggleCarDamage); }

  ToggleCarDamage();

  void OnCarDamageToggle(bool _shadows);
  void OnBtnOk();

 protected:
  void Awake() override;

 private:
  void ApplyQuality();
};

}  // namespace chicane
