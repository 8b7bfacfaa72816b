#include "app/GameSetup.h"

#include "ads/RegisterAdsComponents.h"
#include "combat/RegisterCombatComponents.h"
#include "engine/EngineComponents.h"
#include "engine/NetworkBridge.h"
#include "handling/RegisterHandlingComponents.h"
#include "menus/RegisterMenusComponents.h"
#include "network/RegisterNetworkComponents.h"
#include "physics/PhysicsSetup.h"
#include "platform/DeviceRandom.h"
#include "platform/NetworkObjects.h"
#include "platform/TextureDownloads.h"
#include "progress/ProgressContext.h"
#include "progress/RegisterProgressComponents.h"
#include "progress/SystemLocalClock.h"
#include "race/RegisterRaceComponents.h"
#include "services/AdSimulation.h"
#include "services/GamesClient.h"
#include "services/GamesPictures.h"
#include "social/RegisterSocialComponents.h"
#include "tuning/RegisterTuningComponents.h"

namespace chicane::app {

void RegisterGameComponents(ComponentRegistry& registry) {
  RegisterEngineComponents(registry);
  RegisterPhysicsComponents(registry);
  RegisterProgressComponents(registry);
  RegisterTuningComponents(registry);
  RegisterNetworkComponents(registry);
  RegisterRaceComponents(registry);
  RegisterHandlingComponents(registry);
  RegisterCombatComponents(registry);
  RegisterSocialComponents(registry);
  RegisterMenusComponents(registry);
  RegisterAdsComponents(registry);
}

std::unique_ptr<Device> MakePlayerDevice(PlayerDeviceOptions options) {
  DeviceOptions d;
  d.content = options.content;
  d.registry = options.registry;
  d.prefs = std::move(options.prefs);
  d.app = std::move(options.app);
  d.setUp = "app::MakePlayerDevice";
  auto device = std::make_unique<Device>(std::move(d));
  InstallPhysics(*device);
  DeviceRandom::Install(*device, options.seed);
  NetworkBridge::Install(*device, std::move(options.rooms));
  ProgressContext::Install(*device, std::move(options.progress),
                           options.clock ? std::move(options.clock) : std::make_unique<SystemLocalClock>());
  services::AdSimulation::Install(*device, options.ads);
  if (options.games) {
    auto client = std::make_unique<games::GamesClient>(std::move(options.games), std::move(options.gamesAddress),
                                                       device->prefs(), device->time());
    games::GamesClient& games = *client;
    device->AddSystem(std::move(client));
    device->services().Provide<GamesService>(&games);
    device->services().Keep<TextureDownloads>(std::make_unique<games::GamesPictures>(games));
  } else {
    device->services().Provide<GamesService>(nullptr);
    device->services().Provide<TextureDownloads>(nullptr);
  }
  return device;
}

std::unique_ptr<Device> MakeGeometryDevice(const ContentLibrary& content, const ComponentRegistry& registry,
                                           std::string setUp) {
  DeviceOptions d;
  d.content = &content;
  d.registry = &registry;
  d.setUp = std::move(setUp);
  auto device = std::make_unique<Device>(std::move(d));
  InstallPhysics(*device);
  device->services().Provide<NetworkObjects>(nullptr);
  device->services().Provide<RoomService>(nullptr);
  return device;
}

}  // namespace chicane::app
