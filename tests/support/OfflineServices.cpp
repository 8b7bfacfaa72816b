/*
 * Fills in the services that a Device playing alone needs, with real random numbers and progress
 * but no network.
 */
#include "support/OfflineServices.h"

#include <memory>

#include "engine/Device.h"
#include "platform/AdNetworkA.h"
#include "platform/AdNetworkB.h"
#include "platform/DeviceRandom.h"
#include "platform/NetworkObjects.h"
#include "platform/rooms/RoomService.h"
#include "progress/ProgressContext.h"
#include "progress/SystemLocalClock.h"

namespace chicane::test {

void InstallOfflineServices(Device& device, std::uint64_t seed) {
  DeviceRandom::Install(device, seed);
  ProgressContext::Install(device, ProgressSettings{}, std::make_unique<SystemLocalClock>());
  // This and the next three are registered as null, so each type has an entry saying that there is
  // no such service.
  device.services().Provide<NetworkObjects>(nullptr);
  device.services().Provide<RoomService>(nullptr);
  device.services().Provide<AdNetworkA>(nullptr);
  device.services().Provide<AdNetworkB>(nullptr);
}

}  // namespace chicane::test
