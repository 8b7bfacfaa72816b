/*
 * Builds the JSON pieces of the generated content: numbers, colours and vectors become plain
 * values, which are then wrapped into components, objects and a document, with keys left out where
 * their value is zero or empty.
 */
#include "ContentJson.h"

#include <cmath>

namespace chicane::cargen {

// Scales as a double, since 0.33f widens to 0.3300000131 and only rounding there gives 0.33; sizes
// below 0.00005 become zero.
double Round(float v) { return std::round(static_cast<double>(v) * 1e4) / 1e4; }

json Rgba(const Color& c) { return json::array({Round(c.r), Round(c.g), Round(c.b), Round(c.a)}); }

json Xyz(const Vector3& v) { return json::array({Round(v.x), Round(v.y), Round(v.z)}); }

json Colors(const std::vector<Color>& palette) {
  // Starts as an array, so that an empty palette gives [] and not null.
  json list = json::array();
  for (const Color& c : palette) list.push_back(Rgba(c));
  return list;
}

json Renderer(const std::string& material, json colors, json textures) {
  json m = {{"name", material}};
  if (!colors.empty()) m["colors"] = std::move(colors);
  if (!textures.empty()) m["textures"] = std::move(textures);
  return {{"type", "Renderer"}, {"fields", {{"material", std::move(m)}}}};
}

json Shape(Form form, const Vector3& center, const Vector3& size) {
  json fields = {{"size", Xyz(size)}};
  if (form != kBox) fields["form"] = static_cast<int>(form);
  if (center != Vector3::Zero()) fields["center"] = Xyz(center);
  return {{"type", "MeshShape"}, {"fields", std::move(fields)}};
}

// The ordered JSON type keeps insertion order, so the order of these steps is the order of the
// keys in the written file.
json Object(const std::string& name, const Vector3& position, json components, json children) {
  json o = {{"name", name}};
  if (position != Vector3::Zero()) o["position"] = Xyz(position);
  if (!components.empty()) o["components"] = std::move(components);
  if (!children.empty()) o["children"] = std::move(children);
  return o;
}

std::string Numbered(const std::string& stem, int k) { return stem + std::to_string(k); }

json Document(json object) { return {{"generator", "cargen"}, {"object", std::move(object)}}; }

}  // namespace chicane::cargen
