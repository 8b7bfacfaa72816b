#pragma once
// A rim variant: copies of the rim template made at the wheel mounts the first time it is
// shown, then only shown and hidden. A scale stretches the rim's diameter, never its width.

#include <vector>

#include "platform/Component.h"
#include "platform/FieldSchema.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/TemplateRef.h"

namespace chicane {

class WheelPart : public Component {
 public:
  TemplateRef wheelPart;  // the rim
  std::vector<GameObject*> mountPoints;  // one per wheel
  std::vector<Vector3> rotation;  // Euler degrees per mount, in the mount's frame; none: no turn
  float scale = 0;  // 0 keeps the template's scale
  GameObject* brakeDisc = nullptr;  // only its name is used
  std::vector<Ref<GameObject>> installedParts;  // the copies, one per mount once shown

  static void Fields(auto& f) {
    f.Field("wheelPart", &WheelPart::wheelPart);
    f.Field("mountPoints", &WheelPart::mountPoints);
    f.Field("rotation", &WheelPart::rotation);
    f.Field("scale", &WheelPart::scale);
    f.Field("brakeDisc", &WheelPart::brakeDisc);
  }

  WheelPart() { Handle("OnBtnPart", &WheelPart::OnBtnPart); }

  void OnBtnPart(bool selected);
  void ShowTuningPart();
  void HideTuningPart();

 private:
  void CreateRims();
};

}  // namespace chicane
