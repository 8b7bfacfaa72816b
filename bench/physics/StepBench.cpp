// Physics steps per second on one Device racing on the first track: cars under the computer
// driver on the start slots, and kinematic copies of other devices' cars that a state stream
// would move, set along the route a little further every step. Each iteration is one frame of
// one physics step; items per second are physics steps per second.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Device.h"
#include "engine/EngineComponents.h"
#include "physics/PhysicsSetup.h"
#include "platform/ComputerDriver.h"
#include "platform/TrackRoute.h"
#include "platform/VehicleController.h"
#include "platform/WheelCollider.h"
#include "race/RegisterRaceComponents.h"

namespace chicane {
namespace {

constexpr float kStep = 0.02f;
constexpr float kCopySpeed = 40;  // m/s along the route

// The first track and the car bodies: only the physical content, without the race scene.
ContentLibrary TrackContent() {
  const ContentLibrary all = ContentLibrary::FromFolder(ContentLibrary::DefaultFolder());
  ContentLibrary content;
  for (const auto& [name, doc] : all.templates()) {
    if (name == "TrackN0" || name.starts_with("CarBody")) content.AddTemplate(name, doc);
  }
  return content;
}

struct Copy {
  GameObject* car;
  float along;  // metres along the route
};

// Where the route is `along` metres from its first point, facing along it.
void PlaceOnRoute(const std::vector<Vector3>& route, float along, Transform& node) {
  float walked = 0;
  for (std::size_t i = 0;; i = (i + 1) % route.size()) {
    const Vector3 a = route[i];
    const Vector3 b = route[(i + 1) % route.size()];
    const float length = Distance(a, b);
    if (walked + length >= along && length > 0) {
      node.SetPositionAndRotation(Lerp(a, b, (along - walked) / length), Quaternion::LookRotation(b - a));
      return;
    }
    walked += length;
  }
}

void BM_PhysicsSteps(benchmark::State& state) {
  const int driven = static_cast<int>(state.range(0));
  const int copies = static_cast<int>(state.range(1));
  ComponentRegistry registry;
  RegisterEngineComponents(registry);
  RegisterPhysicsComponents(registry);
  RegisterRaceComponents(registry);
  const ContentLibrary content = TrackContent();
  if (!content.Template("TrackN0")) {
    state.SkipWithError("no TrackN0 in the content folder");
    return;
  }
  Device device(content, registry);
  InstallPhysics(device);
  GameObject* track = device.Instantiate("TrackN0", Vector3::Zero(), Quaternion::Identity());
  const std::vector<Vector3>& route = track->GetComponentInChildren<TrackRoute>()->points;
  float lap = 0;
  for (std::size_t i = 0; i < route.size(); ++i) lap += Distance(route[i], route[(i + 1) % route.size()]);

  for (int k = 0; k < driven; ++k) {
    const Transform* slot = track->transform().Find("StartSlots/Slot" + std::to_string(k + 1));
    device.Instantiate("CarBody" + std::to_string(k % 4), slot->position(), slot->rotation(),
                       [](GameObject& car) { car.AddComponent<ComputerDriver>(); });
  }
  std::vector<Copy> moved;
  for (int k = 0; k < copies; ++k) {
    GameObject* car = device.Instantiate("CarBody" + std::to_string(k % 4), Vector3::Zero(), Quaternion::Identity(),
                                         [](GameObject& copy) {
                                           copy.GetComponent<VehicleController>()->canControl = false;
                                           for (auto* wheel : copy.GetComponentsInChildren<WheelCollider>(true)) {
                                             wheel->SetEnabled(false);
                                           }
                                         });
    moved.push_back({car, lap * static_cast<float>(k) / static_cast<float>(copies)});
  }
  const auto frame = [&] {
    for (Copy& c : moved) {
      c.along = std::fmod(c.along + kCopySpeed * kStep, lap);
      PlaceOnRoute(route, c.along, c.car->transform());
    }
    device.Frame(kStep);
  };
  for (int i = 0; i < 100; ++i) frame();  // off the grid and up to speed

  for (auto _ : state) frame();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsSteps)->ArgNames({"driven", "copies"})->Args({4, 12})->Args({4, 0})->Args({0, 12})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace chicane
