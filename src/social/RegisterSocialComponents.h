#pragma once
// The social components that content files may name.

namespace chicane {

class ComponentRegistry;

void RegisterSocialComponents(ComponentRegistry& registry);

}  // namespace chicane
