#pragma once
// An interface button bound to operations by name.

#include <vector>

#include "platform/Component.h"
#include "platform/FieldSchema.h"
#include "platform/UiBinding.h"

namespace chicane {

class Button : public Component {
 public:
  bool interactable = true;
  std::vector<UiBinding> onClick;

  // What a tap does: nothing unless the button is usable.
  void Press() {
    if (interactable && isActiveAndEnabled()) Fire(onClick);
  }

  static void Fields(auto& f) {
    f.Field("interactable", &Button::interactable);
    f.Field("onClick", &Button::onClick);
  }
};

}  // namespace chicane
