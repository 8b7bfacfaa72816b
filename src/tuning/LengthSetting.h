#pragma once
// A ride height: selecting it sets the chassis parts recorded at wake to their recorded
// height less wheelDeltaPosY. The heights are absolute, so ride heights chosen one after
// another never add up.

#include <vector>

#include "platform/Component.h"
#include "platform/FieldSchema.h"
#include "platform/GameObject.h"

namespace chicane {

struct LengthSet {
  GameObject* childs = nullptr;
  float childsLocalPosY = 0;  // metres, its local height when recorded
};

class LengthSetting : public Component {
 public:
  float wheelDeltaPosY = 0;  // metres down
  GameObject* chassis = nullptr;
  std::vector<LengthSet> lengthSet;

  static void Fields(auto& f) {
    f.Field("wheelDeltaPosY", &LengthSetting::wheelDeltaPosY);
    f.Field("chassis", &LengthSetting::chassis);
  }

  LengthSetting() { Handle("OnBtnPart", &LengthSetting::OnBtnPart); }

  void OnBtnPart(bool selected);

 protected:
  // Records every active direct child of the chassis but the wheels (names holding "wheel"
  // or "Wheel"), which keep their height.
  void Awake() override;
};

}  // namespace chicane
