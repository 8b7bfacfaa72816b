/*
 * Each physics step passes through the checks on who drives and whether control is on, then reads
 * the axes into the public fields and sends those fields to the car controller. Reading and
 * applying are separate virtual steps, so values set from elsewhere can drive the car while
 * reading is off.
 */
#include "handling/CarInput.h"

#include "platform/BasicCarController.h"
#include "platform/ComputerDriver.h"
#include "platform/Input.h"
#include "platform/NetworkView.h"
#include "platform/Rigidbody.h"
#include "platform/Runtime.h"
#include "platform/Transform.h"
#include "platform/VehicleController.h"

namespace chicane {

namespace {
constexpr float kRestSpeedSquared = 0.01f;  // (0.1 m/s)²
}  // namespace

void CarInput::Awake() { car = GetComponent<BasicCarController>(); }

bool CarInput::DrivenHere() const {
  const auto* view = GetComponent<NetworkView>();
  // A car without a network view counts as local.
  if (view && !view->IsMine()) return false;
  const auto* driver = GetComponent<ComputerDriver>();
  // A computer driver that is present but disabled leaves the car to the player.
  return !driver || !driver->enabled();
}

void CarInput::FixedUpdate() {
  if (!DrivenHere()) return;
  const auto* vehicle = GetComponent<VehicleController>();
  if (vehicle && !vehicle->canControl) return;
  if (controlable) GetInput();
  ApplyInput();
}

void CarInput::GetInput() {
  const Input& input = runtime().input();
  Steer = input.GetAxis("Horizontal");
  Accell = input.GetAxis("Vertical");
  if (Flipped() || input.GetButton("Fire3")) Unflip();
}

// One axis serves throttle and brake: the controller takes what is above 0 as throttle and
// what is below as brake, then reverse.
void CarInput::ApplyInput() {
  if (car) car->Move(Steer, Accell, Accell, Handbrake);
}

bool CarInput::Flipped() const {
  const auto* body = GetComponent<Rigidbody>();
  if (!body) return false;
  // Comparing squares saves a root. The dot product is negative only past 90 degrees of tilt, so a
  // car exactly on its side is not flipped.
  return body->velocity().SqrMagnitude() < kRestSpeedSquared && Dot(transform().up(), Vector3::Up()) < 0;
}

void CarInput::Unflip() {
  const Vector3 angles = transform().rotation().EulerAngles();
  transform().SetRotation(Quaternion::Euler(angles.x, angles.y, 0));
}

}  // namespace chicane
