#pragma once
// Text placed in the world, such as a name plate over a car.

#include <string>

#include "platform/Component.h"
#include "platform/FieldSchema.h"
#include "platform/Math.h"

namespace chicane {

class Text3D : public Component {
 public:
  std::string text;
  Color color = Color::White();

  static void Fields(auto& f) {
    f.Field("text", &Text3D::text);
    f.Field("color", &Text3D::color);
  }
};

}  // namespace chicane
