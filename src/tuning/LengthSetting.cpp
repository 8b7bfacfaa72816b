/*
 * Records chassis part heights at wake and places the parts relative to those records when the
 * ride height is selected.
 */
#include "tuning/LengthSetting.h"

namespace chicane {

void LengthSetting::Awake() {
  if (!chassis) return;
  for (Transform* child : chassis->transform().children()) {
    const GameObject& o = child->gameObject();
    if (!o.activeSelf() || o.name.find("wheel") != std::string::npos || o.name.find("Wheel") != std::string::npos) {
      continue;
    }
    lengthSet.push_back({&child->gameObject(), child->localPosition().y});
  }
}

void LengthSetting::OnBtnPart(bool selected) {
  if (!selected) return;
  for (const LengthSet& set : lengthSet) {
    if (!set.childs) continue;
    Transform& node = set.childs->transform();
    const Vector3 at = node.localPosition();
    // From a recorded 0.5 and a delta of 0.1 this gives 0.4, however often it is selected.
    node.SetLocalPosition({at.x, set.childsLocalPosY - wheelDeltaPosY, at.z});
  }
}

}  // namespace chicane
