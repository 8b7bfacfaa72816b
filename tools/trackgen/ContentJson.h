#pragma once
// The pieces of scene content that every generated track is made of, as JSON: numbers
// rounded to centimetres, vectors, turns about the vertical, collider boxes and their look.

#include <string>

#include <nlohmann/json.hpp>

#include "platform/Math.h"

namespace chicane::trackgen {

using json = nlohmann::ordered_json;

// Centimetres are enough for content; whole numbers are written without a fraction.
[[nodiscard]] json R(float v);
[[nodiscard]] json Vec(Vector3 v);
// Degrees about the vertical of a horizontal direction (0 along z, 90 along x).
[[nodiscard]] float Yaw(Vector3 d);
[[nodiscard]] json Turned(float yaw);

// An object turned by `yaw` holding a collider box of `size` at `center`, with further
// collider fields in `extra`.
[[nodiscard]] json Box(const std::string& name, Vector3 position, float yaw, Vector3 center, Vector3 size,
                       json extra = json::object());
// What makes `object` visible: a box drawn in one colour.
void Shown(json& object, const float (&color)[3], Vector3 center, Vector3 size);

}  // namespace chicane::trackgen
