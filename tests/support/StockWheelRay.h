#pragma once
// A wheel's ray through Bullet's own ray test, filtered as the game's wheel ray is: not its own
// chassis, not volumes that push nothing, only what the chassis' group and mask let in. The
// bare-physics baseline's cars ride on it, and the game's exact wheel ray is checked and
// measured against it.

#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>
#include <btBulletCollisionCommon.h>

namespace chicane::test {

class StockWheelRay final : public btVehicleRaycaster {
 public:
  StockWheelRay(const btCollisionWorld& world, const btCollisionObject& chassis) : world_(world), chassis_(chassis) {}

  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    struct Closest final : btCollisionWorld::ClosestRayResultCallback {
      Closest(const btVector3& a, const btVector3& b, const btCollisionObject& self)
          : ClosestRayResultCallback(a, b), self_(self) {}
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object != &self_ && object->hasContactResponse() && ClosestRayResultCallback::needsCollision(proxy);
      }
      const btCollisionObject& self_;
    } closest(from, to, chassis_);
    const btBroadphaseProxy* proxy = chassis_.getBroadphaseHandle();
    closest.m_collisionFilterGroup = proxy->m_collisionFilterGroup;
    closest.m_collisionFilterMask = proxy->m_collisionFilterMask;
    world_.rayTest(from, to, closest);
    if (!closest.hasHit()) return nullptr;
    result.m_hitPointInWorld = closest.m_hitPointWorld;
    result.m_hitNormalInWorld = closest.m_hitNormalWorld.normalized();
    result.m_distFraction = closest.m_closestHitFraction;
    return const_cast<btCollisionObject*>(closest.m_collisionObject);
  }

 private:
  const btCollisionWorld& world_;
  const btCollisionObject& chassis_;
};

}  // namespace chicane::test
