/*
 * Registers the physics component types under their names, and gives a Device a Bullet world of
 * its own.
 */
#include "physics/PhysicsSetup.h"

#include "engine/Device.h"
#include "physics/BulletWorld.h"
#include "platform/BasicCarController.h"
#include "platform/ChaseCamera.h"
#include "platform/Collider.h"
#include "platform/ComponentRegistry.h"
#include "platform/ComputerDriver.h"
#include "platform/DashboardInput.h"
#include "platform/Rigidbody.h"
#include "platform/TrackCheckpoint.h"
#include "platform/TrackRoad.h"
#include "platform/TrackRoute.h"
#include "platform/VehicleController.h"
#include "platform/WheelCollider.h"

namespace chicane {

// A component's string is its key in the registry, so renaming one here also means renaming it
// wherever it is looked up.
void RegisterPhysicsComponents(ComponentRegistry& registry) {
  registry.Register<Rigidbody>("Rigidbody");
  registry.Register<Collider>("Collider");
  registry.Register<WheelCollider>("WheelCollider");
  registry.Register<VehicleController>("VehicleController");
  registry.Register<BasicCarController>("BasicCarController");
  registry.Register<ComputerDriver>("ComputerDriver");
  registry.Register<ChaseCamera>("ChaseCamera");
  registry.Register<DashboardInput>("DashboardInput");
  registry.Register<TrackCheckpoint>("TrackCheckpoint");
  registry.Register<TrackRoad>("TrackRoad");
  registry.Register<TrackRoute>("TrackRoute");
}

BulletWorld& InstallPhysics(Device& device) {
  auto world = std::make_unique<BulletWorld>(device);
  // Taken before the move, which leaves `world` empty. The object itself stays where it is on the
  // heap, so the reference holds for as long as the Device keeps the system.
  BulletWorld& ref = *world;
  device.AddSystem(std::move(world));
  return ref;
}

}  // namespace chicane
