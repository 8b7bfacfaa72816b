/*
 * Holds a label's text and colour as plain fields, white by default, and lists both in Fields
 * under their member names.
 */
#pragma once
// An interface text label.

#include <string>

#include "platform/Component.h"
#include "platform/FieldSchema.h"
#include "platform/Math.h"

namespace chicane {

class TextLabel : public Component {
 public:
  std::string text;
  Color color = Color::White();

  static void Fields(auto& f) {
    f.Field("text", &TextLabel::text);
    f.Field("color", &TextLabel::color);
  }
};

}  // namespace chicane
