#pragma once
// The ray under one wheel of a raycast vehicle: the nearest solid between the wheel's mount
// and the end of its travel. It skips the car's own chassis, volumes that push nothing, and
// whatever the chassis' collision group and mask leave out.
//
// Bullet's own ray test casts a point through every convex shape by GJK, which stops about a
// centimetre short of the surface and costs several support-point iterations per shape. The
// world's shapes are boxes, spheres and compounds of them, where the exact entry point is a
// few multiplications; any other shape still goes through Bullet's test.
//
// A ray that starts inside a shape, or on its surface, passes through that shape: Bullet's
// cast finds no way into a shape it starts in, and a wheel pressed into a kerb must still find
// the road beyond it.

#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

class btBroadphaseInterface;
class btCollisionObject;

namespace chicane {

class WheelRay final : public btVehicleRaycaster {
 public:
  // `chassis` must be in the world of `broadphase` while rays are cast.
  WheelRay(btBroadphaseInterface& broadphase, const btCollisionObject& chassis);

  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

 private:
  btBroadphaseInterface& broadphase_;
  const btCollisionObject& chassis_;
};

}  // namespace chicane
