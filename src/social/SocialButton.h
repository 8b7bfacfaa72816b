#pragma once
// A marker that scenes put on their games-service buttons; it holds nothing and does nothing.

#include "platform/Component.h"
#include "platform/FieldSchema.h"

namespace chicane {

class SocialButton : public Component {
 public:
  static void Fields(auto&) {}
};

}  // namespace chicane
