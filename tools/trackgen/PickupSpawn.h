#pragma once
// A spawn point for pickups: its networked identity (a fixed view id), the master client's
// spawner, a marker that play hides, and the pickups it chooses from, as sleeping copies of
// their templates under "Choices".

#include <string>

#include "ContentJson.h"

namespace chicane::trackgen {

// `path` is the spawn point's own path from the root of the document it goes into, which is
// where its references to its choices start.
[[nodiscard]] json PickupSpawn(const std::string& name, const std::string& path, Vector3 position, float yaw,
                               int viewId);

}  // namespace chicane::trackgen
