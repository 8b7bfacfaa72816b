/*
 * Registers the lobby and car synchronisation components, each under a string equal to its class
 * name. The string is separate from the C++ identifier, so renaming a class does not change it.
 */
#include "network/RegisterNetworkComponents.h"

#include "network/LobbyMenu.h"
#include "network/NetworkCar.h"
#include "network/NetworkCar2.h"
#include "network/NickNameField.h"
#include "network/RoomJoiner.h"
#include "platform/ComponentRegistry.h"

namespace chicane {

void RegisterNetworkComponents(ComponentRegistry& registry) {
  registry.Register<LobbyMenu>("LobbyMenu");
  registry.Register<RoomJoiner>("RoomJoiner");
  registry.Register<NickNameField>("NickNameField");
  registry.Register<NetworkCar>("NetworkCar");
  registry.Register<NetworkCar2>("NetworkCar2");
}

}  // namespace chicane
