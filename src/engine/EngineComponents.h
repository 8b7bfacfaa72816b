#pragma once
// The engine's own component types: interface elements, renderers, animators, networked
// identity.

namespace chicane {

class ComponentRegistry;

void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace chicane
