#pragma once
// The race components that content files may name.

namespace chicane {

class ComponentRegistry;

void RegisterRaceComponents(ComponentRegistry& registry);

}  // namespace chicane
