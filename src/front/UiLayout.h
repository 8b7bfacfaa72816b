#pragma once
// Where a scene's interface elements sit in a window. Layout rectangles are in canvas units
// of a 1280x720 reference screen, each placed from the centre of its parent's rectangle,
// with +Y up, and scaled by its node's scale; the reference screen is fitted into the window
// (kept whole, centred). The elements come in drawing order: parents before children,
// siblings in order, so the last one under a point is the one on top.

#include <vector>

#include "platform/Math.h"

namespace chicane {
class Component;
class GameObject;
class Scene;
}  // namespace chicane

namespace chicane::front {

struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;  // pixels, from the window's top-left corner
  [[nodiscard]] bool Contains(float px, float py) const {
    return px >= x && px < x + width && py >= y && py < y + height;
  }
  [[nodiscard]] Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

struct UiElement {
  GameObject* object = nullptr;
  ScreenRect rect;
  float scale = 1;  // pixels per canvas unit, for text sizes
};

inline constexpr float kCanvasWidth = 1280, kCanvasHeight = 720;

class UiLayout {
 public:
  UiLayout(const Scene& scene, int width, int height);

  [[nodiscard]] const std::vector<UiElement>& elements() const { return elements_; }
  // The element of an object, or nullptr when it is not shown.
  [[nodiscard]] const UiElement* Find(const GameObject& object) const;
  // The button, toggle or input field that a click at the point reaches: the topmost picture
  // or control under it, or the control that holds it; nothing when that one is no control
  // or cannot be used.
  [[nodiscard]] Component* ControlAt(float x, float y) const;

 private:
  void Walk(GameObject& object, Vector2 center, Vector2 scale);

  float pixelsPerUnit_;
  Vector2 origin_;  // the window pixel of the canvas centre
  std::vector<UiElement> elements_;
};

}  // namespace chicane::front
