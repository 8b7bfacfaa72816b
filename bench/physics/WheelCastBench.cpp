// One wheel's ray on the first track, cast by the game's exact wheel ray and by Bullet's stock
// ray test, side by side: the same Bullet world of the track's colliders (settled into the
// broadphase's fixed set, as a race's static track is), a chassis in the dynamic set, and the
// same rays straight down at the wheels' spacing along the route. Each iteration is one cast;
// the counter "hits" is the share of rays that found something, which both must agree on.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "physics/WheelRay.h"
#include "platform/Collider.h"
#include "platform/TrackRoute.h"
#include "support/ColliderBox.h"
#include "support/LayoutDevice.h"
#include "support/PlainCollisionWorld.h"
#include "support/StockWheelRay.h"

namespace chicane {
namespace {

constexpr int kWheelCastRays = 256;
constexpr float kWheelCastTrack = 0.8f;  // metres from a car's middle to its wheels
constexpr float kWheelCastAbove = 0.5f;  // the mount above the route's line
constexpr float kWheelCastLength = 0.58f;  // travel and radius of a car's wheel

struct WheelCastWorld {
  test::PlainCollisionWorld plain;
  btCollisionObject* chassis = nullptr;
  std::vector<std::pair<btVector3, btVector3>> rays;

  WheelCastWorld() {
    test::LayoutDevice layout;
    GameObject* track = layout.device.Instantiate("TrackN0", Vector3::Zero(), Quaternion::Identity());
    for (const Collider* c : track->GetComponentsInChildren<Collider>(true)) {
      const test::ColliderBox box = test::BoxOf(*c, nullptr);
      plain.Add(std::make_unique<btBoxShape>(box.half), box.pose,
                box.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0);
    }
    const std::vector<Vector3>& route = track->GetComponentInChildren<TrackRoute>()->points;
    const btVector3 start(route[0].x, route[0].y + 1, route[0].z);
    chassis = &plain.Add(std::make_unique<btBoxShape>(btVector3(0.9f, 0.4f, 2)),
                         btTransform(btQuaternion::getIdentity(), start));
    plain.Settle();
    plain.world.updateSingleAabb(chassis);
    for (int i = 0; i < kWheelCastRays; ++i) {
      const std::size_t k = route.size() * static_cast<std::size_t>(i) / kWheelCastRays;
      const Vector3 a = route[k];
      const Vector3 b = route[(k + 1) % route.size()];
      const Vector3 side = Cross(Vector3::Up(), b - a).Normalized() * (i % 2 ? kWheelCastTrack : -kWheelCastTrack);
      const btVector3 from(a.x + side.x, a.y + kWheelCastAbove, a.z + side.z);
      rays.emplace_back(from, from - btVector3(0, kWheelCastLength, 0));
    }
  }
};

void BM_WheelCast(benchmark::State& state) {
  WheelCastWorld w;
  test::StockWheelRay stock(w.plain.world, *w.chassis);
  WheelRay ours(w.plain.broadphase, *w.chassis);
  btVehicleRaycaster& ray = state.range(0) ? static_cast<btVehicleRaycaster&>(ours) : stock;
  state.SetLabel(state.range(0) ? "ours" : "stock");
  btVehicleRaycaster::btVehicleRaycasterResult result;
  std::size_t next = 0;
  std::int64_t hits = 0;
  for (auto _ : state) {
    const auto& [from, to] = w.rays[next];
    next = (next + 1) % w.rays.size();
    void* hit = ray.castRay(from, to, result);
    benchmark::DoNotOptimize(hit);
    hits += hit != nullptr;
  }
  state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WheelCast)->ArgName("ours")->Arg(0)->Arg(1);

}  // namespace
}  // namespace chicane
