#pragma once
// The body paint of a component-tuned car: the material and colour given to its painted
// nodes, the palette the colour is chosen from, and the colour buttons that show it.

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/FieldSchema.h"
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/Math.h"
#include "platform/Texture.h"

namespace chicane {

class Renderer;

class ColorSetting : public Component {
 public:
  Material carMaterial;  // given to every painted renderer
  Color carColor = Color::White();
  Texture cubemap;  // reflections; none when empty
  std::vector<GameObject*> colorableParts;
  std::vector<Color> carColors;  // the palette
  std::vector<GameObject*> colorBtns;
  float btnOpacity = 1;  // alpha of the button colours

  static void Fields(auto& f) {
    f.Field("carMaterial", &ColorSetting::carMaterial);
    f.Field("carColor", &ColorSetting::carColor);
    f.Field("cubemap", &ColorSetting::cubemap);
    f.Field("colorableParts", &ColorSetting::colorableParts);
    f.Field("carColors", &ColorSetting::carColors);
    f.Field("colorBtns", &ColorSetting::colorBtns);
    f.Field("btnOpacity", &ColorSetting::btnOpacity);
  }

  void PaintCar();
  void SetColorButtons();
  // Palette entry `num`, clamped into the palette; an empty palette changes nothing.
  void SetColor(std::int32_t num);
  // The body colour and reflections on one renderer's own material.
  void Paint(Renderer& renderer) const;

 protected:
  void Start() override;
};

}  // namespace chicane
