/*
 * Builds a Bullet world from the game's content and drives four raycast cars round it. The
 * constructor loads the track and car bodies on a temporary device and copies their boxes, wheel
 * settings and route into plain values, which are all that stepping uses. Each Step first lets
 * Drive set steering, engine force and brakes for every car from its pose and the shared route,
 * then advances the world once, where the vehicles turn those inputs into forces. Drive also adds
 * up the route distance that driven() reports.
 */
#include "BareBulletCars.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include "engine/Device.h"
#include "platform/Collider.h"
#include "platform/Rigidbody.h"
#include "platform/TrackRoute.h"
#include "platform/VehicleController.h"
#include "platform/WheelCollider.h"
#include "support/ColliderBox.h"
#include "support/LayoutDevice.h"
#include "support/StockWheelRay.h"

namespace chicane::bench {

namespace {

constexpr float kGravity = 9.81f;
constexpr float kLookAhead = 12;    // metres along the route that a car aims at
constexpr float kCruise = 28;       // m/s on the straights
constexpr float kCornerSpeed = 14;  // m/s where the route turns most

btVector3 Bt(Vector3 v) { return {v.x, v.y, v.z}; }
btQuaternion Bt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }

struct WheelBuild {
  btVector3 mount;
  float radius, travel, stiffness, damping, friction;
};

// One car's values, copied out so that they outlive the device they were read from. Box poses and
// wheel mounts are relative to the car's root.
struct CarBuild {
  std::vector<test::ColliderBox> solids;
  float mass = 1;
  float motorForce = 0;
  float maxSteer = 30;
  WheelBuild wheels[4];
};

}  // namespace

struct BareBulletCars::Impl {
  // Bullet keeps raw pointers to these objects, so each lives on the heap and keeps its address
  // when the vector of cars grows. Destruction runs from the last field back, so the vehicle goes
  // before the ray and body it uses.
  struct Car {
    std::unique_ptr<btCompoundShape> shape;
    std::vector<std::unique_ptr<btBoxShape>> parts;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<test::StockWheelRay> ray;
    std::unique_ptr<btRaycastVehicle> vehicle;
    float motorForce = 0;
    float maxSteer = 30;
    std::size_t near = 0;  // the route point nearest the car
    double driven = 0;
  };

  explicit Impl(int trackIndex) {
    test::LayoutDevice layout;
    Device& device = layout.device;
    GameObject* track = device.Instantiate("TrackN" + std::to_string(trackIndex), Vector3::Zero(), Quaternion::Identity());
    route = track->GetComponentInChildren<TrackRoute>()->points;
    world.setGravity(btVector3(0, -kGravity, 0));
    // Static bodies stay put, so Bullet need not refresh their bounding boxes at every step.
    world.setForceUpdateAllAabbs(false);
    for (const Collider* c : track->GetComponentsInChildren<Collider>(true)) AddStatic(test::BoxOf(*c, nullptr));
    for (int k = 0; k < 4; ++k) {
      const Transform* slot = track->transform().Find("StartSlots/Slot" + std::to_string(k + 1));
      GameObject* body = device.Instantiate("CarBody" + std::to_string(k), slot->position(), slot->rotation());
      AddCar(BuildOf(*body), btTransform(Bt(slot->rotation()), Bt(slot->position())));
    }
  }

  // Members die in reverse order, so the bodies would be freed while the world, declared before
  // them, still pointed at them. They are taken out first, each vehicle before its chassis.
  ~Impl() {
    for (auto& car : cars) {
      world.removeVehicle(car.vehicle.get());
      world.removeRigidBody(car.body.get());
    }
    for (auto& o : statics) world.removeRigidBody(o.get());
  }

  static CarBuild BuildOf(GameObject& car) {
    CarBuild build;
    const Transform& root = car.transform();
    for (const Collider* c : car.GetComponentsInChildren<Collider>(true)) {
      if (!c->isTrigger) build.solids.push_back(test::BoxOf(*c, &root));
    }
    build.mass = car.GetComponent<Rigidbody>()->mass;
    const VehicleController& vc = *car.GetComponent<VehicleController>();
    build.motorForce = vc.motorForce;
    build.maxSteer = vc.maxSteerAngle;
    for (std::size_t i = 0; i < 4; ++i) {
      const WheelCollider& w = *vc.wheelCollider(static_cast<WheelPosition>(i));
      build.wheels[i] = {Bt(root.InverseTransformPoint(w.transform().position())), w.radius, w.suspensionDistance,
                        w.suspensionStiffness, w.suspensionDamping, w.friction};
    }
    return build;
  }

  void AddStatic(const test::ColliderBox& box) {
    auto& shape = staticShapes.emplace_back(std::make_unique<btBoxShape>(box.half));
    // Zero mass is what makes a Bullet body static.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape.get());
    info.m_startWorldTransform = box.pose;
    info.m_friction = box.friction;
    info.m_restitution = box.restitution;
    auto& object = statics.emplace_back(std::make_unique<btRigidBody>(info));
    if (box.trigger) object->setCollisionFlags(object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    world.addRigidBody(object.get());
  }

  void AddCar(const CarBuild& build, const btTransform& start) {
    Car& car = cars.emplace_back();
    car.shape = std::make_unique<btCompoundShape>();
    for (const test::ColliderBox& b : build.solids) {
      car.parts.push_back(std::make_unique<btBoxShape>(b.half));
      car.shape->addChildShape(b.pose, car.parts.back().get());
    }
    btVector3 inertia(0, 0, 0);
    car.shape->calculateLocalInertia(build.mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(build.mass, nullptr, car.shape.get(), inertia);
    info.m_startWorldTransform = start;
    // The compound has one friction value for the whole body, so the first box's stands for all of
    // them.
    info.m_friction = build.solids.empty() ? 0.5f : build.solids.front().friction;
    car.body = std::make_unique<btRigidBody>(info);
    // A body that Bullet had put to sleep would not answer the engine force, so a car at rest must
    // stay active.
    car.body->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(car.body.get());
    btRaycastVehicle::btVehicleTuning tuning;
    car.ray = std::make_unique<test::StockWheelRay>(world, *car.body);
    car.vehicle = std::make_unique<btRaycastVehicle>(tuning, car.body.get(), car.ray.get());
    // Right is x, up is y and forward is z, matching the axes Drive reads from the pose.
    car.vehicle->setCoordinateSystem(0, 1, 2);
    for (std::size_t i = 0; i < 4; ++i) {
      const WheelBuild& w = build.wheels[i];
      // The reference is to the vehicle's own wheel record, so the settings below replace the
      // tuning defaults. Wheels 0 and 1 are the front pair, here and in Drive.
      btWheelInfo& info = car.vehicle->addWheel(w.mount, btVector3(0, -1, 0), btVector3(-1, 0, 0), w.travel, w.radius,
                                                tuning, i < 2);
      // Bullet takes this limit in centimetres: 0.2 m of travel becomes 20.
      info.m_maxSuspensionTravelCm = w.travel * 100.0f;
      info.m_suspensionStiffness = w.stiffness;
      info.m_wheelsDampingCompression = w.damping;
      info.m_wheelsDampingRelaxation = w.damping;
      info.m_frictionSlip = w.friction;
      info.m_rollInfluence = 0.1f;
      info.m_maxSuspensionForce = 1e6f;
    }
    world.addVehicle(car.vehicle.get());
    car.motorForce = build.motorForce;
    car.maxSteer = build.maxSteer;
    car.near = Nearest(Ours(start.getOrigin()), 0, route.size());
  }

  static Vector3 Ours(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
  }

  // The route point nearest `p` among `count` points from `from` on.
  [[nodiscard]] std::size_t Nearest(Vector3 p, std::size_t from, std::size_t count) const {
    // Indices wrap round the route, which must not be empty. On a tie the earlier point wins.
    std::size_t best = from % route.size();
    for (std::size_t k = 0; k < count; ++k) {
      const std::size_t i = (from + k) % route.size();
      if (Distance(p, route[i]) < Distance(p, route[best])) best = i;
    }
    return best;
  }

  void Drive(Car& car) {
    const btTransform& pose = car.body->getWorldTransform();
    const Vector3 at = Ours(pose.getOrigin());
    const std::size_t was = car.near;
    // Only the current point and the next seven are searched, so the car cannot jump to another
    // stretch of track that passes close by, and its progress never runs backwards.
    car.near = Nearest(at, car.near, 8);
    // Adds each segment passed, across the lap's end too: on a route of 100 points, going from 98
    // to 1 adds three segments.
    for (std::size_t i = was; i != car.near; i = (i + 1) % route.size()) {
      car.driven += Distance(route[i], route[(i + 1) % route.size()]);
    }
    // Walks on to the first point at least kLookAhead away; the route must have one, or the walk
    // would not end.
    std::size_t aim = car.near;
    while (Distance(at, route[aim]) < kLookAhead) aim = (aim + 1) % route.size();
    const Vector3 forward = Ours(pose.getBasis() * btVector3(0, 0, 1));
    const Vector3 right = Ours(pose.getBasis() * btVector3(1, 0, 0));
    const Vector3 to = (route[aim] - at).Normalized();
    // Positive to the right, as the wheels take it; the sharper the turn, the slower.
    const float turn = std::atan2(Dot(to, right), Dot(to, forward)) * kRadToDeg;
    const float steer = std::clamp(turn, -car.maxSteer, car.maxSteer);
    // With a maxSteer of 30, a turn of 15 degrees gives 21 m/s, and 30 or more gives 14.
    const float want = kCruise - (kCruise - kCornerSpeed) * std::min(std::abs(turn) / car.maxSteer, 1.0f);
    const float speed = static_cast<float>(car.body->getLinearVelocity().dot(Bt(forward)));
    // Only the rear wheels drive. Up to 4 m/s above the wanted speed the car coasts, which keeps
    // it from switching between engine and brake.
    const float force = speed < want ? car.motorForce * 0.5f : 0.0f;
    for (int i = 0; i < 4; ++i) {
      car.vehicle->setSteeringValue(i < 2 ? steer * kDegToRad : 0.0f, i);
      car.vehicle->applyEngineForce(i < 2 ? 0.0f : force, i);
      car.vehicle->setBrake(speed > want + 4 ? 40.0f : 0.0f, i);
    }
  }

  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  std::vector<std::unique_ptr<btBoxShape>> staticShapes;
  std::vector<std::unique_ptr<btRigidBody>> statics;
  std::vector<Car> cars;
  std::vector<Vector3> route;
};

BareBulletCars::BareBulletCars(int trackIndex) : impl_(std::make_unique<Impl>(trackIndex)) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
BareBulletCars::~BareBulletCars() = default;

void BareBulletCars::Step(float seconds) {
  for (auto& car : impl_->cars) impl_->Drive(car);
  // Zero substeps makes Bullet take exactly one step of the given length, with no leftover time
  // carried over.
  impl_->world.stepSimulation(seconds, 0, seconds);
}

double BareBulletCars::driven() const {
  double sum = 0;
  for (const auto& car : impl_->cars) sum += car.driven;
  return sum;
}

}  // namespace chicane::bench
