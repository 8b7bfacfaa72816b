// The cost of the frame loop itself: a scene of N objects, each with one component that has
// an Update, stepped one 60 Hz frame at a time (about one physics step per frame), and beside
// it in the same iterations N bare objects whose virtual Update does the same work.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/Device.h"
#include "engine/EngineComponents.h"
#include "measure/SideBySide.h"

namespace chicane {
namespace {

class Spinner : public Component {
 public:
  float angle = 0;
  void Update() override { angle += 90.0f * runtime().time().deltaTime; }
};

// The baseline: one virtual call per object, each object on the heap by itself, reading the
// frame time through a pointer as a component reads it through its Device.
class BareUpdate {
 public:
  virtual ~BareUpdate() = default;
  virtual void Update() = 0;
};

class BareSpinner final : public BareUpdate {
 public:
  explicit BareSpinner(const FrameClock& clock) : clock_(clock) {}
  float angle = 0;
  void Update() override { angle += 90.0f * clock_.deltaTime; }

 private:
  const FrameClock& clock_;
};

void BM_FrameWithUpdatingObjects(benchmark::State& state) {
  ComponentRegistry registry;
  RegisterEngineComponents(registry);
  ContentLibrary content;
  Device device(content, registry);
  std::vector<std::unique_ptr<BareUpdate>> bare;
  for (int i = 0; i < state.range(0); ++i) {
    device.scene().CreateObject("o" + std::to_string(i)).AddComponent<Spinner>();
    bare.push_back(std::make_unique<BareSpinner>(device.time()));
  }
  device.Frame(1.0f / 60.0f);
  bench::SideBySide(10).Run(
      state, [&] { device.Frame(1.0f / 60.0f); },
      [&] {
        for (auto& b : bare) b->Update();
        benchmark::ClobberMemory();
      });
  state.SetItemsProcessed(state.iterations() * 10 * state.range(0));
}
BENCHMARK(BM_FrameWithUpdatingObjects)->Arg(1000)->Arg(10000)->UseManualTime();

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
