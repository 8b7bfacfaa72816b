#pragma once
// The combat components that content files may name.

namespace chicane {

class ComponentRegistry;

void RegisterCombatComponents(ComponentRegistry& registry);

}  // namespace chicane
