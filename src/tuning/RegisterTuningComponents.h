#pragma once
// The tuning components that content files may name.

namespace chicane {

class ComponentRegistry;

void RegisterTuningComponents(ComponentRegistry& registry);

}  // namespace chicane
