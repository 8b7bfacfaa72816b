#include "physics/WheelRay.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <btBulletCollisionCommon.h>

namespace chicane {

namespace {

// The nearest entry along the ray so far, as a fraction of the ray from its start.
struct WheelRayHit {
  btScalar fraction = 1;
  btVector3 normal{0, 0, 0};
  btCollisionObject* object = nullptr;
};

// Where a ray, in the frame of a box centred on the origin, enters the box: the latest of the
// slabs' entries, unless one slab is left before another is entered. `along` is the whole ray.
bool EnterBox(const btVector3& from, const btVector3& along, const btVector3& half, btScalar& fraction,
              btVector3& normal) {
  btScalar enter = -std::numeric_limits<btScalar>::infinity();
  btScalar leave = std::numeric_limits<btScalar>::infinity();
  int face = -1;
  for (int i = 0; i < 3; ++i) {
    if (along[i] == 0) {
      if (from[i] < -half[i] || from[i] > half[i]) return false;
      continue;
    }
    const btScalar inverse = 1 / along[i];
    btScalar near = (-half[i] - from[i]) * inverse;
    btScalar far = (half[i] - from[i]) * inverse;
    if (near > far) std::swap(near, far);
    if (near > enter) {
      enter = near;
      face = i;
    }
    leave = std::min(leave, far);
    if (enter > leave) return false;
  }
  if (face < 0 || enter <= 0 || enter >= fraction) return false;
  fraction = enter;
  normal.setZero();
  normal[face] = along[face] > 0 ? -1 : 1;
  return true;
}

// Where a ray, in the frame of a sphere centred on the origin, enters it: the nearer root of
// |from + t·along|² = r², taken in the form that keeps its precision when the ray is short.
bool EnterSphere(const btVector3& from, const btVector3& along, btScalar radius, btScalar& fraction,
                 btVector3& normal) {
  const btScalar outside = from.length2() - radius * radius;
  const btScalar towards = from.dot(along);
  if (outside <= 0 || towards >= 0) return false;
  const btScalar square = towards * towards - along.length2() * outside;
  if (square < 0) return false;
  const btScalar enter = outside / (std::sqrt(square) - towards);
  if (enter >= fraction) return false;
  fraction = enter;
  normal = (from + along * enter).normalized();
  return true;
}

// The broadphase hands over every object whose box the ray crosses; each is tested exactly,
// and the walk's reach shrinks to the nearest hit so far.
struct WheelRayCandidates final : btBroadphaseRayCallback {
  WheelRayCandidates(const btVector3& rayFrom, const btVector3& rayTo, const btCollisionObject& self)
      : from(rayFrom), to(rayTo), chassis(self), length((rayTo - rayFrom).length()) {
    const btVector3 direction = (rayTo - rayFrom) / length;
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = length;
    const btBroadphaseProxy* proxy = chassis.getBroadphaseHandle();
    group = proxy->m_collisionFilterGroup;
    mask = proxy->m_collisionFilterMask;
  }

  bool process(const btBroadphaseProxy* proxy) override {
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (object == &chassis || !object->hasContactResponse()) return true;
    if (!(proxy->m_collisionFilterGroup & mask) || !(group & proxy->m_collisionFilterMask)) return true;
    Test(*object->getCollisionShape(), object->getWorldTransform(), *object);
    m_lambda_max = hit.fraction * length;
    return true;
  }

  void Test(const btCollisionShape& shape, const btTransform& pose, btCollisionObject& object) {
    switch (shape.getShapeType()) {
      case BOX_SHAPE_PROXYTYPE:
      case SPHERE_SHAPE_PROXYTYPE: {
        // The same points seen from the shape's frame; the ray's direction only turns.
        const btVector3 localFrom = pose.invXform(from);
        const btVector3 localAlong = (to - from) * pose.getBasis();
        btVector3 normal;
        const bool entered =
            shape.getShapeType() == BOX_SHAPE_PROXYTYPE
                ? EnterBox(localFrom, localAlong, static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(),
                           hit.fraction, normal)
                : EnterSphere(localFrom, localAlong, static_cast<const btSphereShape&>(shape).getRadius(),
                              hit.fraction, normal);
        if (entered) {
          hit.normal = pose.getBasis() * normal;
          hit.object = &object;
        }
        return;
      }
      case COMPOUND_SHAPE_PROXYTYPE: {
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
          Test(*compound.getChildShape(i), pose * compound.getChildTransform(i), object);
        }
        return;
      }
      default: {
        btCollisionWorld::ClosestRayResultCallback closest(from, to);
        closest.m_closestHitFraction = hit.fraction;
        btCollisionWorld::rayTestSingle(btTransform(btMatrix3x3::getIdentity(), from),
                                        btTransform(btMatrix3x3::getIdentity(), to), &object, &shape, pose, closest);
        if (!closest.hasHit()) return;
        hit.fraction = closest.m_closestHitFraction;
        hit.normal = closest.m_hitNormalWorld;
        hit.object = &object;
      }
    }
  }

  btVector3 from, to;
  const btCollisionObject& chassis;
  btScalar length;
  int group = 0;
  int mask = 0;
  WheelRayHit hit;
};

}  // namespace

WheelRay::WheelRay(btBroadphaseInterface& broadphase, const btCollisionObject& chassis)
    : broadphase_(broadphase), chassis_(chassis) {}

void* WheelRay::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
  if (from == to) return nullptr;  // a ray of no length has no direction to walk the broadphase by
  WheelRayCandidates candidates(from, to, chassis_);
  broadphase_.rayTest(from, to, candidates);
  const WheelRayHit& hit = candidates.hit;
  if (!hit.object) return nullptr;
  result.m_hitPointInWorld.setInterpolate3(from, to, hit.fraction);
  result.m_hitNormalInWorld = hit.normal.normalized();
  result.m_distFraction = hit.fraction;
  return hit.object;
}

}  // namespace chicane
