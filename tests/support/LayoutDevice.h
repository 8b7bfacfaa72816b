#pragma once
// A Device without physics over the shipped content: it only lays objects out, for the
// programs that read the game's volumes into Bullet worlds of their own.

#include "engine/ContentLibrary.h"
#include "engine/Device.h"
#include "engine/EngineComponents.h"
#include "physics/PhysicsSetup.h"
#include "platform/ComponentRegistry.h"
#include "platform/PhysicsWorld.h"
#include "race/RegisterRaceComponents.h"

namespace chicane::test {

struct LayoutDevice {
  LayoutDevice() {
    RegisterEngineComponents(registry);
    RegisterPhysicsComponents(registry);
    RegisterRaceComponents(registry);
    device.services().Provide<IPhysicsWorld>(nullptr);
  }

  ComponentRegistry registry;
  const ContentLibrary content = ContentLibrary::FromFolder(ContentLibrary::DefaultFolder());
  Device device{content, registry};
};

}  // namespace chicane::test
