#pragma once
// What an interface control does when used: send `operation` with `args` to the target
// object, reaching every component there that handles it. Controls that pass a value of
// their own (a toggle's state, an input field's text) append it to `args`.

#include <string>
#include <vector>

#include "platform/FieldReader.h"
#include "platform/Ref.h"
#include "platform/Value.h"

namespace chicane {

class GameObject;

struct UiBinding {
  Ref<GameObject> target;
  std::string operation;
  Values args;

  void Fire(const Values& extra = {}) const;
};

void Fire(const std::vector<UiBinding>& bindings, const Values& extra = {});

inline void ReadField(FieldReader& r, UiBinding& b) {
  r.ReadMember("target", [&] { ReadField(r, b.target); });
  r.ReadMember("operation", [&] { r.Read(b.operation); });
  r.ReadMember("args", [&] { ReadField(r, b.args); });
}

}  // namespace chicane
