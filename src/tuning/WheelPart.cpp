/*
 * Shows and hides one rim variant on the car's wheels. The first ShowTuningPart creates the copies
 * through CreateRims, and later calls just switch them on or off.
 */
#include "tuning/WheelPart.h"

#include "platform/Runtime.h"
#include "tuning/TuningLayer.h"

namespace chicane {

void WheelPart::OnBtnPart(bool selected) {
  if (selected) ShowTuningPart();
  else HideTuningPart();
}

void WheelPart::CreateRims() {
  // Slots are made for all mounts first, so indexes match even where a mount is missing or a copy
  // fails.
  installedParts.assign(mountPoints.size(), {});
  for (std::size_t i = 0; i < mountPoints.size(); ++i) {
    GameObject* mount = mountPoints[i];
    if (!mount) continue;
    const Vector3 turn = i < rotation.size() ? rotation[i] : Vector3::Zero();
    Transform& at = mount->transform();
    GameObject* rim = runtime().Instantiate(wheelPart.name, at.position(), at.rotation() * Quaternion::Euler(turn));
    if (!rim) continue;
    installedParts[i] = rim;
    rim->transform().SetParent(&at, true);
    if (scale != 0) {
      const Vector3 s = rim->transform().localScale();
      // Width lies along x, so x keeps its size.
      rim->transform().SetLocalScale({s.x, s.y * scale, s.z * scale});
    }
    if (brakeDisc) {
      for (Transform* child : rim->transform().children()) {
        if (child->gameObject().name != brakeDisc->name) continue;
        // The disc moves to the mount's parent, so hiding the rim does not hide it.
        child->SetParent(at.parent(), true);
        break;
      }
    }
    PutOnTuningLayer(*rim);
  }
}

void WheelPart::ShowTuningPart() {
  if (installedParts.empty()) {
    CreateRims();
    return;
  }
  for (const Ref<GameObject>& rim : installedParts) {
    if (rim) rim->SetActive(true);
  }
}

void WheelPart::HideTuningPart() {
  for (const Ref<GameObject>& rim : installedParts) {
    // Slots without a copy are skipped.
    if (rim) rim->SetActive(false);
  }
}

}  // namespace chicane
