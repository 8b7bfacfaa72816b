#pragma once
// A Device over content built in the test itself, and a component that records its hooks.

#include <memory>
#include <string>
#include <vector>

#include "engine/ContentLibrary.h"
#include "engine/Device.h"
#include "engine/EngineComponents.h"
#include "platform/ComponentRegistry.h"

namespace chicane::test {

using Journal = std::vector<std::string>;

// Writes each hook call to its Device's log as "label:Hook".
class Recorder : public Component {
 public:
  std::string label = "r";
  int updates = 0;
  int fixedUpdates = 0;

  static void Fields(auto& f) { f.Field("label", &Recorder::label); }

 protected:
  void Note(const char* hook) {
    runtime().log().Write(label + ":" + hook);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override {
    ++fixedUpdates;
    Note("FixedUpdate");
  }
  void Update() override {
    ++updates;
    Note("Update");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

inline ContentLibrary::Document Doc(std::string file, std::string json) {
  return {std::move(file), nlohmann::json::parse(json)};
}

struct TestDevice {
  ComponentRegistry registry;
  ContentLibrary content;
  std::unique_ptr<Device> device;

  TestDevice() {
    RegisterEngineComponents(registry);
    registry.Register<Recorder>("Recorder");
  }
  Device& Start() {
    device = std::make_unique<Device>(content, registry);
    return *device;
  }
  // The log lines written since the last call.
  Journal Take() {
    Journal lines = device->log().Lines();
    device->log().Clear();
    return lines;
  }
};

}  // namespace chicane::test
