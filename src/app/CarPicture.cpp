#include "app/CarPicture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/GameObject.h"
#include "platform/MeshShape.h"
#include "platform/Renderer.h"

namespace chicane::app {

namespace {

// A solid as the side view sees it: its outline in the car's own (forward, up) plane and how
// near its closest face comes to the viewer on the car's left.
struct SidePart {
  float back = 0, front = 0, bottom = 0, top = 0;  // metres
  float nearest = 0;                               // metres along the car's right; less is nearer
  bool round = false;                              // a wheel seen along its axle
  Color colour;
};

SidePart SideOf(const GameObject& car, const GameObject& part, const MeshShape& shape, Color colour) {
  SidePart side{std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
                std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
                std::numeric_limits<float>::max(), shape.form == MeshForm::Cylinder, colour};
  for (int corner = 0; corner < 8; ++corner) {
    const Vector3 local{shape.center.x + shape.size.x * ((corner & 1) ? 0.5f : -0.5f),
                        shape.center.y + shape.size.y * ((corner & 2) ? 0.5f : -0.5f),
                        shape.center.z + shape.size.z * ((corner & 4) ? 0.5f : -0.5f)};
    const Vector3 p = car.transform().InverseTransformPoint(part.transform().TransformPoint(local));
    side.back = std::min(side.back, p.z);
    side.front = std::max(side.front, p.z);
    side.bottom = std::min(side.bottom, p.y);
    side.top = std::max(side.top, p.y);
    side.nearest = std::min(side.nearest, p.x);
  }
  return side;
}

std::uint8_t Channel(float value) { return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); }

}  // namespace

front::SpritePixels DrawCarSide(const GameObject& car, int width, int height) {
  front::SpritePixels picture{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height) * 4, 0)};
  std::vector<SidePart> parts;
  for (const Renderer* renderer : car.GetComponentsInChildren<Renderer>()) {
    const GameObject& part = renderer->gameObject();
    const MeshShape* shape = part.GetComponent<MeshShape>();
    // Flat quads are name plates and pictures that face the camera, not the car's body.
    if (!renderer->enabled() || !shape || shape->form == MeshForm::Quad) continue;
    const Color colour = renderer->material.HasColor("_Color") ? renderer->material.color() : Color::White();
    parts.push_back(SideOf(car, part, *shape, colour));
  }
  if (parts.empty()) return picture;
  float back = parts[0].back, front = parts[0].front, bottom = parts[0].bottom, top = parts[0].top;
  for (const SidePart& p : parts) {
    back = std::min(back, p.back);
    front = std::max(front, p.front);
    bottom = std::min(bottom, p.bottom);
    top = std::max(top, p.top);
  }
  // The whole car fits at its own proportions in the middle, clear of the edges, where the
  // lobby's arrows sit over its picture.
  const float marginX = 0.16f * static_cast<float>(width), marginY = 0.08f * static_cast<float>(height);
  const float scale = std::min((static_cast<float>(width) - 2 * marginX) / std::max(front - back, 0.01f),
                               (static_cast<float>(height) - 2 * marginY) / std::max(top - bottom, 0.01f));
  const float left = (static_cast<float>(width) - (front - back) * scale) * 0.5f;
  const float base = (static_cast<float>(height) + (top - bottom) * scale) * 0.5f;
  // The far side first, so that what is nearer the viewer covers it.
  std::stable_sort(parts.begin(), parts.end(), [](const SidePart& a, const SidePart& b) { return a.nearest > b.nearest; });
  for (const SidePart& p : parts) {
    const float x0 = left + (p.back - back) * scale, x1 = left + (p.front - back) * scale;
    const float y0 = base - (p.top - bottom) * scale, y1 = base - (p.bottom - bottom) * scale;
    const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f, rx = (x1 - x0) * 0.5f, ry = (y1 - y0) * 0.5f;
    // A thin rim keeps parts of one paint apart: darker, or lighter round a dark paint, so
    // that a black car still shows its shape on a dark panel.
    const float rim = std::max(1.0f, scale * 0.03f);
    const bool dark = 0.299f * p.colour.r + 0.587f * p.colour.g + 0.114f * p.colour.b < 0.2f;
    const Color edgeColour = dark ? Color{p.colour.r + 0.3f, p.colour.g + 0.3f, p.colour.b + 0.3f, 1}
                                  : Color{p.colour.r * 0.65f, p.colour.g * 0.65f, p.colour.b * 0.65f, 1};
    for (int y = std::max(0, static_cast<int>(y0)); y < std::min(height, static_cast<int>(std::ceil(y1))); ++y) {
      for (int x = std::max(0, static_cast<int>(x0)); x < std::min(width, static_cast<int>(std::ceil(x1))); ++x) {
        const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
        bool edge = false;
        if (p.round) {
          const float d = std::hypot((px - cx) / std::max(rx, 0.5f), (py - cy) / std::max(ry, 0.5f));
          if (d > 1) continue;
          edge = d > 1 - rim / std::max(std::min(rx, ry), 0.5f);
        } else {
          if (px < x0 || px > x1 || py < y0 || py > y1) continue;
          edge = px - x0 < rim || x1 - px < rim || py - y0 < rim || y1 - py < rim;
        }
        const Color c = edge ? edgeColour : p.colour;
        std::uint8_t* pixel = &picture.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
        pixel[0] = Channel(c.r);
        pixel[1] = Channel(c.g);
        pixel[2] = Channel(c.b);
        pixel[3] = 255;
      }
    }
  }
  return picture;
}

}  // namespace chicane::app
