#pragma once
// The layout rectangle of an interface element, in canvas units. Its scale is the node's.

#include "platform/Component.h"
#include "platform/FieldSchema.h"
#include "platform/Math.h"

namespace chicane {

class LayoutRect : public Component {
 public:
  Vector2 anchoredPosition;
  Vector2 sizeDelta{100, 100};

  static void Fields(auto& f) {
    f.Field("anchoredPosition", &LayoutRect::anchoredPosition);
    f.Field("sizeDelta", &LayoutRect::sizeDelta);
  }
};

}  // namespace chicane
