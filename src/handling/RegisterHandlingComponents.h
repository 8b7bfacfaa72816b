#pragma once
// The handling and presentation components that content files may name.

namespace chicane {

class ComponentRegistry;

void RegisterHandlingComponents(ComponentRegistry& registry);

}  // namespace chicane
