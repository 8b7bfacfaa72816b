/*
 * Counts `timeout` down by frame time, then destroys the object once.
 */
#include "combat/SelfDestruct.h"

#include "platform/Runtime.h"

namespace chicane {

void SelfDestruct::Update() {
  timeout -= runtime().time().deltaTime;
  if (timeout <= 0 && !gameObject().IsDestroyed()) runtime().scene().Destroy(gameObject());
}

}  // namespace chicane
