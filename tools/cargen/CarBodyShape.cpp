/*
 * Reads a car's template file and takes from it the wheel centres and the body box. Small helpers
 * look up vectors and child nodes in the parsed JSON; the reader sums the wheel offsets, then
 * searches the root's components for the box.
 */
#include "CarBodyShape.h"

#include <fstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace chicane::cargen {
namespace {

using ShapeJson = nlohmann::json;

// A missing key gives the zero vector, but a value with fewer than three numbers throws.
Vector3 Vec(const ShapeJson& node, const char* key) {
  const auto it = node.find(key);
  if (it == node.end()) return {};
  const auto n = it->get<std::array<float, 3>>();
  return {n[0], n[1], n[2]};
}

// Looks at direct children and returns the first match; the pointer leads into `object`, which
// must outlive it.
const ShapeJson* Child(const ShapeJson& object, const std::string& name) {
  const auto children = object.find("children");
  if (children == object.end()) return nullptr;
  for (const ShapeJson& child : *children) {
    if (child.value("name", "") == name) return &child;
  }
  return nullptr;
}

}  // namespace

CarBodyShape ReadCarBodyShape(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error(file.string() + ": cannot be read");
  const ShapeJson root = ShapeJson::parse(in).at("object");
  const auto fail = [&](const std::string& what) { throw std::runtime_error(file.string() + ": " + what); };

  CarBodyShape shape;
  const ShapeJson* wheels = Child(root, "Wheels");
  if (!wheels) fail("no node 'Wheels'");
  const Vector3 base = Vec(*wheels, "position");
  const char* names[] = {"FrontLeft", "FrontRight", "RearLeft", "RearRight"};
  for (std::size_t i = 0; i < shape.wheels.size(); ++i) {
    const ShapeJson* wheel = Child(*wheels, names[i]);
    if (!wheel) fail(std::string("no wheel 'Wheels/") + names[i] + "'");
    // Positions are summed without any rotation: y 0.3 on the parent and 0.1 on the wheel give
    // 0.4.
    shape.wheels[i] = base + Vec(*wheel, "position");
  }

  bool box = false;
  for (const ShapeJson& component : root.value("components", ShapeJson::array())) {
    const ShapeJson fields = component.value("fields", ShapeJson::object());
    // The first collider that is not a trigger wins.
    if (component.value("type", "") != "Collider" || fields.value("isTrigger", false)) continue;
    shape.boxCenter = Vec(fields, "center");
    shape.boxSize = Vec(fields, "size");
    box = true;
    break;
  }
  if (!box) fail("no body collider on the car");
  return shape;
}

}  // namespace chicane::cargen
