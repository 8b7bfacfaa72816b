#pragma once
// Pre-fills the nickname input field of its own object with the name the player saved, when
// there is one other than the default.

#include "platform/Component.h"

namespace chicane {

class NickNameField : public Component {
 protected:
  void Start() override;
};

}  // namespace chicane
