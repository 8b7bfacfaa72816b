#pragma once
// The progress components that content files may name.

namespace chicane {

class ComponentRegistry;

void RegisterProgressComponents(ComponentRegistry& registry);

}  // namespace chicane
