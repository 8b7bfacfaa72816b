#pragma once

namespace chicane {

class ComponentRegistry;

// The lobby's and the car synchronisation's component types.
void RegisterNetworkComponents(ComponentRegistry& registry);

}  // namespace chicane
