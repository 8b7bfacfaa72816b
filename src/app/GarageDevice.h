#pragma once
// A player's Device for the headless garages and menu: the profile of a data folder, the shipped
// content, the game's components, and an in-process room server for the lobby a garage
// leads to (a garage itself is offline).

#include <functional>
#include <memory>
#include <string>

#include "app/GameSetup.h"
#include "engine/ContentLibrary.h"
#include "engine/Device.h"
#include "platform/ComponentRegistry.h"
#include "rooms/LoopbackHub.h"

namespace chicane::app {

struct GarageDevice {
  ContentLibrary content;
  ComponentRegistry registry;
  rooms::LoopbackHub hub{rooms::LoopbackOptions{}};
  std::unique_ptr<Device> device;
};

// Throws StoreError when the data folder cannot hold a profile and ContentError when the
// content does not load. `adjust` may change the Device's options before it is made.
[[nodiscard]] std::unique_ptr<GarageDevice> OpenGarageDevice(
    const std::string& data, const std::string& program,
    const std::function<void(PlayerDeviceOptions&)>& adjust = {});

}  // namespace chicane::app
