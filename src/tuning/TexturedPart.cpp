/*
 * Puts a pair of textures on a model when its part is selected; deselection or a model without a
 * renderer changes nothing.
 */
#include "tuning/TexturedPart.h"

#include "platform/Renderer.h"

namespace chicane {

void TexturedPart::OnBtnPart(bool selected) {
  Renderer* renderer = texturingModel ? texturingModel->GetComponent<Renderer>() : nullptr;
  if (!selected || !renderer) return;
  renderer->material.SetMainTexture(tuningTexture);
  renderer->material.SetTexture("_Illum", tuningIlluminTexture);
}

}  // namespace chicane
