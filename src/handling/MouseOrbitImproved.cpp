#include "handling/MouseOrbitImproved.h"

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Rigidbody.h"
#include "platform/Runtime.h"
#include "platform/Transform.h"

namespace chicane {

namespace {

// The engine reports Euler angles in [0, 360): a camera modelled pitched 10 degrees up reads
// 350, which the pitch limits would turn into the far end of the range.
float Signed(float degrees) {
  const float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped > 180) return wrapped - 360;
  if (wrapped <= -180) return wrapped + 360;
  return wrapped;
}

}  // namespace

float MouseOrbitImproved::ClampAngle(float angle, float min, float max) {
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return std::clamp(angle, min, max);
}

void MouseOrbitImproved::Awake() { myTransform_ = &transform(); }

void MouseOrbitImproved::Start() {
  const Vector3 angles = myTransform_->rotation().EulerAngles();
  x = Signed(angles.y);
  y = Signed(angles.x);
  if (auto* body = GetComponent<Rigidbody>()) body->freezeRotation = true;
}

void MouseOrbitImproved::LateUpdate() {
  GameObject* followed = target.get();
  if (!followed || !GetComponent<Camera>()) return;
  const float dt = runtime().time().deltaTime;

  if (isManualRotate) {
    startTime += dt;
    if (startTime > endTime) isManualRotate = false;
  } else {
    // Wrapped, so that the turn keeps its speed however long the garage stays open.
    x = Signed(x + xSpeed * dt * spinSpeed);
  }

  const auto touches = runtime().input().touches();
  if (touches.size() == 1 && touches[0].phase == TouchPhase::Moved && allowManualRotate) {
    FollowOneFinger(touches[0]);
  }
  if (touches.size() >= 2) {
    if (touches[0].phase == TouchPhase::Moved || touches[1].phase == TouchPhase::Moved) {
      FollowPinch(touches[0], touches[1]);
    }
  } else {
    pinching_ = false;
  }

  y = ClampAngle(y, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
  const Quaternion rotation = Quaternion::Euler(y, x, 0);
  const Vector3 position = followed->transform().position() + rotation * Vector3{0, 0, -distance};
  myTransform_->SetPositionAndRotation(position, rotation);
}

void MouseOrbitImproved::FollowOneFinger(const Touch& finger) {
  touch = finger;
  x = Signed(x + finger.deltaPosition.x * xSpeed * 0.02f);
  y -= finger.deltaPosition.y * ySpeed * 0.02f;
  ManualRotate();
}

void MouseOrbitImproved::FollowPinch(const Touch& first, const Touch& second) {
  curDist = Distance(first.position, second.position);
  if (!pinching_) {
    // A new pinch measures against its own fingers' spacing before this frame's movement,
    // never against where an earlier pinch ended.
    lastDist = Distance(first.position - first.deltaPosition, second.position - second.deltaPosition);
    pinching_ = true;
  }
  const float d = Distance(first.deltaPosition, second.deltaPosition) * pinchSpeed / 10;
  distance += curDist > lastDist ? d : -d;
  distance = std::clamp(distance, minDistance, std::max(minDistance, maxDistance));
  lastDist = curDist;
  ManualRotate();
}

void MouseOrbitImproved::ManualRotate() {
  if (!allowManualRotate) return;
  isManualRotate = true;
  startTime = static_cast<float>(runtime().time().timeSinceLevelLoad);
  endTime = startTime + delay;
}

}  // namespace chicane
