#include "physics/BulletWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include "physics/WheelRay.h"
#include "platform/Collider.h"
#include "platform/Rigidbody.h"
#include "platform/Runtime.h"
#include "platform/VehicleController.h"
#include "platform/WheelCollider.h"

namespace chicane {

namespace {

// Radians per second: the most that game code can spin a body up to. Effects kick a car's
// spin every step by large amounts; above this a car's tyres throw it off the ground.
constexpr float kMaxSpin = 7;

btVector3 Bt(Vector3 v) { return {v.x, v.y, v.z}; }
btQuaternion Bt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Vector3 Ours(const btVector3& v) { return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())}; }
Quaternion Ours(const btQuaternion& q) {
  return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()), static_cast<float>(q.w())};
}
btTransform Pose(Vector3 p, Quaternion q) { return btTransform(Bt(q), Bt(p)); }
Vector3 Scaled(Vector3 v, Vector3 s) { return {v.x * s.x, v.y * s.y, v.z * s.z}; }

struct WorldPose {
  Vector3 position;
  Quaternion rotation;
  friend bool operator==(const WorldPose&, const WorldPose&) = default;
};

WorldPose NodePose(const Transform& t) { return {t.position(), t.rotation()}; }

// Where a collider's volume sits in the world: its node's pose moved by `center`.
WorldPose VolumePose(const Collider& c) {
  const Transform& t = c.transform();
  const Quaternion r = t.rotation();
  return {t.position() + r * Scaled(c.center, t.lossyScale()), r};
}

std::unique_ptr<btCollisionShape> MakeShape(const Collider& c) {
  const Vector3 s = c.transform().lossyScale();
  switch (c.shape) {
    case ColliderShape::Box: {
      const Vector3 half = Scaled(c.size, s) * 0.5f;
      return std::make_unique<btBoxShape>(btVector3(std::abs(half.x), std::abs(half.y), std::abs(half.z)));
    }
    case ColliderShape::Sphere: {
      const float k = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
      return std::make_unique<btSphereShape>(c.radius * k);
    }
  }
  return std::make_unique<btSphereShape>(c.radius);
}

// Bullet's bodies (everything that is not static) in the order of the world's object list,
// which is the order in which its stock passes reach them.
void BodiesInWorldOrder(const btAlignedObjectArray<btRigidBody*>& bodies, std::vector<btRigidBody*>& out) {
  out.clear();
  for (int i = 0; i < bodies.size(); ++i) out.push_back(bodies[i]);
  std::sort(out.begin(), out.end(),
            [](const btRigidBody* a, const btRigidBody* b) { return a->getWorldArrayIndex() < b->getWorldArrayIndex(); });
}

// Bullet numbers the bodies that islands join, and resets what the solver and the islands
// keep on every object, by walking every object of the world each step. A static volume joins
// no island and keeps the values it was made with (no island, no solver body), so walking the
// bodies alone, in the same order, leaves every value as the stock walk does.
class BodiesOnlyIslands final : public btSimulationIslandManager {
 public:
  explicit BodiesOnlyIslands(const btAlignedObjectArray<btRigidBody*>& bodies) : bodies_(bodies) {}

  void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
    BodiesInWorldOrder(bodies_, ordered_);
    int index = 0;
    for (btRigidBody* body : ordered_) {
      if (!body->isStaticOrKinematicObject()) body->setIslandTag(index++);
      body->setCompanionId(-1);
      body->setHitFraction(1);
    }
    initUnionFind(index);
    findUnions(dispatcher, world);
  }

  void storeIslandActivationState(btCollisionWorld* /*world*/) override {
    int index = 0;
    for (btRigidBody* body : ordered_) {
      if (body->isStaticOrKinematicObject()) {
        body->setIslandTag(-1);
        body->setCompanionId(-2);
        continue;
      }
      body->setIslandTag(getUnionFind().find(index));
      getUnionFind().getElement(index).m_sz = body->getWorldArrayIndex();
      body->setCompanionId(-1);
      ++index;
    }
  }

 private:
  const btAlignedObjectArray<btRigidBody*>& bodies_;
  std::vector<btRigidBody*> ordered_;  // this step's, from updateActivationState to the store
};

// The other passes of every step that walk every object of the world, though only bodies
// move: the track's hundreds of static volumes sleep from the moment they join, and with one
// world per device the walks over them cost more than the bodies' work. These walk the bodies
// alone (Bullet keeps them apart), which is all the stock passes ever act on: no static volume
// is made kinematic or woken after it joins.
class BodiesOnlyWorld final : public btDiscreteDynamicsWorld {
 public:
  BodiesOnlyWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                  btCollisionConfiguration* configuration)
      : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {
    // The stock island manager, made by the base, is given back the way the base made it.
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    m_islandManager = &islands_;
    m_ownsIslandManager = false;
  }

  // What each body saves is its own, so the order of the walk does not matter here.
  void saveKinematicState(btScalar timeStep) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject()) body->saveKinematicState(timeStep);
    }
  }

  // The boxes are updated in world order, as the stock pass does: the broadphase makes its
  // pairs in that order, and the pairs' order is the solver's.
  void updateAabbs() override {
    if (m_forceUpdateAllAabbs) {
      btDiscreteDynamicsWorld::updateAabbs();
      return;
    }
    BodiesInWorldOrder(m_nonStaticRigidBodies, ordered_);
    for (btRigidBody* body : ordered_) {
      if (body->isActive()) updateSingleAabb(body);
    }
  }

 private:
  BodiesOnlyIslands islands_{m_nonStaticRigidBodies};
  std::vector<btRigidBody*> ordered_;  // this step's, kept for its capacity
};

}  // namespace

struct BulletWorld::Impl {
  struct Body;

  // What every Bullet object points back to.
  struct Owner {
    Collider* collider = nullptr;  // the volume, for static volumes and triggers on bodies
    Body* body = nullptr;          // the body it moves with; nullptr: static world
    [[nodiscard]] bool trigger() const { return collider && collider->isTrigger; }
  };

  struct Volume {  // a collider with a Bullet object of its own: static, or a trigger on a body
    Collider* collider = nullptr;
    Body* body = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btRigidBody> object;
    Owner owner;
    Transform* node = nullptr;  // watched while the volume exists
    std::uint64_t order = 0;    // creation order, which is the order of volumeList
    WorldPose placed;
  };

  struct Vehicle;

  struct Body {
    Rigidbody* rb = nullptr;
    std::vector<Collider*> solids;  // the compound's children, in child order
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    Owner owner;
    WorldPose written;
    bool kinematic = false;
    bool rebuild = true;
    float builtMass = 0;
    int layer = 0;
    Vehicle* vehicle = nullptr;
  };

  struct Vehicle {
    VehicleController* controller = nullptr;
    Body* body = nullptr;
    std::unique_ptr<WheelRay> ray;
    std::unique_ptr<btRaycastVehicle> vehicle;
    std::array<WheelCollider*, 4> wheels{};   // as built; nullptr: not simulated
    std::array<int, 4> index{-1, -1, -1, -1};  // Bullet's wheel number of each position
    bool rebuild = true;
  };

  // Decides which pairs of objects the broadphase hands on: nothing inside one body, nothing
  // between two parts of the static world, and solid contacts only where something can move.
  struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
          !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) {
        return false;
      }
      const auto* a = static_cast<const Owner*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
      const auto* b = static_cast<const Owner*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
      if (!a || !b) return true;
      if (a->body && a->body == b->body) return false;
      if (!a->body && !b->body) return false;
      if (a->trigger() || b->trigger()) return true;
      const auto dynamic = [](const Owner* o) { return o->body && !o->collider && !o->body->kinematic; };
      return dynamic(a) || dynamic(b);
    }
  };

  // One side of a trigger entry: `receiver` hears of `other`; `otherKey` is the other body,
  // or the other collider when it has none, so that a car with several volumes enters once.
  struct Entry {
    GameObject* receiver;
    const void* otherKey;
    Collider* other;
    Collider* self;
  };

  explicit Impl(Runtime& rt) : runtime(rt) {
    masks.fill(~0u);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(btVector3(0, -kGravity, 0));
    world.setForceUpdateAllAabbs(false);
  }

  ~Impl() {
    for (auto& v : vehicleList) DropVehicle(*v);
    for (auto& b : bodyList) DropBody(*b);
    for (auto& v : volumeList) world.removeRigidBody(v->object.get());
  }

  // ---- registration ----

  Body* FindBody(const Rigidbody* rb) {
    const auto it = bodies.find(rb);
    return it == bodies.end() ? nullptr : it->second;
  }

  void AddBody(Rigidbody& rb) {
    if (FindBody(&rb)) return;
    auto body = std::make_unique<Body>();
    body->rb = &rb;
    body->owner.body = body.get();
    bodies[&rb] = body.get();
    bodyList.push_back(std::move(body));
    // Colliders below it that were static, or moved with a body further up, now move with it.
    for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>(true)) {
      if (registered.contains(c)) Repend(*c);
    }
  }

  void RemoveBody(Rigidbody& rb) {
    Body* body = FindBody(&rb);
    if (!body) return;
    for (auto& v : vehicleList) {
      if (v->body == body) {
        DropVehicle(*v);
        v->body = nullptr;
        v->rebuild = true;
      }
    }
    std::vector<Collider*> orphans = body->solids;
    for (auto& v : volumeList) {
      if (v->body == body) orphans.push_back(v->collider);
    }
    DropBody(*body);
    bodies.erase(&rb);
    std::erase_if(bodyList, [body](const auto& b) { return b.get() == body; });
    for (Collider* c : orphans) Repend(*c);
  }

  void AddCollider(Collider& c) {
    registered.insert(&c);
    Repend(c);
  }

  void RemoveCollider(Collider& c) {
    registered.erase(&c);
    Detach(c);
    std::erase(pending, &c);
    std::erase_if(entries, [&c](const Entry& e) { return e.other == &c || e.self == &c; });
  }

  // The collider's place is decided again at the next step.
  void Repend(Collider& c) {
    Detach(c);
    if (std::find(pending.begin(), pending.end(), &c) == pending.end()) pending.push_back(&c);
  }

  void Detach(Collider& c) {
    for (auto& b : bodyList) {
      if (std::erase(b->solids, &c)) b->rebuild = true;
    }
    const auto it = std::find_if(volumeList.begin(), volumeList.end(), [&c](const auto& v) { return v->collider == &c; });
    if (it != volumeList.end()) {
      Unwatch(**it);
      world.removeRigidBody((*it)->object.get());
      volumeList.erase(it);
    }
  }

  void Unwatch(Volume& v) {
    const auto it = watched.find(v.node);
    if (it == watched.end()) return;
    std::erase(it->second, &v);
    if (!it->second.empty()) return;
    v.node->SetWatched(false);
    watched.erase(it);
  }

  void AddVehicle(VehicleController& vc) {
    if (std::find(controllers.begin(), controllers.end(), &vc) != controllers.end()) return;
    auto v = std::make_unique<Vehicle>();
    v->controller = &vc;
    vehicleList.push_back(std::move(v));
    controllers.push_back(&vc);
  }

  void RemoveVehicle(VehicleController& vc) {
    const auto it = std::find_if(vehicleList.begin(), vehicleList.end(), [&vc](const auto& v) { return v->controller == &vc; });
    if (it == vehicleList.end()) return;
    DropVehicle(**it);
    if ((*it)->body) (*it)->body->vehicle = nullptr;
    vehicleList.erase(it);
    std::erase(controllers, &vc);
  }

  // ---- building ----

  int Group(int layer) const { return static_cast<int>(1u << (static_cast<unsigned>(layer) & 31u)); }
  int Mask(int layer) const { return static_cast<int>(masks[static_cast<unsigned>(layer) & 31u]); }

  void Resolve() {
    std::vector<Collider*> todo;
    todo.swap(pending);
    for (Collider* c : todo) {
      Body* body = FindBody(c->attachedRigidbody());
      if (body && !c->isTrigger) {
        body->solids.push_back(c);
        body->rebuild = true;
        continue;
      }
      auto v = std::make_unique<Volume>();
      v->collider = c;
      v->body = body;
      v->owner = {c, body};
      v->shape = MakeShape(*c);
      v->node = &c->transform();
      v->order = nextOrder++;
      v->node->SetWatched(true);
      v->placed = VolumePose(*c);
      watched[v->node].push_back(v.get());
      btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, v->shape.get());
      info.m_startWorldTransform = Pose(v->placed.position, v->placed.rotation);
      info.m_friction = c->friction;
      info.m_restitution = c->restitution;
      v->object = std::make_unique<btRigidBody>(info);
      v->object->setUserPointer(&v->owner);
      int flags = v->object->getCollisionFlags();
      if (c->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
      if (body) {
        // A trigger riding on a body: placed from its node each step, never simulated.
        flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
        v->object->setActivationState(DISABLE_DEACTIVATION);
      }
      v->object->setCollisionFlags(flags);
      const int layer = c->gameObject().layer;
      world.addRigidBody(v->object.get(), Group(layer), Mask(layer));
      volumeList.push_back(std::move(v));
    }
  }

  void DropBody(Body& b) {
    if (b.vehicle) DropVehicle(*b.vehicle);
    if (b.body) world.removeRigidBody(b.body.get());
    b.body.reset();
    b.compound.reset();
    b.childShapes.clear();
  }

  void BuildBody(Body& b) {
    const Vector3 keepVelocity = b.rb->velocity_;
    const Vector3 keepSpin = b.rb->angularVelocity_;
    DropBody(b);
    const WorldPose pose = NodePose(b.rb->transform());
    const Quaternion toLocal = pose.rotation.Inverse();
    b.compound = std::make_unique<btCompoundShape>();
    float friction = 0;
    float restitution = 0;
    for (Collider* c : b.solids) {
      const WorldPose v = VolumePose(*c);
      b.childShapes.push_back(MakeShape(*c));
      b.compound->addChildShape(Pose(toLocal * (v.position - pose.position), toLocal * v.rotation), b.childShapes.back().get());
      friction += c->friction;
      restitution += c->restitution;
    }
    const bool solid = !b.solids.empty();
    if (!solid) {
      // A body needs a shape; this one is too small to matter and touches nothing.
      b.childShapes.push_back(std::make_unique<btSphereShape>(0.05f));
      b.compound->addChildShape(btTransform::getIdentity(), b.childShapes.back().get());
    }
    const float mass = std::max(b.rb->mass, 1e-3f);
    btVector3 inertia(0, 0, 0);
    b.compound->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.compound.get(), inertia);
    info.m_startWorldTransform = Pose(pose.position, pose.rotation);
    if (solid) {
      info.m_friction = friction / static_cast<float>(b.solids.size());
      info.m_restitution = restitution / static_cast<float>(b.solids.size());
    }
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b.owner);
    if (!solid) b.body->setCollisionFlags(b.body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    b.builtMass = b.rb->mass;
    b.kinematic = false;
    b.rb->kinematicNow_ = false;  // a new body starts dynamic; the next sync makes it kinematic if it is
    b.layer = b.rb->gameObject().layer;
    b.written = pose;
    world.addRigidBody(b.body.get(), Group(b.layer), Mask(b.layer));
    b.body->setLinearVelocity(Bt(keepVelocity));
    b.body->setAngularVelocity(Bt(keepSpin));
    b.rebuild = false;
    if (b.vehicle) b.vehicle->rebuild = true;
  }

  void SetKinematic(Body& b, bool kinematic) {
    if (b.kinematic == kinematic) return;
    world.removeRigidBody(b.body.get());
    int flags = b.body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT;
    if (kinematic) {
      b.body->setMassProps(0, btVector3(0, 0, 0));
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      b.body->setActivationState(DISABLE_DEACTIVATION);
    } else {
      btVector3 inertia(0, 0, 0);
      const float mass = std::max(b.rb->mass, 1e-3f);
      b.compound->calculateLocalInertia(mass, inertia);
      b.body->setMassProps(mass, inertia);
      flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
      b.body->forceActivationState(b.vehicle ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    }
    b.body->setCollisionFlags(flags);
    b.body->updateInertiaTensor();
    b.kinematic = kinematic;
    b.rb->kinematicNow_ = kinematic;
    world.addRigidBody(b.body.get(), Group(b.layer), Mask(b.layer));
    if (!kinematic) b.body->setGravity(b.rb->useGravity ? btVector3(0, -kGravity, 0) : btVector3(0, 0, 0));
  }

  static std::array<WheelCollider*, 4> LiveWheels(const VehicleController& vc) {
    std::array<WheelCollider*, 4> out{};
    for (std::size_t i = 0; i < 4; ++i) {
      WheelCollider* w = vc.wheelCollider(static_cast<WheelPosition>(i));
      out[i] = (w && w->isActiveAndEnabled()) ? w : nullptr;
    }
    return out;
  }

  void DropVehicle(Vehicle& v) {
    v.vehicle.reset();
    v.ray.reset();
    for (WheelCollider* w : v.wheels) {
      if (w) w->simulated_ = false;
    }
    v.wheels = {};
    v.index = {-1, -1, -1, -1};
  }

  void BuildVehicle(Vehicle& v, const std::array<WheelCollider*, 4>& wheels) {
    DropVehicle(v);
    v.rebuild = false;
    v.wheels = wheels;
    Body& b = *v.body;
    if (b.kinematic || std::all_of(wheels.begin(), wheels.end(), [](auto* w) { return !w; })) return;
    btRaycastVehicle::btVehicleTuning tuning;
    v.ray = std::make_unique<WheelRay>(broadphase, *b.body);
    v.vehicle = std::make_unique<btRaycastVehicle>(tuning, b.body.get(), v.ray.get());
    v.vehicle->setCoordinateSystem(0, 1, 2);
    b.body->setActivationState(DISABLE_DEACTIVATION);
    const Transform& chassis = b.rb->transform();
    for (std::size_t i = 0; i < 4; ++i) {
      WheelCollider* w = wheels[i];
      if (!w) continue;
      const Vector3 mount = chassis.InverseTransformPoint(w->transform().position());
      // Bullet's axle points left so that its forward, up × axle, is our +Z.
      btWheelInfo& info = v.vehicle->addWheel(Bt(mount), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                              w->suspensionDistance, w->radius, tuning, i < 2);
      info.m_maxSuspensionTravelCm = w->suspensionDistance * 100.0f;
      info.m_suspensionStiffness = w->suspensionStiffness;
      info.m_wheelsDampingCompression = w->suspensionDamping;
      info.m_wheelsDampingRelaxation = w->suspensionDamping;
      info.m_frictionSlip = w->friction;
      info.m_rollInfluence = 0.1f;
      info.m_maxSuspensionForce = 1e6f;
      v.index[i] = v.vehicle->getNumWheels() - 1;
      w->simulated_ = true;
    }
  }

  // ---- the step ----

  void Step(float dt) {
    Resolve();
    for (auto& b : bodyList) {
      if (b->rebuild) BuildBody(*b);
    }
    for (auto& v : vehicleList) {
      if (!v->body) {
        v->body = FindBody(v->controller->body());
        if (v->body) {
          v->body->vehicle = v.get();
          v->rebuild = true;
        }
      }
    }
    for (auto& b : bodyList) {
      bool kinematic = b->rb->isKinematic;
      if (b->vehicle) {
        const auto live = LiveWheels(*b->vehicle->controller);
        kinematic = kinematic || std::all_of(live.begin(), live.end(), [](auto* w) { return !w; });
      }
      if (kinematic != b->kinematic) {
        SetKinematic(*b, kinematic);
        if (b->vehicle) b->vehicle->rebuild = true;
      }
    }
    for (auto& v : vehicleList) {
      if (!v->body) continue;
      const auto live = LiveWheels(*v->controller);
      if (v->rebuild || live != v->wheels) BuildVehicle(*v, live);
      v->controller->EngineStep();
      if (!v->vehicle) continue;
      for (std::size_t i = 0; i < 4; ++i) {
        const int k = v->index[i];
        if (k < 0) continue;
        const WheelCollider& w = *v->wheels[i];
        v->vehicle->setSteeringValue(w.steerAngle * kDegToRad, k);
        v->vehicle->applyEngineForce(w.motorForce, k);
        // Bullet reads the brake as the largest rolling impulse of one step.
        v->vehicle->setBrake(w.brakeForce * dt, k);
        v->vehicle->getWheelInfo(k).m_frictionSlip = w.friction;
      }
    }
    for (auto& b : bodyList) Push(*b, dt);
    PlaceMoved();
    // The wheels push before the world moves, not after as a world action would: so the
    // velocity read after the step is the one the car moved with, and a car standing on its
    // wheels reads as still instead of carrying the next step's lift against gravity.
    for (auto& v : vehicleList) {
      if (v->vehicle) v->vehicle->updateVehicle(dt);
    }

    world.stepSimulation(dt, 0, dt);

    for (auto& b : bodyList) Pull(*b);
    for (auto& v : vehicleList) PullWheels(*v);
    FindEntries();
  }

  void Push(Body& b, float dt) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    const WorldPose now = NodePose(rb.transform());
    if (b.kinematic) {
      // Bullet does not move a kinematic body by its velocity, but reads it: it is what the
      // body's contacts feel, and what its velocity() reports to game code (a computer driver
      // keeps its distance from a copy of another device's car by that car's speed).
      if (dt > 0) body.setLinearVelocity(Bt((now.position - b.written.position) * (1.0f / dt)));
      body.setWorldTransform(Pose(now.position, now.rotation));
      b.written = now;
    } else {
      if (now != b.written) {
        // Moved by hand since the last step: the body jumps there.
        const btTransform t = Pose(now.position, now.rotation);
        body.setWorldTransform(t);
        body.setInterpolationWorldTransform(t);
        body.activate(true);
        b.written = now;
      }
      if (rb.mass != b.builtMass) {
        btVector3 inertia(0, 0, 0);
        const float mass = std::max(rb.mass, 1e-3f);
        b.compound->calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia);
        body.updateInertiaTensor();
        b.builtMass = rb.mass;
      }
      if (rb.velocityChanged_) body.setLinearVelocity(Bt(rb.velocity_));
      // Before any torque: Bullet weighs torques by the factor it holds when they arrive.
      const float turn = rb.freezeRotation ? 0.0f : 1.0f;
      body.setAngularFactor(btVector3(turn, turn, turn));
      Vector3 spin = rb.angularVelocityChanged_ ? rb.angularVelocity_ : Ours(body.getAngularVelocity());
      spin += rb.pendingAngularAccel_ * dt;
      if (spin.Magnitude() > kMaxSpin) spin = spin.Normalized() * kMaxSpin;
      if (rb.freezeRotation) {
        body.setAngularVelocity(btVector3(0, 0, 0));
      } else if (rb.angularVelocityChanged_ || rb.pendingAngularAccel_ != Vector3::Zero()) {
        body.setAngularVelocity(Bt(spin));
      }
      if (rb.pendingForce_ != Vector3::Zero()) body.applyCentralForce(Bt(rb.pendingForce_));
      if (rb.pendingTorque_ != Vector3::Zero()) body.applyTorque(Bt(rb.pendingTorque_));
      if (rb.pendingTorqueImpulse_ != Vector3::Zero()) body.applyTorqueImpulse(Bt(rb.pendingTorqueImpulse_));
      if (rb.velocityChanged_ || rb.angularVelocityChanged_ || rb.pendingForce_ != Vector3::Zero() ||
          rb.pendingTorque_ != Vector3::Zero() || rb.pendingTorqueImpulse_ != Vector3::Zero()) {
        body.activate(true);
      }
      body.setDamping(std::clamp(rb.drag, 0.0f, 1.0f), std::clamp(rb.angularDrag, 0.0f, 1.0f));
      body.setGravity(rb.useGravity ? btVector3(0, -kGravity, 0) : btVector3(0, 0, 0));
    }
    rb.velocityChanged_ = rb.angularVelocityChanged_ = false;
    rb.pendingForce_ = rb.pendingTorque_ = rb.pendingAngularAccel_ = rb.pendingTorqueImpulse_ = Vector3::Zero();
  }

  // Only the volumes whose nodes the scene saw move are looked at: most are the track's, and
  // stand still all race. They are placed in the order of volumeList, as when every volume
  // was looked at, so that the broadphase sees the same updates in the same order.
  void PlaceMoved() {
    moving.clear();
    for (Transform* node : runtime.scene().TakeMovedNodes()) {
      const auto it = watched.find(node);
      if (it != watched.end()) moving.insert(moving.end(), it->second.begin(), it->second.end());
    }
    std::sort(moving.begin(), moving.end(), [](const Volume* a, const Volume* b) { return a->order < b->order; });
    moving.erase(std::unique(moving.begin(), moving.end()), moving.end());
    for (Volume* v : moving) Place(*v);
  }

  void Place(Volume& v) {
    const WorldPose now = VolumePose(*v.collider);
    if (now == v.placed) return;
    v.placed = now;
    v.object->setWorldTransform(Pose(now.position, now.rotation));
    world.updateSingleAabb(v.object.get());
  }

  void Pull(Body& b) {
    Rigidbody& rb = *b.rb;
    const btRigidBody& body = *b.body;
    if (!b.kinematic) {
      const btTransform& t = body.getWorldTransform();
      rb.transform().SetPositionAndRotation(Ours(t.getOrigin()), Ours(t.getRotation()));
      b.written = NodePose(rb.transform());
    }
    rb.velocity_ = Ours(body.getLinearVelocity());
    rb.angularVelocity_ = Ours(body.getAngularVelocity());
  }

  void PullWheels(Vehicle& v) {
    if (!v.vehicle) return;
    const Transform& chassis = v.body->rb->transform();
    const Quaternion chassisRotation = chassis.rotation();
    for (std::size_t i = 0; i < 4; ++i) {
      const int k = v.index[i];
      if (k < 0) continue;
      WheelCollider& w = *v.wheels[i];
      v.vehicle->updateWheelTransform(k, false);
      const btWheelInfo& info = v.vehicle->getWheelInfo(k);
      w.grounded_ = info.m_raycastInfo.m_isInContact;
      w.travel_ = std::clamp(static_cast<float>(info.m_raycastInfo.m_suspensionLength), 0.0f, w.suspensionDistance);
      w.rpm_ = static_cast<float>(info.m_deltaRotation) / (2.0f * std::numbers::pi_v<float>) * 60.0f /
               std::max(runtime.time().fixedDeltaTime, 1e-6f);
      w.worldPosition_ = Ours(info.m_worldTransform.getOrigin());
      w.worldRotation_ = chassisRotation * Quaternion::AngleAxis(w.steerAngle, Vector3::Up()) *
                         Quaternion::AngleAxis(static_cast<float>(info.m_rotation) * kRadToDeg, Vector3::Right());
      if (Transform* node = v.controller->wheelNode(static_cast<WheelPosition>(i))) {
        node->SetPositionAndRotation(w.worldPosition_, w.worldRotation_);
      }
    }
  }

  Collider* SideCollider(const Owner& o, int childIndex) const {
    if (o.collider) return o.collider;
    const auto& solids = o.body->solids;
    if (solids.empty()) return nullptr;
    return solids[childIndex >= 0 && static_cast<std::size_t>(childIndex) < solids.size() ? childIndex : 0];
  }

  void AddEntries(std::vector<Entry>& out, Collider* self, const Owner& selfOwner, Collider* other, const Owner& otherOwner) const {
    const void* otherKey = otherOwner.body ? static_cast<const void*>(otherOwner.body->rb) : other;
    GameObject* near = &self->gameObject();
    out.push_back({near, otherKey, other, self});
    if (selfOwner.body && &selfOwner.body->rb->gameObject() != near) {
      out.push_back({&selfOwner.body->rb->gameObject(), otherKey, other, self});
    }
  }

  static bool SameEntry(const Entry& a, const Entry& b) { return a.receiver == b.receiver && a.otherKey == b.otherKey; }

  // The buffers are members, kept for their capacity: this runs every step, and a step has
  // only a handful of trigger contacts.
  void FindEntries() {
    std::vector<Entry>& now = entriesNow;
    now.clear();
    btDispatcher& d = *world.getDispatcher();
    for (int i = 0; i < d.getNumManifolds(); ++i) {
      const btPersistentManifold& m = *d.getManifoldByIndexInternal(i);
      const auto* a = static_cast<const Owner*>(m.getBody0()->getUserPointer());
      const auto* b = static_cast<const Owner*>(m.getBody1()->getUserPointer());
      if (!a || !b || !(a->trigger() || b->trigger())) continue;
      int touching = -1;
      for (int j = 0; j < m.getNumContacts() && touching < 0; ++j) {
        if (m.getContactPoint(j).getDistance() <= 0) touching = j;
      }
      if (touching < 0) continue;
      const btManifoldPoint& p = m.getContactPoint(touching);
      Collider* ca = SideCollider(*a, p.m_index0);
      Collider* cb = SideCollider(*b, p.m_index1);
      if (!ca || !cb) continue;
      AddEntries(now, ca, *a, cb, *b);
      AddEntries(now, cb, *b, ca, *a);
    }
    // Each receiver hears of each other key once: the first contact found stands for it.
    std::vector<Entry>& first = firstEntries;
    first.clear();
    for (const Entry& e : now) {
      if (std::none_of(first.begin(), first.end(), [&e](const Entry& f) { return SameEntry(f, e); })) first.push_back(e);
    }
    std::vector<Entry>& fresh = freshEntries;
    fresh.clear();
    for (const Entry& e : first) {
      if (std::none_of(entries.begin(), entries.end(), [&e](const Entry& old) { return SameEntry(old, e); })) fresh.push_back(e);
    }
    entries.swap(first);
    // Receivers may switch physics parts off while they hear of an entry; the list is ours.
    for (const Entry& e : fresh) {
      if (std::any_of(entries.begin(), entries.end(), [&e](const Entry& k) { return SameEntry(k, e); })) {
        e.receiver->NotifyTriggerEnter(*e.other);
      }
    }
  }

  Runtime& runtime;
  std::array<unsigned, 32> masks{};
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  BodiesOnlyWorld world{&dispatcher, &broadphase, &solver, &configuration};
  PairFilter filter;

  std::set<Collider*> registered;
  std::vector<Collider*> pending;
  std::vector<std::unique_ptr<Volume>> volumeList;
  std::uint64_t nextOrder = 0;
  // The volumes of each node they sit on; several colliders may share one node.
  std::unordered_map<const Transform*, std::vector<Volume*>> watched;
  std::vector<Volume*> moving;  // this step's, kept for its capacity
  std::vector<std::unique_ptr<Body>> bodyList;
  std::unordered_map<const Rigidbody*, Body*> bodies;
  std::vector<std::unique_ptr<Vehicle>> vehicleList;
  std::vector<VehicleController*> controllers;
  std::vector<Entry> entries;
  std::vector<Entry> entriesNow, firstEntries, freshEntries;  // FindEntries' own, between its steps
};

BulletWorld::BulletWorld(Runtime& runtime) : runtime_(runtime), impl_(std::make_unique<Impl>(runtime)) {
  runtime_.services().Provide<IPhysicsWorld>(this);
  runtime_.services().Provide<VehicleSettings>(&settings_);
}

BulletWorld::~BulletWorld() {
  runtime_.services().Provide<IPhysicsWorld>(nullptr);
  runtime_.services().Provide<VehicleSettings>(nullptr);
}

void BulletWorld::PhysicsStep(float seconds) { impl_->Step(seconds); }

void BulletWorld::Add(Rigidbody& body) { impl_->AddBody(body); }
void BulletWorld::Remove(Rigidbody& body) { impl_->RemoveBody(body); }
void BulletWorld::Add(Collider& collider) { impl_->AddCollider(collider); }
void BulletWorld::Remove(Collider& collider) { impl_->RemoveCollider(collider); }
void BulletWorld::Add(VehicleController& vehicle) { impl_->AddVehicle(vehicle); }
void BulletWorld::Remove(VehicleController& vehicle) { impl_->RemoveVehicle(vehicle); }

void BulletWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  const unsigned a = static_cast<unsigned>(layerA) & 31u;
  const unsigned b = static_cast<unsigned>(layerB) & 31u;
  if (ignore) {
    impl_->masks[a] &= ~(1u << b);
    impl_->masks[b] &= ~(1u << a);
  } else {
    impl_->masks[a] |= 1u << b;
    impl_->masks[b] |= 1u << a;
  }
  // Objects already in the world go in again with the new masks: that drops the pairs now
  // ignored and finds those that now touch, even between objects that stand still.
  btCollisionObjectArray& objects = impl_->world.getCollisionObjectArray();
  std::vector<std::pair<btRigidBody*, int>> present;
  for (int i = 0; i < objects.size(); ++i) {
    auto* body = btRigidBody::upcast(objects[i]);
    if (body && body->getBroadphaseHandle()) present.emplace_back(body, body->getBroadphaseHandle()->m_collisionFilterGroup);
  }
  for (const auto& [body, group] : present) {
    unsigned layer = 0;
    while (layer < 31 && (1u << layer) != static_cast<unsigned>(group)) ++layer;
    impl_->world.removeRigidBody(body);
    impl_->world.addRigidBody(body, group, impl_->Mask(static_cast<int>(layer)));
  }
}

bool BulletWorld::LayersCollide(int layerA, int layerB) const {
  return (impl_->masks[static_cast<unsigned>(layerA) & 31u] >> (static_cast<unsigned>(layerB) & 31u)) & 1u;
}

const std::vector<VehicleController*>& BulletWorld::vehicles() const { return impl_->controllers; }

int BulletWorld::objectCount() const { return impl_->world.getNumCollisionObjects(); }

}  // namespace chicane
