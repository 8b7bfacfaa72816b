#pragma once
// An image that drifts: it moves by a fixed offset over twenty seconds and back, endlessly.

#include "platform/Component.h"
#include "platform/Math.h"

namespace chicane {

class GuiDoMove : public Component {
 public:
  static constexpr Vector2 kOffset{-45, 45};  // canvas units
  static constexpr float kSeconds = 20;       // per half cycle

 protected:
  void Start() override;
};

}  // namespace chicane
