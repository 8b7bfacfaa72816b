#pragma once
// The pieces of content that every car generator writes the same way: numbers as an author
// would type them, colours, renderers with their material, the solids they draw, and objects
// with a position, components and children.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Math.h"

namespace chicane::cargen {

using json = nlohmann::ordered_json;

// Numbers as an author would type them, not as their nearest float prints.
[[nodiscard]] double Round(float v);
[[nodiscard]] json Rgba(const Color& c);
[[nodiscard]] json Xyz(const Vector3& v);
[[nodiscard]] json Colors(const std::vector<Color>& palette);

[[nodiscard]] json Renderer(const std::string& material, json colors = json::object(), json textures = json::object());

// The solid that a renderer draws (see MeshShape): 0 a box, 1 a cylinder across the car, 2 a
// flat plate.
enum Form { kBox = 0, kCylinder = 1, kPlate = 2 };
[[nodiscard]] json Shape(Form form, const Vector3& center, const Vector3& size);

[[nodiscard]] json Object(const std::string& name, const Vector3& position, json components = json::array(),
                          json children = json::array());

[[nodiscard]] std::string Numbered(const std::string& stem, int k);

// A template file's document.
[[nodiscard]] json Document(json object);

}  // namespace chicane::cargen
