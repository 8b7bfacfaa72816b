#pragma once
// The advertising components that content files may name.

namespace chicane {

class ComponentRegistry;

void RegisterAdsComponents(ComponentRegistry& registry);

}  // namespace chicane
