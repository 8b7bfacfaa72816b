#pragma once
// The form that a Renderer on the same object draws: a simple solid in the object's own
// axes. Content describes every drawn thing this way, so a presenter draws any scene from
// its components alone. It is also the mesh filter of its object: what a car's deformation
// handling is given to reshape (see DamageParts).

#include "platform/Component.h"
#include "platform/FieldSchema.h"
#include "platform/Math.h"

namespace chicane {

enum class MeshForm {
  Box = 0,       // `size` along the object's axes
  Cylinder = 1,  // axis along the object's X: `size.x` long, `size.y` by `size.z` across
  Quad = 2,      // flat in the object's XY plane, facing its −Z: `size.x` by `size.y`
};

class MeshShape : public Component {
 public:
  MeshForm form = MeshForm::Box;
  Vector3 center;                 // metres, in the object's own axes
  Vector3 size = Vector3::One();  // metres, scaled by the object's scale

  static void Fields(auto& f) {
    f.Field("form", &MeshShape::form);
    f.Field("center", &MeshShape::center);
    f.Field("size", &MeshShape::size);
  }
};

}  // namespace chicane
