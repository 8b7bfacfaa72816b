#include "platform/UiBinding.h"

#include "platform/GameObject.h"

namespace chicane {

void UiBinding::Fire(const Values& extra) const {
  GameObject* t = target.get();
  if (!t || t->IsDestroyed()) return;
  Values all = args;
  all.insert(all.end(), extra.begin(), extra.end());
  t->SendMessage(operation, all);
}

void Fire(const std::vector<UiBinding>& bindings, const Values& extra) {
  // A handler may rebuild the screen that owns these bindings: fire from a copy.
  const std::vector<UiBinding> copy = bindings;
  for (const UiBinding& b : copy) b.Fire(extra);
}

}  // namespace chicane
