#pragma once
// An interface text input; finishing an edit passes the text as the last argument.

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/FieldSchema.h"
#include "platform/UiBinding.h"

namespace chicane {

class InputField : public Component {
 public:
  std::string text;
  bool interactable = true;
  std::vector<UiBinding> onEndEdit;

  // What typing and confirming does.
  void Submit(std::string typed) {
    if (!interactable || !isActiveAndEnabled()) return;
    text = std::move(typed);
    Fire(onEndEdit, {text});
  }

  static void Fields(auto& f) {
    f.Field("text", &InputField::text);
    f.Field("interactable", &InputField::interactable);
    f.Field("onEndEdit", &InputField::onEndEdit);
  }
};

}  // namespace chicane
