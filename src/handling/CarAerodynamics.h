#pragma once
// Air drag on a car's rigid body: quadratic in speed, with a small part linear in speed
// that stands for rolling and other losses.

#include "platform/Component.h"
#include "platform/Math.h"

namespace chicane {

class Rigidbody;

class CarAerodynamics : public Component {
 public:
  float coeficient = 0.3f;  // drag coefficient
  float frontalArea = 2;    // square metres
  Rigidbody* rb = nullptr;  // the rigid body of its object

  static void Fields(auto& f) {
    f.Field("coeficient", &CarAerodynamics::coeficient);
    f.Field("frontalArea", &CarAerodynamics::frontalArea);
  }

  // The force, in newtons, that air puts on a body moving at `velocity` metres per second.
  [[nodiscard]] Vector3 DragForce(Vector3 velocity) const;

 protected:
  void Awake() override;
  void FixedUpdate() override;
};

}  // namespace chicane
