#pragma once

namespace chicane {

class ComponentRegistry;

// The garage's components, under the names content files give them.
void RegisterMenusComponents(ComponentRegistry& registry);

}  // namespace chicane
