#pragma once
// The object layers that game code gives meaning to. Every other layer is free for content;
// the physics world lets every pair of layers touch until told otherwise.

namespace chicane::layers {

inline constexpr int Default = 0;
// Parts that the tuning creates on a car for its look (rims, body kits). They belong to the
// car's picture only: content gives them no colliders, so that a tuned car drives exactly
// like its stock self.
inline constexpr int TuningParts = 9;

}  // namespace chicane::layers
