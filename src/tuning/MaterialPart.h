#pragma once
// A part that is a material on one model: selecting it gives the model's renderer the
// material. Deselecting keeps it; the part selected next brings its own.

#include "platform/Component.h"
#include "platform/FieldSchema.h"
#include "platform/GameObject.h"
#include "platform/Material.h"

namespace chicane {

class ColorSetting;

class MaterialPart : public Component {
 public:
  Material material;
  GameObject* materialModel = nullptr;  // carries the renderer
  ColorSetting* colorSetting = nullptr;  // optional: its reflections are kept on the model

  static void Fields(auto& f) {
    f.Field("material", &MaterialPart::material);
    f.Field("materialModel", &MaterialPart::materialModel);
    f.Field("colorSetting", &MaterialPart::colorSetting);
  }

  MaterialPart() { Handle("OnBtnPart", &MaterialPart::OnBtnPart); }

  void OnBtnPart(bool selected);
};

}  // namespace chicane
