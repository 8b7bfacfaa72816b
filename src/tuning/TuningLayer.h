#pragma once

#include "platform/GameObject.h"
#include "platform/Layers.h"

namespace chicane {

// A created tuning part and its direct children go on the tuning parts' layer; deeper
// descendants keep the layers their template gives them.
inline void PutOnTuningLayer(GameObject& part) {
  part.layer = layers::TuningParts;
  for (Transform* child : part.transform().children()) child->gameObject().layer = layers::TuningParts;
}

}  // namespace chicane
