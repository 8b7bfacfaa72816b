#pragma once
// Ends its object after `timeout` seconds: explosions and other short-lived effects.

#include "platform/Component.h"
#include "platform/FieldSchema.h"

namespace chicane {

class SelfDestruct : public Component {
 public:
  float timeout = 3;  // seconds left

  static void Fields(auto& f) { f.Field("timeout", &SelfDestruct::timeout); }

 protected:
  void Update() override;
};

}  // namespace chicane
