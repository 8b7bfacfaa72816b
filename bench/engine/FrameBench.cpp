// The cost of the frame loop itself: a scene of N objects, each with one component that has
// an Update, stepped one 60 Hz frame at a time (about one physics step per frame).

#include <benchmark/benchmark.h>

#include "engine/Device.h"
#include "engine/EngineComponents.h"

namespace chicane {
namespace {

class Spinner : public Component {
 public:
  float angle = 0;
  void Update() override { angle += 90.0f * runtime().time().deltaTime; }
};

void BM_FrameWithUpdatingObjects(benchmark::State& state) {
  ComponentRegistry registry;
  RegisterEngineComponents(registry);
  ContentLibrary content;
  Device device(content, registry);
  for (int i = 0; i < state.range(0); ++i) {
    device.scene().CreateObject("o" + std::to_string(i)).AddComponent<Spinner>();
  }
  device.Frame(1.0f / 60.0f);
  for (auto _ : state) device.Frame(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithUpdatingObjects)->Arg(1000)->Arg(10000);

void BM_InstantiateAndDestroy(benchmark::State& state) {
  ComponentRegistry registry;
  RegisterEngineComponents(registry);
  ContentLibrary content;
  content.AddTemplate("Plate", {"Plate.json", nlohmann::json::parse(R"({"object": {"name": "Plate",
      "components": [{"type": "Text3D", "fields": {"text": "name"}}, {"type": "Renderer"}],
      "children": [{"name": "Icon", "components": [{"type": "Image"}]}]}})")});
  Device device(content, registry);
  for (auto _ : state) {
    GameObject* o = device.Instantiate("Plate", {1, 2, 3}, Quaternion::Identity());
    device.scene().Destroy(*o);
    device.Frame(1.0f / 60.0f);
  }
}
BENCHMARK(BM_InstantiateAndDestroy);

}  // namespace
}  // namespace chicane
