#pragma once
// A visible suspension arm that follows its wheel up and down: it turns about its own up
// axis in proportion to the wheel's travel from where the wheel stood at the start. Until the
// physics world first places the wheel it reports its mount, where no wheel on the road
// stands, so the start travel is taken from the first pose the physics world gives it.

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/WheelCollider.h"

namespace chicane {

class SuspensionArm : public Component {
 public:
  Ref<WheelCollider> wheel;
  Vector3 originalRotation;          // the arm's local Euler angles at the start
  float originalTravelPosition = 0;  // the wheel's travel at the start
  float offsetAngle = 30;            // degrees the arm stands turned back at rest
  float angleFactor = 150;           // degrees per metre of travel

  static void Fields(auto& f) {
    f.Field("wheel", &SuspensionArm::wheel);
    f.Field("offsetAngle", &SuspensionArm::offsetAngle);
    f.Field("angleFactor", &SuspensionArm::angleFactor);
  }

  // How far the wheel stands above its mount's origin, in the mount's space: metres, up.
  [[nodiscard]] float WheelTravel() const;
  // The turn about the arm's up axis, degrees, at a wheel travel of `travel`.
  [[nodiscard]] float ArmAngle(float travel) const;

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  void TakeStartTravel();

  bool startTravelTaken_ = false;
};

}  // namespace chicane
