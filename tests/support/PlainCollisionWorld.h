#pragma once
// A Bullet collision world with nothing of the game around it, owning its objects and their
// shapes: for checking and measuring ray casts against the same volumes the game's world holds.

#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>

namespace chicane::test {

struct PlainCollisionWorld {
  PlainCollisionWorld() = default;
  ~PlainCollisionWorld() {
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }
  PlainCollisionWorld(const PlainCollisionWorld&) = delete;
  PlainCollisionWorld& operator=(const PlainCollisionWorld&) = delete;

  btCollisionObject& Add(std::unique_ptr<btCollisionShape> shape, const btTransform& pose, int flags = 0,
                         int group = btBroadphaseProxy::DefaultFilter, int mask = btBroadphaseProxy::AllFilter) {
    auto& o = objects.emplace_back(std::make_unique<btCollisionObject>());
    o->setCollisionShape(shape.get());
    o->setWorldTransform(pose);
    o->setCollisionFlags(o->getCollisionFlags() | flags);
    shapes.push_back(std::move(shape));
    world.addCollisionObject(o.get(), group, mask);
    return *o;
  }

  // Objects whose boxes nothing updates move to the broadphase's fixed set after a couple of
  // passes, as a race's static track does; a box updated after this goes back to the dynamic set.
  void Settle() {
    for (int i = 0; i < 3; ++i) broadphase.calculateOverlappingPairs(&dispatcher);
  }

  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &configuration};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;  // the objects' and their children's
  std::vector<std::unique_ptr<btCollisionObject>> objects;
};

}  // namespace chicane::test
