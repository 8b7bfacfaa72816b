#pragma once
// A part that is a pair of textures on one model (lights: the picture and its glow).
// Deselecting keeps them; the part selected next brings its own.

#include "platform/Component.h"
#include "platform/FieldSchema.h"
#include "platform/GameObject.h"
#include "platform/Texture.h"

namespace chicane {

class TexturedPart : public Component {
 public:
  Texture tuningTexture;
  Texture tuningIlluminTexture;
  GameObject* texturingModel = nullptr;  // carries the renderer

  static void Fields(auto& f) {
    f.Field("tuningTexture", &TexturedPart::tuningTexture);
    f.Field("tuningIlluminTexture", &TexturedPart::tuningIlluminTexture);
    f.Field("texturingModel", &TexturedPart::texturingModel);
  }

  TexturedPart() { Handle("OnBtnPart", &TexturedPart::OnBtnPart); }

  void OnBtnPart(bool selected);
};

}  // namespace chicane
