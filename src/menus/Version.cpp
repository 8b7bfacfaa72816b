/*
 * Copies the application's version into the object's label, if it has one.
 */
#include "menus/Version.h"

#include "platform/Runtime.h"
#include "platform/TextLabel.h"

namespace chicane {

void Version::Start() {
  if (auto* label = GetComponent<TextLabel>()) label->text = runtime().app().version;
}

}  // namespace chicane
