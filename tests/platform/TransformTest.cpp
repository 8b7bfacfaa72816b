// World poses are kept between queries; what must never happen is a query that answers from a
// pose that an ancestor's change, a re-parenting or a scale has made old, or a moved node
// that a watching system is not told of. Each case below reads every node first, so that
// every cached pose is filled, then changes one thing and reads again.

#include "platform/Transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "support/TestDevice.h"

namespace chicane::test {
namespace {

Vector3 Mul(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

struct Pose {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale;
};

// The world pose walked up from the local poses on every call, with nothing kept.
Pose Walked(const Transform& t) {
  if (!t.parent()) return {t.localPosition(), t.localRotation(), t.localScale()};
  const Pose up = Walked(*t.parent());
  return {up.position + up.rotation * Mul(up.scale, t.localPosition()), up.rotation * t.localRotation(),
          Mul(up.scale, t.localScale())};
}

void ExpectNear(Vector3 a, Vector3 b, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// Two roots: A with a chain B, C, D below it, and E with F below it.
class CachedPoses : public ::testing::Test {
 protected:
  void SetUp() override {
    Device& device = t.Start();
    Scene& scene = device.scene();
    a = &scene.CreateObject("A").transform();
    b = &scene.CreateObject("B", a).transform();
    c = &scene.CreateObject("C", b).transform();
    d = &scene.CreateObject("D", c).transform();
    e = &scene.CreateObject("E").transform();
    f = &scene.CreateObject("F", e).transform();
    a->SetLocalPosition({10, 0, 0});
    a->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    b->SetLocalPosition({0, 1, 2});
    c->SetLocalPosition({1, 0, 0});
    c->SetLocalRotation(Quaternion::Euler(30, 0, 0));
    d->SetLocalPosition({0, 0, 3});
    e->SetLocalPosition({-5, 2, 0});
    f->SetLocalPosition({0, 0, 1});
  }

  [[nodiscard]] std::vector<Transform*> all() const { return {a, b, c, d, e, f}; }

  // Every node's cached answers against the walked pose, and TransformPoint with them.
  void ExpectFresh(const std::string& after) const {
    for (const Transform* n : all()) {
      const Pose want = Walked(*n);
      const std::string what = after + ", node " + n->gameObject().name;
      EXPECT_EQ(n->position(), want.position) << what;
      EXPECT_EQ(n->rotation(), want.rotation) << what;
      EXPECT_EQ(n->lossyScale(), want.scale) << what;
      const Vector3 p{0.5f, -1, 2};
      EXPECT_EQ(n->TransformPoint(p), want.position + want.rotation * Mul(want.scale, p)) << what;
      ExpectNear(n->InverseTransformPoint(n->TransformPoint(p)), p, what + ": inverse of TransformPoint");
    }
  }

  TestDevice t;
  Transform *a, *b, *c, *d, *e, *f;
};

TEST_F(CachedPoses, EveryChangeReachesTheWholeSubtreeAndNothingElse) {
  struct Case {
    std::string change;
    std::function<void()> apply;
  };
  const std::vector<Case> cases = {
      {"root moved", [&] { a->SetLocalPosition({3, 4, 5}); }},
      {"middle turned", [&] { b->SetLocalRotation(Quaternion::Euler(0, 0, 45)); }},
      {"middle scaled", [&] { b->SetLocalScale({2, 1, 0.5f}); }},
      {"root scaled", [&] { a->SetLocalScale({3, 3, 3}); }},
      {"leaf set in the world", [&] { d->SetPosition({1, 2, 3}); }},
      {"leaf turned in the world", [&] { d->SetRotation(Quaternion::Euler(10, 20, 30)); }},
      {"middle set in the world", [&] { c->SetPositionAndRotation({-1, -2, -3}, Quaternion::Euler(0, 45, 0)); }},
      {"subtree moved to the other root, world kept", [&] { c->SetParent(f, true); }},
      {"other root moved under the subtree's new parent", [&] { e->SetLocalPosition({0, 9, 0}); }},
      {"subtree moved back, local kept", [&] { c->SetParent(b, false); }},
      {"subtree made a root", [&] { c->SetParent(nullptr, true); }},
      {"former parent moved", [&] { b->SetLocalPosition({7, 7, 7}); }},
      {"root of the detached subtree moved", [&] { c->SetLocalPosition({0, 0, -4}); }},
      {"whole chain under one root again", [&] { e->SetParent(d, true); }},
      {"top of the chain turned", [&] { c->SetLocalRotation(Quaternion::Euler(0, 180, 0)); }},
  };
  ExpectFresh("set-up");
  for (const Case& k : cases) {
    k.apply();
    ExpectFresh(k.change);
  }
}

TEST_F(CachedPoses, AScaleStretchesTheOffsetsOfEveryNodeBelowIt) {
  const Vector3 before = d->position() - c->position();
  a->SetLocalScale({2, 2, 2});
  ExpectNear(d->position() - c->position(), before * 2, "grandchild's offset under a scaled root");
  EXPECT_EQ(d->lossyScale(), (Vector3{2, 2, 2}));
}

TEST_F(CachedPoses, ReparentingKeepsTheWorldPoseOrTheLocalPoseAsAsked) {
  const Vector3 world = c->position();
  const Quaternion turned = c->rotation();
  const Vector3 leaf = d->position();
  c->SetParent(f, true);
  ExpectNear(c->position(), world, "kept in the world");
  EXPECT_LT(Angle(c->rotation(), turned), 0.01f);
  ExpectNear(d->position(), leaf, "its child stays with it");

  const Vector3 local = c->localPosition();
  c->SetParent(a, false);
  EXPECT_EQ(c->localPosition(), local);
  ExpectNear(c->position(), a->TransformPoint(local), "local kept, world follows the new parent");
}

// What a system that mirrors watched nodes learns from the scene: every watched node whose pose
// changed, through its own change or an ancestor's, and nothing else.
TEST_F(CachedPoses, TheSceneNotesEveryWatchedNodeThatMovedAndNoOther) {
  Scene& scene = t.device->scene();
  for (Transform* n : {b, d, f}) n->SetWatched(true);
  const auto moved = [&] {
    std::set<std::string> names;
    for (const Transform* n : scene.TakeMovedNodes()) names.insert(n->gameObject().name);
    for (const Transform* n : all()) (void)n->position();  // as the system reads what it mirrors
    return names;
  };
  (void)moved();
  EXPECT_EQ(moved(), std::set<std::string>{}) << "queries alone move nothing";

  struct Case {
    std::string change;
    std::function<void()> apply;
    std::set<std::string> noted;
  };
  const std::vector<Case> cases = {
      {"root moved", [&] { a->SetLocalPosition({1, 2, 3}); }, {"B", "D"}},
      {"unwatched middle turned", [&] { c->SetLocalRotation(Quaternion::Euler(0, 30, 0)); }, {"D"}},
      {"other root scaled", [&] { e->SetLocalScale({2, 2, 2}); }, {"F"}},
      {"leaf moved to the other root", [&] { d->SetParent(f, false); }, {"D"}},
      {"twice between two reads", [&] {
         e->SetLocalPosition({0, 1, 0});
         e->SetLocalPosition({0, 2, 0});
       }, {"D", "F"}},
      {"watching ended", [&] {
         b->SetWatched(false);
         a->SetLocalPosition({0, 0, 0});
       }, {}},
  };
  for (const Case& k : cases) {
    k.apply();
    EXPECT_EQ(moved(), k.noted) << k.change;
  }

  // A node noted and then ended is not handed out after the end of the frame.
  f->SetLocalPosition({5, 5, 5});
  scene.Destroy(d->gameObject());
  t.device->Frame(0.02f);
  const std::vector<Transform*> left = scene.TakeMovedNodes();
  EXPECT_EQ(left, std::vector<Transform*>{f});
}

// Marking a subtree stale stops once the nodes it has reached have no fresh child left, so
// what matters is a child read while its siblings were not, at either end of the list, one
// below an unread child, and nodes that changed parent while fresh.
TEST(FreshChildren, AMoveReachesEveryChildReadSinceTheLastMoveWhereverItStands) {
  TestDevice t;
  Scene& scene = t.Start().scene();
  Transform& hub = scene.CreateObject("Hub").transform();
  std::vector<Transform*> kids;
  for (int i = 0; i < 5; ++i) {
    kids.push_back(&scene.CreateObject("K" + std::to_string(i), &hub).transform());
    kids.back()->SetLocalPosition({static_cast<float>(i), 1, 0});
    kids.back()->SetLocalRotation(Quaternion::Euler(0, 20.0f * static_cast<float>(i), 0));
  }
  Transform& grandchild = scene.CreateObject("G", kids[2]).transform();
  grandchild.SetLocalPosition({0, 0, 2});
  Transform& other = scene.CreateObject("Other").transform();
  std::vector<Transform*> every = kids;
  every.insert(every.end(), {&hub, &grandchild, &other});
  const auto expectFresh = [&](const std::string& what) {
    for (const Transform* n : every) {
      EXPECT_EQ(n->position(), Walked(*n).position) << what << ", node " << n->gameObject().name;
      EXPECT_EQ(n->rotation(), Walked(*n).rotation) << what << ", node " << n->gameObject().name;
    }
  };

  struct Case {
    std::string read;
    std::vector<Transform*> nodes;
  };
  const std::vector<Case> cases = {
      {"nothing", {}},          {"the last child", {kids[4]}}, {"the first child", {kids[0]}},
      {"two apart", {kids[1], kids[3]}}, {"the grandchild alone", {&grandchild}}, {"everything", every},
  };
  float x = 0;
  for (const Case& k : cases) {
    for (Transform* n : k.nodes) (void)n->position();
    hub.SetLocalPosition({x += 1, 0, 0});
    hub.SetLocalRotation(Quaternion::Euler(0, 10 * x, 0));
    expectFresh("after reading " + k.read);
  }

  struct Step {
    std::string change;
    std::function<void()> apply;
  };
  const std::vector<Step> steps = {
      {"a read child made a root", [&] { kids[4]->SetParent(nullptr, true); }},
      {"its former parent moved", [&] { hub.SetLocalPosition({0, 5, 0}); }},
      {"a read root put under a read node", [&] { kids[4]->SetParent(&other, false); }},
      {"its new parent moved", [&] { other.SetLocalPosition({3, 0, 3}); }},
      {"a read child moved to a read parent, world kept", [&] { kids[3]->SetParent(&other, true); }},
      {"both parents moved", [&] {
         hub.SetLocalPosition({1, 1, 1});
         other.SetLocalRotation(Quaternion::Euler(0, 90, 0));
       }},
      {"the read grandchild's parent moved to the other root", [&] { kids[2]->SetParent(&other, false); }},
      {"the other root moved", [&] { other.SetLocalPosition({-2, 0, 0}); }},
  };
  for (const Step& k : steps) {
    for (const Transform* n : every) (void)n->position();
    k.apply();
    expectFresh(k.change);
  }

  // A read child that ends leaves its parent's count at the end of the frame.
  for (const Transform* n : every) (void)n->position();
  scene.Destroy(kids[1]->gameObject());
  t.device->Frame(0.02f);
  std::erase(every, kids[1]);
  (void)kids[0]->position();
  hub.SetLocalPosition({4, 4, 4});
  expectFresh("after a read child ended");
}

}  // namespace
}  // namespace chicane::test
