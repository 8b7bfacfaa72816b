#include "ContentJson.h"

#include <cmath>
#include <cstdint>

namespace chicane::trackgen {

json R(float v) {
  const double r = std::round(static_cast<double>(v) * 100.0) / 100.0;
  if (r == std::trunc(r)) return static_cast<std::int64_t>(r);
  return r;
}

json Vec(Vector3 v) { return json::array({R(v.x), R(v.y), R(v.z)}); }

float Yaw(Vector3 d) { return std::atan2(d.x, d.z) * kRadToDeg; }

json Turned(float yaw) { return json::array({0, R(yaw), 0}); }

json Box(const std::string& name, Vector3 position, float yaw, Vector3 center, Vector3 size, json extra) {
  json fields = {{"center", Vec(center)}, {"size", Vec(size)}};
  fields.update(extra);
  return {{"name", name}, {"position", Vec(position)}, {"rotation", Turned(yaw)},
          {"components", json::array({{{"type", "Collider"}, {"fields", fields}}})}};
}

namespace {
json Rgb(const float (&c)[3]) { return json::array({R(c[0]), R(c[1]), R(c[2]), 1}); }
}  // namespace

void Shown(json& object, const float (&color)[3], Vector3 center, Vector3 size) {
  object["components"].push_back({{"type", "Renderer"}, {"fields", {{"material", {{"colors", {{"_Color", Rgb(color)}}}}}}}});
  object["components"].push_back({{"type", "MeshShape"}, {"fields", {{"center", Vec(center)}, {"size", Vec(size)}}}});
}

}  // namespace chicane::trackgen
