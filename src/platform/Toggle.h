#pragma once
// An interface on/off switch; a change passes the new state as the last argument.

#include <vector>

#include "platform/Component.h"
#include "platform/FieldSchema.h"
#include "platform/UiBinding.h"

namespace chicane {

class Toggle : public Component {
 public:
  bool isOn = false;
  bool interactable = true;
  std::vector<UiBinding> onValueChanged;

  // Sets the state as code does: bindings fire only on a change.
  void SetIsOn(bool on) {
    if (on == isOn) return;
    isOn = on;
    Fire(onValueChanged, {on});
  }
  // What a tap does.
  void Press() {
    if (interactable && isActiveAndEnabled()) SetIsOn(!isOn);
  }

  static void Fields(auto& f) {
    f.Field("isOn", &Toggle::isOn);
    f.Field("interactable", &Toggle::interactable);
    f.Field("onValueChanged", &Toggle::onValueChanged);
  }
};

}  // namespace chicane
