#pragma once
// A camera that circles a target: it turns slowly on its own, one finger turns it, two
// fingers change its distance, and it goes back to turning on its own a while after the
// last touch that moved it.

#include <cstdint>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Touch.h"

namespace chicane {

class MouseOrbitImproved : public Component {
 public:
  Ref<GameObject> target;   // nothing happens while it is unset
  float distance = 1.5f;    // metres from the target
  float xSpeed = 175;       // yaw: 0.02 × xSpeed degrees per pixel, xSpeed × spinSpeed per second on its own
  float ySpeed = 75;        // pitch: 0.02 × ySpeed degrees per pixel
  float pinchSpeed = 0;     // scale of the two-finger distance change
  float lastDist = 0;       // finger spacing of the previous pinch frame, pixels
  float curDist = 0;        // finger spacing of this pinch frame, pixels
  std::int32_t yMinLimit = 10;
  std::int32_t yMaxLimit = 80;
  float minDistance = 0.5f;  // the pinch keeps the distance between these two
  float maxDistance = 1.5f;
  float x = 0;  // yaw, degrees in (-180, 180]
  float y = 0;  // pitch, degrees
  Touch touch;  // the last one-finger touch used
  bool isManualRotate = false;
  float startTime = 0;  // clock of the manual phase and its end, seconds
  float endTime = 0;
  float delay = 5;      // seconds the manual phase lasts after the last touch
  float spinSpeed = 1;  // factor of the turn on its own
  bool allowManualRotate = true;

  static void Fields(auto& f) {
    f.Field("target", &MouseOrbitImproved::target);
    f.Field("distance", &MouseOrbitImproved::distance);
    f.Field("xSpeed", &MouseOrbitImproved::xSpeed);
    f.Field("ySpeed", &MouseOrbitImproved::ySpeed);
    f.Field("pinchSpeed", &MouseOrbitImproved::pinchSpeed);
    f.Field("yMinLimit", &MouseOrbitImproved::yMinLimit);
    f.Field("yMaxLimit", &MouseOrbitImproved::yMaxLimit);
    f.Field("minDistance", &MouseOrbitImproved::minDistance);
    f.Field("maxDistance", &MouseOrbitImproved::maxDistance);
    f.Field("delay", &MouseOrbitImproved::delay);
    f.Field("spinSpeed", &MouseOrbitImproved::spinSpeed);
    f.Field("allowManualRotate", &MouseOrbitImproved::allowManualRotate);
  }

  // Brings `angle` within one turn of zero, then into [min, max].
  [[nodiscard]] static float ClampAngle(float angle, float min, float max);
  void ManualRotate();

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  void FollowOneFinger(const Touch& finger);
  void FollowPinch(const Touch& first, const Touch& second);

  Transform* myTransform_ = nullptr;
  bool pinching_ = false;  // two fingers were down the frame before
};

}  // namespace chicane
