#pragma once
// A body part made from a template at a mount point the first time it is shown, then only
// shown and hidden, and painted with the car: with the car's material when it has no
// texture of its own and asks for it, or with its own material.

#include "platform/Component.h"
#include "platform/FieldSchema.h"
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/Ref.h"
#include "platform/TemplateRef.h"

namespace chicane {

class ColorSetting;
class Renderer;

class ReplaceablePart : public Component {
 public:
  TemplateRef tuningPart;
  GameObject* mountPoint = nullptr;
  bool useDefaultScale = false;  // false: the copy takes the chassis's local scale
  GameObject* chassis = nullptr;  // parent of the copy
  ColorSetting* colorSetting = nullptr;
  Material material;  // its own finish; none while it has no name
  bool useCarMaterial = false;

  static void Fields(auto& f) {
    f.Field("tuningPart", &ReplaceablePart::tuningPart);
    f.Field("mountPoint", &ReplaceablePart::mountPoint);
    f.Field("useDefaultScale", &ReplaceablePart::useDefaultScale);
    f.Field("chassis", &ReplaceablePart::chassis);
    f.Field("colorSetting", &ReplaceablePart::colorSetting);
    f.Field("material", &ReplaceablePart::material);
    f.Field("useCarMaterial", &ReplaceablePart::useCarMaterial);
  }

  ReplaceablePart();

  void OnBtnPart(bool selected);
  void ShowTuningPart();
  void HideTuningPart();
  void PaintPart();
  // Hands the meshes of a created part and of its direct children to the car's DamageParts.
  void SetDeformation(GameObject& part);
  [[nodiscard]] GameObject* InstalledPart() const { return installedPart.get(); }

 protected:
  // The car is three levels up: car, "Tuning", category, part.
  void OnEnable() override;
  // The copy follows its mount, which a ride height may move.
  void Update() override;

 private:
  // Paints one renderer of the copy; false when neither material applies and it stays as it is.
  bool Finish(Renderer& renderer, bool always) const;

  Ref<GameObject> installedPart;
  GameObject* car = nullptr;
};

}  // namespace chicane
