/*
 * Reads the body's velocity each physics step and pushes against it; an object without a rigid
 * body is left alone.
 */
#include "handling/CarAerodynamics.h"

#include "platform/Rigidbody.h"

namespace chicane {

namespace {
constexpr float kAirDensity = 1.29f;    // kilograms per cubic metre
constexpr float kShapeFactor = 1.1f;
constexpr float kLinearDrag = 15;       // newton seconds per metre
}  // namespace

void CarAerodynamics::Awake() { rb = GetComponent<Rigidbody>(); }

Vector3 CarAerodynamics::DragForce(Vector3 velocity) const {
  const float speed = velocity.Magnitude();
  // Velocity times speed gives the quadratic part. At 30 m/s with the default fields: 30 × (30 ×
  // 0.8514 + 15), about 1216 N.
  return -velocity * (speed * coeficient * frontalArea * kShapeFactor * kAirDensity + kLinearDrag);
}

void CarAerodynamics::FixedUpdate() {
  if (rb) rb->AddForce(DragForce(rb->velocity()), ForceMode::Force);
}

}  // namespace chicane
