/*
 * Looks component types up by name and registers the engine's own under theirs.
 * RegisterEngineComponents() fills a registry, after which Find() gives the type for a name and
 * FindField() a field within that type. Both need the exact name and return nullptr for an unknown
 * one.
 */
#include "engine/ComponentRegistry.h"

#include <algorithm>
#include <cassert>

#include "platform/ActiveSwitch.h"
#include "platform/Animator.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Image.h"
#include "platform/InputField.h"
#include "platform/LayoutRect.h"
#include "platform/MeshShape.h"
#include "platform/NetworkView.h"
#include "platform/Renderer.h"
#include "platform/Text3D.h"
#include "platform/TextLabel.h"
#include "platform/Toggle.h"

namespace chicane {

const FieldEntry* ComponentRegistry::Type::FindField(std::string_view field) const {
  const auto it = std::find_if(fields.begin(), fields.end(),
                               [&](const FieldEntry& f) { return f.name == field; });
  // Points into the type's own list, so it must not outlive the type or a change to that list.
  return it == fields.end() ? nullptr : &*it;
}

void ComponentRegistry::Add(Type type) {
  // The key is copied from the name before the type is moved, as a pair builds its first member
  // first.
  [[maybe_unused]] const bool added = types_.emplace(type.name, std::move(type)).second;
  // Where asserts are off, a second type of the same name is dropped and the first stays.
  assert(added && "a component type is registered once");
}

const ComponentRegistry::Type* ComponentRegistry::Find(std::string_view name) const {
  const auto it = types_.find(std::string(name));
  return it == types_.end() ? nullptr : &it->second;
}

void RegisterEngineComponents(ComponentRegistry& registry) {
  registry.Register<ActiveSwitch>("ActiveSwitch");
  registry.Register<Animator>("Animator");
  registry.Register<Button>("Button");
  registry.Register<Camera>("Camera");
  registry.Register<Image>("Image");
  registry.Register<InputField>("InputField");
  registry.Register<LayoutRect>("LayoutRect");
  registry.Register<MeshShape>("MeshShape");
  registry.Register<NetworkView>("NetworkView");
  registry.Register<Renderer>("Renderer");
  registry.Register<Text3D>("Text3D");
  registry.Register<TextLabel>("TextLabel");
  registry.Register<Toggle>("Toggle");
}

}  // namespace chicane
