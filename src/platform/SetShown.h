#pragma once
// Shows or hides a scene object that a controller's field may leave unset.

#include "platform/GameObject.h"

namespace chicane {

inline void SetShown(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace chicane
