#pragma once
// The reduced state stream of a networked body without wheels or driver inputs: pose and
// velocity from the owner, blended on the copies as a car's are. A copy's body is made
// kinematic when it is created, so that only the blend moves it.

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/NetworkCreationObserver.h"
#include "platform/StreamObserver.h"

namespace chicane {

class NetworkView;
class Rigidbody;

class NetworkCar2 : public Component, public StreamObserver, public NetworkCreationObserver {
 public:

  void OnSerializeView(ViewStream& stream) override;
  void OnNetworkInstantiate(std::int32_t creator) override;

 protected:
  void Awake() override;
  void FixedUpdate() override;

 private:
  Rigidbody* rb = nullptr;
  Vector3 correctPlayerPos;
  Quaternion correctPlayerRot{0, 0, 0, 0};
  Vector3 currentVelocity;
  float updateTime = 0;  // game clock, seconds
  Transform* m_Trans = nullptr;
  NetworkView* view_ = nullptr;
};

}  // namespace chicane
