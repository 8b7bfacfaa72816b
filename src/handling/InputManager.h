#pragma once
// The two pedal values of the driving interface, for whatever the interface binds to them.

#include "platform/Component.h"
#include "platform/FieldSchema.h"

namespace chicane {

class InputManager : public Component {
 public:
  float ThrottlePedal = 0;  // 0 to 1
  float BrakePedal = 0;     // 0 to 1

  static void Fields(auto& f) {
    f.Field("ThrottlePedal", &InputManager::ThrottlePedal);
    f.Field("BrakePedal", &InputManager::BrakePedal);
  }
};

}  // namespace chicane
