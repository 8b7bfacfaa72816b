#pragma once
// What a car's tuning shows, as the tests read it: a category shows one variant by switching
// its object on and the others off, and a part made from a template hangs at its mount point.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "tuning/BonusPart.h"

namespace chicane::test {

using Indexes = std::vector<int>;

// The positions in `list` whose object is itself active, in order.
[[nodiscard]] inline Indexes Shown(const std::vector<GameObject*>& list) {
  Indexes shown;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i]->activeSelf()) shown.push_back(static_cast<int>(i));
  }
  return shown;
}
[[nodiscard]] inline Indexes Shown(const std::vector<BonusPart>& list) {
  std::vector<GameObject*> objects;
  for (const BonusPart& part : list) objects.push_back(part.object);
  return Shown(objects);
}

// The names of the objects made at a mount point, in child order.
[[nodiscard]] inline std::vector<std::string> Mounted(const Transform* mount) {
  std::vector<std::string> names;
  for (const Transform* child : mount->children()) names.push_back(child->gameObject().name);
  return names;
}

}  // namespace chicane::test
