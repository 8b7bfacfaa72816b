/*
 * Stores component types by name and finds them, and their fields, by exact match; an unknown name
 * gives nullptr.
 */
#include "platform/ComponentRegistry.h"

#include <algorithm>
#include <cassert>

namespace chicane {

const FieldEntry* ComponentRegistry::Type::FindField(std::string_view field) const {
  const auto it = std::find_if(fields.begin(), fields.end(),
                               [&](const FieldEntry& f) { return f.name == field; });
  return it == fields.end() ? nullptr : &*it;
}

void ComponentRegistry::Add(Type type) {
  // The key is copied before the type is moved from. A duplicate name leaves the first
  // registration in place.
  [[maybe_unused]] const bool added = types_.emplace(type.name, std::move(type)).second;
  assert(added && "a component type is registered once");
}

const ComponentRegistry::Type* ComponentRegistry::Find(std::string_view name) const {
  const auto it = types_.find(std::string(name));
  return it == types_.end() ? nullptr : &it->second;
}

}  // namespace chicane
