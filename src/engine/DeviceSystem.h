#pragma once
// A part of the engine that takes its turn in the Device's frame: the physics world, the
// bridge to the room networking service. Systems run in the order they were added.

namespace chicane {

class DeviceSystem {
 public:
  virtual ~DeviceSystem() = default;

  virtual void DeliverIncoming() {}              // frame step 1
  virtual void PhysicsStep(float /*seconds*/) {} // frame step 2, after FixedUpdate
  virtual void SendOutgoing() {}                 // frame step 5
  virtual void SceneUnloading() {}               // before the old scene's objects end
  virtual void SceneLoaded() {}                  // after the new scene's objects woke
};

}  // namespace chicane
