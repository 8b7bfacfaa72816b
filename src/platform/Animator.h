#pragma once
// A looping interface animation (a pulse, a spin) that is on while the component is enabled.
// The headless engine only keeps its state; a presenter plays it.

#include <string>

#include "platform/Component.h"
#include "platform/FieldSchema.h"

namespace chicane {

class Animator : public Component {
 public:
  std::string clip;

  static void Fields(auto& f) { f.Field("clip", &Animator::clip); }
};

}  // namespace chicane
