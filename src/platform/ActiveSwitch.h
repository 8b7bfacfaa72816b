#pragma once
// Shows or hides one scene object when a control asks: a button bound to "Show" or "Hide"
// here opens a dialog or closes it, which a hidden dialog cannot do for itself.

#include "platform/Component.h"
#include "platform/FieldSchema.h"
#include "platform/GameObject.h"

namespace chicane {

class ActiveSwitch : public Component {
 public:
  GameObject* target = nullptr;

  ActiveSwitch() {
    Handle("Show", [this](const Values&) { Set(true); });
    Handle("Hide", [this](const Values&) { Set(false); });
  }

  static void Fields(auto& f) { f.Field("target", &ActiveSwitch::target); }

 private:
  void Set(bool active) {
    if (target && !target->IsDestroyed()) target->SetActive(active);
  }
};

}  // namespace chicane
