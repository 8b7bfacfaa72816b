/*
 * Flattens the scene's object tree into a list of window rectangles, then answers lookups and
 * clicks from that list. The constructor starts `Walk` at each root, and `Walk` hands position and
 * scale down to the children. The list is a snapshot holding plain object pointers, so it must not
 * be used after those objects are gone.
 */
#include "front/UiLayout.h"

#include <algorithm>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/InputField.h"
#include "platform/LayoutRect.h"
#include "platform/Scene.h"
#include "platform/Toggle.h"

namespace chicane::front {

namespace {

template <typename T>
bool Usable(const T* control) {
  return control && control->interactable && control->isActiveAndEnabled();
}

Component* UsableControl(const GameObject& object) {
  if (auto* b = object.GetComponent<Button>(); Usable(b)) return b;
  if (auto* t = object.GetComponent<Toggle>(); Usable(t)) return t;
  if (auto* f = object.GetComponent<InputField>(); Usable(f)) return f;
  return nullptr;
}

// Mere presence counts, so a disabled control still stops a click from reaching what lies beneath
// it.
bool TakesClicks(const GameObject& object) {
  return object.GetComponent<Image>() || object.GetComponent<Button>() || object.GetComponent<Toggle>() ||
         object.GetComponent<InputField>();
}

}  // namespace

// The smaller ratio wins: 1920x1200 gives min(1.5, 1.67) = 1.5, a 1920x1080 canvas with 60 pixels
// free above and below.
UiLayout::UiLayout(const Scene& scene, int width, int height)
    : pixelsPerUnit_(std::min(static_cast<float>(width) / kCanvasWidth, static_cast<float>(height) / kCanvasHeight)),
      origin_{static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f} {
  for (const auto& object : scene.objects()) {
    // Children are reached through their parents; starting from them too would list them twice.
    if (object->transform().parent() || object->IsDestroyed()) continue;
    Walk(*object, {0, 0}, {1, 1});
  }
}

void UiLayout::Walk(GameObject& object, Vector2 center, Vector2 scale) {
  if (!object.activeSelf() || object.IsDestroyed()) return;
  const Vector3 local = object.transform().localScale();
  Vector2 own{scale.x * local.x, scale.y * local.y};
  if (const auto* rect = object.GetComponent<LayoutRect>()) {
    // The offset is scaled by the parents' scale, not the node's own: 10 units under a scale of 2
    // move it 20.
    center = {center.x + rect->anchoredPosition.x * scale.x, center.y + rect->anchoredPosition.y * scale.y};
    const float w = rect->sizeDelta.x * own.x * pixelsPerUnit_;
    const float h = rect->sizeDelta.y * own.y * pixelsPerUnit_;
    const float px = origin_.x + center.x * pixelsPerUnit_;
    // Canvas y points up and window y down, hence the minus.
    const float py = origin_.y - center.y * pixelsPerUnit_;
    elements_.push_back({&object, {px - w * 0.5f, py - h * 0.5f, w, h}, own.y * pixelsPerUnit_});
  }
  for (Transform* child : object.transform().children()) Walk(child->gameObject(), center, own);
}

const UiElement* UiLayout::Find(const GameObject& object) const {
  const auto it = std::find_if(elements_.begin(), elements_.end(), [&](const UiElement& e) { return e.object == &object; });
  return it == elements_.end() ? nullptr : &*it;
}

Component* UiLayout::ControlAt(float x, float y) const {
  // Runs backwards to meet the topmost element first. Labels alone are passed over, so a click on
  // a caption reaches the button behind it.
  for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
    if (!it->rect.Contains(x, y) || !TakesClicks(*it->object)) continue;
    for (const Transform* node = &it->object->transform(); node; node = node->parent()) {
      if (Component* control = UsableControl(node->gameObject())) return control;
      // The climb ends at the first ancestor without a layout rectangle, after that node has been
      // checked for a control itself.
      if (node->gameObject().GetComponent<LayoutRect>() == nullptr) break;
    }
    return nullptr;
  }
  return nullptr;
}

}  // namespace chicane::front
