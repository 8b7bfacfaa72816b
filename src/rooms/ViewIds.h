#pragma once
// View ids: scene objects have fixed ids below kViewIdsPerActor, every player creates within
// its own range actor * kViewIdsPerActor + 1 .. actor * kViewIdsPerActor + 999.

#include <cstdint>

namespace chicane::rooms {

inline constexpr std::int32_t kViewIdsPerActor = 1000;
// So that every id of every range fits an int32.
inline constexpr std::int32_t kMaxActor = 2'000'000;

[[nodiscard]] constexpr bool IsSceneView(std::int32_t viewId) {
  return viewId > 0 && viewId < kViewIdsPerActor;
}
// The actor whose range holds the id, 0 for scene views and ids that are no one's.
[[nodiscard]] constexpr std::int32_t CreatorOf(std::int32_t viewId) {
  if (viewId < kViewIdsPerActor || viewId % kViewIdsPerActor == 0) return 0;
  return viewId / kViewIdsPerActor;
}

}  // namespace chicane::rooms
