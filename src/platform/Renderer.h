#pragma once
// Draws its object with its own material instance: changing it changes this object only.

#include "platform/Component.h"
#include "platform/FieldSchema.h"
#include "platform/Material.h"

namespace chicane {

class Renderer : public Component {
 public:
  Material material;
  bool castShadows = true;

  static void Fields(auto& f) {
    f.Field("material", &Renderer::material);
    f.Field("castShadows", &Renderer::castShadows);
  }
};

}  // namespace chicane
