#pragma once
// A rotor, such as a wind turbine's, that starts turning after a random delay, so that the
// rotors of one scene do not turn in step.

#include "platform/Component.h"

namespace chicane {

class Spinner : public Component {
 public:
  static constexpr float kLongestStartDelay = 8;  // seconds

  float rotateSpeed = 50;  // degrees per second about the node's own forward axis
  bool isRotate = false;   // false until the start delay has passed

  static void Fields(auto& f) { f.Field("rotateSpeed", &Spinner::rotateSpeed); }

 protected:
  void Start() override;
  void Update() override;

 private:
  Routine StartAfterDelay();
};

}  // namespace chicane
