#pragma once
// A marker that scenes put on their achievements controls; it holds nothing and does nothing.

#include "platform/Component.h"
#include "platform/FieldSchema.h"

namespace chicane {

class SocialAchievements : public Component {
 public:
  static void Fields(auto&) {}
};

}  // namespace chicane
