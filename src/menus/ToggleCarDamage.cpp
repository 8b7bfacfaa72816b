/*
 * Lets a toggle switch hard shadows on or off: Awake loads and applies the stored setting, a
 * change applies at once, and the OK button stores it.
 */
#include "menus/ToggleCarDamage.h"

#include "platform/PreferenceKeys.h"
#include "platform/Runtime.h"
#include "platform/ShadowQuality.h"
#include "platform/Toggle.h"

namespace chicane {

ToggleCarDamage::ToggleCarDamage() {
  Handle("OnCarDamageToggle", &ToggleCarDamage::OnCarDamageToggle);
  Handle("OnBtnOk", &ToggleCarDamage::OnBtnOk);
}

void ToggleCarDamage::Awake() {
  shadowsInt = runtime().prefs().GetInt(keys::Shadows, 0);
  shadows = ShadowQualityFromSetting(shadowsInt) == ShadowQuality::HardOnly;
  if (toggleCarDamage) toggleCarDamage->SetIsOn(shadows);
  ApplyQuality();
}

void ToggleCarDamage::OnCarDamageToggle(bool _shadows) {
  shadows = _shadows;
  ApplyQuality();
}

// Without this press the earlier stored value stays, and the next Awake returns to it.
void ToggleCarDamage::OnBtnOk() {
  shadowsInt = shadows ? 1 : 0;
  runtime().prefs().SetInt(keys::Shadows, shadowsInt);
}

void ToggleCarDamage::ApplyQuality() {
  runtime().SetShadowQuality(shadows ? ShadowQuality::HardOnly : ShadowQuality::Disable);
}

}  // namespace chicane
