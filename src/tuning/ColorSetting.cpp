/*
 * Applies one material, colour and cubemap to the listed car parts and mirrors the palette on the
 * buttons. Start does both once; SetColor later changes carColor and repaints the parts, leaving
 * the buttons alone.
 */
#include "tuning/ColorSetting.h"

#include "platform/Image.h"
#include "platform/Renderer.h"
#include "tuning/TuningStrings.h"

namespace chicane {

void ColorSetting::Start() {
  PaintCar();
  SetColorButtons();
}

void ColorSetting::Paint(Renderer& renderer) const {
  renderer.material.SetColor(carColor);
  if (!cubemap.empty()) renderer.material.SetTexture("_Cube", cubemap);
}

void ColorSetting::PaintCar() {
  for (GameObject* part : colorableParts) {
    Renderer* renderer = part ? part->GetComponent<Renderer>() : nullptr;
    if (!renderer) continue;
    // The material goes on first: assigning it after Paint would discard the colour and cubemap.
    renderer->material = carMaterial;
    Paint(*renderer);
  }
}

void ColorSetting::SetColorButtons() {
  for (std::size_t i = 0; i < colorBtns.size(); ++i) {
    GameObject* button = colorBtns[i];
    if (!button) continue;
    // With five buttons and three colours, buttons 3 and 4 are hidden.
    if (i >= carColors.size()) {
      button->SetActive(false);
      continue;
    }
    button->SetActive(true);
    if (Image* image = button->GetComponent<Image>()) {
      Color c = carColors[i];
      c.a = btnOpacity;
      image->color = c;
    }
  }
}

void ColorSetting::SetColor(std::int32_t num) {
  if (carColors.empty()) return;
  carColor = carColors[static_cast<std::size_t>(ClampIndex(num, carColors.size()))];
  PaintCar();
}

}  // namespace chicane
