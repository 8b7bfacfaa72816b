#pragma once
// A Device with physics and small worlds built in code: a ground slab, box volumes and cars
// made of components, so that each test shows its case without any generated track.

#include <memory>
#include <string>
#include <vector>

#include "engine/ContentLibrary.h"
#include "engine/Device.h"
#include "engine/EngineComponents.h"
#include "physics/PhysicsSetup.h"
#include "platform/Collider.h"
#include "platform/ComponentRegistry.h"
#include "platform/Rigidbody.h"
#include "platform/Scene.h"
#include "platform/VehicleController.h"
#include "platform/WheelCollider.h"

namespace chicane::test {

// Remembers every trigger entry it hears of, by the other collider's object name.
class TriggerLog : public Component {
 public:
  std::vector<std::string> entered;
  std::vector<Collider*> others;

 protected:
  void OnTriggerEnter(Collider& other) override {
    entered.push_back(other.gameObject().name);
    others.push_back(&other);
  }
};

struct PhysicsDevice {
  static constexpr float kStep = 0.02f;

  ComponentRegistry registry;
  ContentLibrary content;
  std::unique_ptr<Device> device;

  PhysicsDevice() {
    RegisterEngineComponents(registry);
    RegisterPhysicsComponents(registry);
    device = std::make_unique<Device>(content, registry);
    InstallPhysics(*device);
  }

  [[nodiscard]] Scene& scene() const { return device->scene(); }
  void Steps(int count) const {
    for (int i = 0; i < count; ++i) device->Frame(kStep);
  }

  // A box volume at a world position; static unless a Rigidbody is added to it.
  GameObject& Box(const std::string& name, Vector3 position, Vector3 size, bool trigger = false) const {
    GameObject& object = scene().CreateObject(name);
    object.transform().SetPosition(position);
    auto& collider = object.AddComponent<Collider>();
    collider.size = size;
    collider.isTrigger = trigger;
    return object;
  }

  // A flat slab whose top is the plane y = 0.
  GameObject& Ground(float extent = 400) const {
    GameObject& ground = Box("Ground", {0, -0.5f, 0}, {extent, 1, extent});
    ground.GetComponent<Collider>()->friction = 0.9f;
    return ground;
  }

  // A car of 1.8 × 4.2 m: a solid chassis box, four wheels and a vehicle controller, its
  // wheels on the ground plane when `position.y` is 0.
  GameObject& Car(const std::string& name, Vector3 position, float yawDeg = 0, float mass = 1200) const {
    GameObject& car = scene().CreateObject(name);
    car.transform().SetPositionAndRotation(position + Vector3{0, 0.55f, 0}, Quaternion::Euler(0, yawDeg, 0));
    car.AddComponent<Rigidbody>().mass = mass;
    auto& chassis = car.AddComponent<Collider>();
    chassis.size = {1.8f, 0.7f, 4.2f};
    chassis.center = {0, 0.25f, 0};
    auto& vc = car.AddComponent<VehicleController>();
    const Vector3 mounts[4] = {{-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
    WheelCollider* wheels[4] = {};
    for (int i = 0; i < 4; ++i) {
      GameObject& mount = scene().CreateObject(name + "Wheel" + std::to_string(i), &car.transform());
      mount.transform().SetLocalPosition(mounts[i]);
      wheels[i] = &mount.AddComponent<WheelCollider>();
    }
    vc.frontLeftCollider = wheels[0];
    vc.frontRightCollider = wheels[1];
    vc.rearLeftCollider = wheels[2];
    vc.rearRightCollider = wheels[3];
    return car;
  }
};

// A copy of another device's car: its controller is off this device's control and its
// wheels have no physics, so only its node, set from outside, moves it.
inline void MakeCopy(GameObject& car) {
  auto* vc = car.GetComponent<VehicleController>();
  vc->canControl = false;
  for (int i = 0; i < 4; ++i) vc->wheelCollider(static_cast<WheelPosition>(i))->SetEnabled(false);
}

}  // namespace chicane::test
