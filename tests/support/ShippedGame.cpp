/*
 * Loads the content and the registry on first use and returns references to the same objects
 * afterwards.
 */
#include "support/ShippedGame.h"

#include "app/GameSetup.h"

namespace chicane::test {

const ContentLibrary& ShippedContent() {
  static const ContentLibrary content = ContentLibrary::FromFolder(ContentLibrary::DefaultFolder());
  return content;
}

const ComponentRegistry& GameRegistry() {
  // Filled inside the lambda because the static itself is const.
  static const ComponentRegistry registry = [] {
    ComponentRegistry r;
    app::RegisterGameComponents(r);
    return r;
  }();
  return registry;
}

}  // namespace chicane::test
