/*
 * Swaps a model's material on selection and puts the car's reflections back on it.
 */
#include "tuning/MaterialPart.h"

#include "platform/Renderer.h"
#include "tuning/ColorSetting.h"

namespace chicane {

void MaterialPart::OnBtnPart(bool selected) {
  Renderer* renderer = materialModel ? materialModel->GetComponent<Renderer>() : nullptr;
  if (!renderer) return;
  if (selected) renderer->material = material;
  // Comes after the swap, which would otherwise replace the material holding the cubemap.
  if (colorSetting && !colorSetting->cubemap.empty()) renderer->material.SetTexture("_Cube", colorSetting->cubemap);
}

}  // namespace chicane
