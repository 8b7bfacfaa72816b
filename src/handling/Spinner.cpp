/*
 * Start launches a one-time wait that sets isRotate, and Update turns the node only once that flag
 * is set.
 */
#include "handling/Spinner.h"

#include "platform/DeviceRandom.h"
#include "platform/Runtime.h"
#include "platform/Transform.h"

namespace chicane {

void Spinner::Start() { StartRoutine(StartAfterDelay()); }

Routine Spinner::StartAfterDelay() {
  co_await WaitSeconds{DeviceRandom::Of(runtime()).Uniform(0, kLongestStartDelay)};
  isRotate = true;
}

void Spinner::Update() {
  if (!isRotate) return;
  Transform& node = transform();
  // Multiplying on the right turns about the node's own axis. At 50 degrees per second, a 0.02 s
  // frame adds 1 degree.
  node.SetLocalRotation(node.localRotation() *
                        Quaternion::AngleAxis(rotateSpeed * runtime().time().deltaTime, Vector3::Forward()));
}

}  // namespace chicane
