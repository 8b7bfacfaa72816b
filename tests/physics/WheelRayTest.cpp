// The game's own wheel ray against Bullet's stock ray test in the same world: both must find
// the same object, the exact entry may lie only as far past the stock one as the stock cast's
// tolerance allows, and the normals must agree.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "physics/WheelRay.h"
#include "support/PlainCollisionWorld.h"
#include "support/StockWheelRay.h"

namespace chicane::test {
namespace {

// Bullet's cast stops once the ray's point is within a centimetre of the shape (a squared
// distance of 1e-4), so its hit stands up to that far off the surface, short of it.
constexpr float kStockTolerance = 0.01f;
constexpr float kSlack = 1e-4f;           // float rounding on metre-sized worlds
// How far the stock normal may turn from the exact one. On a flat face the stock cast ends on
// the face's plane; on a round shape its normal is the search direction of its last step,
// which trails the surface's by a few degrees.
constexpr float kFlatDegrees = 0.1f;
constexpr float kRoundDegrees = 6.0f;

constexpr int kCarGroup = 1 << 0;
constexpr int kOtherGroup = 1 << 3;  // a layer the car's mask leaves out

enum class RayShape { Box, Sphere, CarBody, Cylinder };

struct RaySolid {
  const char* name;
  RayShape shape;
  btVector3 size;  // half extents; a sphere's radius in x
  btVector3 position;
  btQuaternion rotation = btQuaternion::getIdentity();
  btVector3 scaling{1, 1, 1};
  bool trigger = false;
  int group = kCarGroup;
  int mask = -1;
  bool moving = false;  // kept in the broadphase's dynamic set, walked before the fixed one
};

struct RayCase {
  const char* name;
  std::vector<RaySolid> solids;
  btVector3 from;
  btVector3 to;
  const char* expected;            // the object hit; "" for none
  const char* stockSees = nullptr;  // where the stock ray differs: it hits what passes within its tolerance
  float normalDegrees = kFlatDegrees;
};

btQuaternion Turn(float x, float y, float z) {
  btQuaternion q;
  q.setEulerZYX(z, y, x);
  return q;
}

// A world of the case's solids and a chassis around the ray's start, as a wheel's mount sits
// inside its car.
class RayWorld {
 public:
  explicit RayWorld(const RayCase& c) {
    chassis_ = Add({"chassis", RayShape::CarBody, {0.9f, 0.4f, 2.0f}, c.from, Turn(0, 0.3f, 0), {1, 1, 1}, false,
                    kCarGroup, ~kOtherGroup});
    std::vector<btCollisionObject*> moving;
    for (const RaySolid& s : c.solids) {
      btCollisionObject* o = Add(s);
      if (s.moving) moving.push_back(o);
    }
    plain_.Settle();
    for (btCollisionObject* o : moving) plain_.world.updateSingleAabb(o);
  }

  struct Seen {
    std::string name;
    btScalar fraction = 1;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0};
  };

  Seen Ours(const btVector3& from, const btVector3& to) {
    WheelRay ray(plain_.broadphase, *chassis_);
    return Cast(ray, from, to);
  }

  Seen Stock(const btVector3& from, const btVector3& to) {
    StockWheelRay ray(plain_.world, *chassis_);
    return Cast(ray, from, to);
  }

 private:
  Seen Cast(btVehicleRaycaster& ray, const btVector3& from, const btVector3& to) const {
    btVehicleRaycaster::btVehicleRaycasterResult result;
    const auto* object = static_cast<const btCollisionObject*>(ray.castRay(from, to, result));
    if (!object) return {};
    return {NameOf(*object), result.m_distFraction, result.m_hitPointInWorld, result.m_hitNormalInWorld};
  }

  btCollisionObject* Add(const RaySolid& s) {
    std::unique_ptr<btCollisionShape> shape;
    switch (s.shape) {
      case RayShape::Box:
        shape = std::make_unique<btBoxShape>(s.size);
        break;
      case RayShape::Sphere:
        shape = std::make_unique<btSphereShape>(s.size.x());
        break;
      case RayShape::Cylinder:
        shape = std::make_unique<btCylinderShape>(s.size);
        break;
      case RayShape::CarBody: {
        // A body box, a cabin on it turned a little, and a round bumper: children with poses
        // of their own, as a car's compound holds them.
        btCollisionShape* body = plain_.shapes.emplace_back(std::make_unique<btBoxShape>(s.size)).get();
        btCollisionShape* cabin =
            plain_.shapes.emplace_back(std::make_unique<btBoxShape>(s.size * btVector3(0.8f, 0.6f, 0.5f))).get();
        btCollisionShape* bumper = plain_.shapes.emplace_back(std::make_unique<btSphereShape>(s.size.x() * 0.5f)).get();
        auto compound = std::make_unique<btCompoundShape>();
        compound->addChildShape(btTransform::getIdentity(), body);
        compound->addChildShape(btTransform(Turn(0, 0.2f, 0.1f), btVector3(0, s.size.y() * 1.5f, -0.2f)), cabin);
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0, s.size.z())), bumper);
        shape = std::move(compound);
        break;
      }
    }
    shape->setLocalScaling(s.scaling);
    const int flags = (s.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0) |
                      (s.moving ? btCollisionObject::CF_KINEMATIC_OBJECT : 0);
    btCollisionObject& object = plain_.Add(std::move(shape), btTransform(s.rotation, s.position), flags, s.group, s.mask);
    names_.emplace_back(s.name);
    object.setUserIndex(static_cast<int>(names_.size()) - 1);
    return &object;
  }

  std::string NameOf(const btCollisionObject& o) const { return names_[static_cast<std::size_t>(o.getUserIndex())]; }

  PlainCollisionWorld plain_;
  std::vector<std::string> names_;
  btCollisionObject* chassis_ = nullptr;
};

const RaySolid kGround{"ground", RayShape::Box, {20, 0.5f, 20}, {0, -0.5f, 0}};

const std::vector<RayCase> kRayCases = {
    {"straight down", {kGround}, {0.3f, 1, 0.2f}, {0.3f, -1, 0.2f}, "ground"},
    {"rotated box", {{"ramp", RayShape::Box, {3, 0.3f, 4}, {0, 0.2f, 0}, Turn(0.35f, 0.6f, -0.2f)}},
     {0.4f, 2, -0.7f}, {0.6f, -1, -0.4f}, "ramp"},
    {"scaled box", {{"slab", RayShape::Box, {1, 1, 1}, {0.5f, -0.3f, 0}, Turn(0, 0.4f, 0.25f), {3, 0.2f, 2}}},
     {0, 1.5f, 0}, {0, -1.5f, 0}, "slab"},
    {"thinner than the margin", {{"sheet", RayShape::Box, {2, 0.01f, 2}, {0, 0, 0}, Turn(0.1f, 0, 0)}},
     {0.2f, 1, 0.3f}, {0.2f, -1, 0.3f}, "sheet"},
    {"sphere off centre", {{"ball", RayShape::Sphere, {0.8f, 0, 0}, {0.3f, -0.2f, 0.4f}}}, {0, 2, 0}, {0, -2, 0}, "ball",
     nullptr, kRoundDegrees},
    {"scaled sphere", {{"ball", RayShape::Sphere, {0.5f, 0, 0}, {-0.3f, -0.6f, 0}, btQuaternion::getIdentity(), {2, 2, 2}}},
     {0, 2, 0}, {0.2f, -2, 0.1f}, "ball", nullptr, kRoundDegrees},
    {"another car's body", {{"car", RayShape::CarBody, {0.9f, 0.4f, 2}, {0.2f, -0.6f, 0.5f}, Turn(0.1f, 1.2f, 0.05f)}, kGround},
     {0, 1.5f, 0}, {0, -1.5f, 0}, "car"},
    {"nearest of several",
     {kGround,
      {"low", RayShape::Box, {1, 0.1f, 1}, {0, 0.3f, 0}},
      {"ball", RayShape::Sphere, {0.3f, 0, 0}, {0, 0.6f, 0.1f}},
      {"high", RayShape::Box, {1, 0.1f, 1}, {0.2f, 1.1f, 0}, Turn(0.2f, 0, 0)}},
     {0, 2.5f, 0}, {0, -1, 0}, "high"},
    {"nearest fixed, a moving one further",
     {{"far", RayShape::Box, {1, 0.1f, 1}, {0, -0.8f, 0}, btQuaternion::getIdentity(), {1, 1, 1}, false, kCarGroup, -1, true},
      {"near", RayShape::Box, {1, 0.1f, 1}, {0, 0.2f, 0}}},
     {0, 2, 0}, {0, -2, 0}, "near"},
    {"nearest moving, a fixed one further",
     {{"far", RayShape::Box, {1, 0.1f, 1}, {0, -0.8f, 0}},
      {"near", RayShape::Box, {1, 0.1f, 1}, {0, 0.2f, 0}, btQuaternion::getIdentity(), {1, 1, 1}, false, kCarGroup, -1, true}},
     {0, 2, 0}, {0, -2, 0}, "near"},
    {"miss beside a box", {{"post", RayShape::Box, {0.2f, 2, 0.2f}, {1, 0, 0}}}, {0.5f, 1, 0}, {0.5f, -1, 0}, ""},
    {"ray too short", {kGround}, {0, 2, 0}, {0, 0.3f, 0}, ""},
    {"along a face", {{"wall", RayShape::Box, {0.5f, 1, 2}, {1, -0.5f, 0}}, kGround}, {0.5f, 1, 0}, {0.5f, -1, 0}, "wall"},
    {"grazing inside an edge", {{"kerb", RayShape::Box, {0.5f, 0.2f, 2}, {1, 0, 0}}, kGround},
     {0.52f, 1, 0}, {0.48f, -1, 0}, "kerb"},
    // A moving object's broadphase box has Bullet's contact margin around it, so the stock
    // ray reaches its shape and counts a pass within a centimetre as a hit.
    {"passing beside a moving box",
     {{"kerb", RayShape::Box, {0.5f, 0.2f, 2}, {1, 0, 0}, btQuaternion::getIdentity(), {1, 1, 1}, false, kCarGroup, -1, true},
      kGround},
     {0.495f, 1, 0}, {0.495f, -1, 0}, "ground", "kerb"},
    {"passing beside a moving sphere",
     {{"ball", RayShape::Sphere, {0.5f, 0, 0}, {0, 0.5f, 0}, btQuaternion::getIdentity(), {1, 1, 1}, false, kCarGroup, -1, true},
      kGround},
     {0.505f, 1.5f, 0}, {0.505f, -1, 0}, "ground", "ball"},
    {"passing beside a fixed box", {{"kerb", RayShape::Box, {0.5f, 0.2f, 2}, {1, 0, 0}}, kGround},
     {0.495f, 1, 0}, {0.495f, -1, 0}, "ground"},
    {"trigger skipped",
     {kGround, {"checkpoint", RayShape::Box, {3, 3, 0.5f}, {0, 0, 0}, btQuaternion::getIdentity(), {1, 1, 1}, true}},
     {0, 1, 0}, {0, -1, 0}, "ground"},
    {"chassis on the ray skipped", {kGround}, {0, 0.3f, 0}, {0, -1, 0}, "ground"},
    {"layer the car leaves out",
     {kGround, {"ghost", RayShape::Box, {1, 0.1f, 1}, {0, 0.5f, 0}, btQuaternion::getIdentity(), {1, 1, 1}, false, kOtherGroup}},
     {0, 1.5f, 0}, {0, -1, 0}, "ground"},
    {"layer that leaves the car out",
     {kGround, {"ghost", RayShape::Box, {1, 0.1f, 1}, {0, 0.5f, 0}, btQuaternion::getIdentity(), {1, 1, 1}, false, kCarGroup, ~kCarGroup}},
     {0, 1.5f, 0}, {0, -1, 0}, "ground"},
    {"start inside a box", {kGround, {"kerb", RayShape::Box, {1, 0.3f, 1}, {0, 0.5f, 0}}}, {0, 0.6f, 0}, {0, -1, 0}, "ground"},
    {"start inside a sphere", {kGround, {"ball", RayShape::Sphere, {0.5f, 0, 0}, {0, 0.6f, 0}}}, {0, 0.6f, 0}, {0, -1, 0}, "ground"},
    {"start inside the only box", {{"block", RayShape::Box, {1, 1, 1}, {0, 0, 0}}}, {0, 0.5f, 0}, {0, -0.5f, 0}, ""},
    {"shape without an exact test", {{"drum", RayShape::Cylinder, {0.5f, 0.4f, 0.5f}, {0.1f, 0, 0}, Turn(0, 0, 0.3f)}},
     {0, 1.5f, 0}, {0, -1.5f, 0}, "drum"},
};

class WheelRayTest : public ::testing::TestWithParam<RayCase> {};

TEST_P(WheelRayTest, FindsWhatTheStockRayFinds) {
  const RayCase& c = GetParam();
  RayWorld world(c);
  const RayWorld::Seen stock = world.Stock(c.from, c.to);
  const RayWorld::Seen ours = world.Ours(c.from, c.to);
  EXPECT_EQ(ours.name, c.expected);
  EXPECT_EQ(stock.name, c.stockSees ? c.stockSees : c.expected) << "the case no longer shows what the stock ray does";
  if (ours.name.empty() || stock.name != ours.name) return;
  const btVector3 along = c.to - c.from;
  EXPECT_NEAR(ours.point.distance(c.from + along * ours.fraction), 0, kSlack);
  EXPECT_NEAR(ours.normal.length(), 1, 1e-5f);
  EXPECT_LT(ours.normal.dot(along), 0) << "the normal faces the ray";
  // How far the stock hit stands off the surface that ours lies on, out along its normal.
  const float standOff = (stock.point - ours.point).dot(ours.normal);
  EXPECT_GE(standOff, -kSlack);
  EXPECT_LE(standOff, kStockTolerance + kSlack);
  const float degrees = std::acos(std::min(1.0f, ours.normal.dot(stock.normal))) * 180 / SIMD_PI;
  EXPECT_LE(degrees, c.normalDegrees) << "stock normal " << stock.normal.x() << " " << stock.normal.y() << " "
                                     << stock.normal.z();
}

// A wheel of no radius and no travel casts a ray of no length, which has no direction to look in.
TEST(WheelRayLength, RayOfNoLengthHitsNothing) {
  RayWorld world({"no length", {kGround}, {0, -0.5f, 0}, {0, -0.5f, 0}, ""});
  EXPECT_EQ(world.Ours({0, -0.5f, 0}, {0, -0.5f, 0}).name, "");
  EXPECT_EQ(world.Ours({0, 1, 0}, {0, -0.5f, 0}).name, "ground");
}

INSTANTIATE_TEST_SUITE_P(Cases, WheelRayTest, ::testing::ValuesIn(kRayCases), [](const auto& info) {
  std::string name = info.param.name;
  for (char& ch : name) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
});

}  // namespace
}  // namespace chicane::test
