/*
 * Announces the collected meshes to the car's own object through an ordered run of messages,
 * ending with the one that applies the change.
 */
#include "tuning/DamageParts.h"

#include <cstdint>

#include "platform/GameObject.h"

namespace chicane {

void DamageParts::SetDamageParts() {
  const auto count = static_cast<std::int32_t>(deformMeshesList.size());
  // For three meshes the messages carry 3, then 0, 1 and 2.
  gameObject().SendMessage("SetDeformMeshesLength", {count});
  for (std::int32_t i = 0; i < count; ++i) gameObject().SendMessage("SetDeformMeshes", {i});
  gameObject().SendMessage("SetDeformation");
}

void DamageParts::SetNoDamageParts() {
  gameObject().SendMessage("ResetDeformMeshes");
  gameObject().SendMessage("SetDeformation");
}

}  // namespace chicane
