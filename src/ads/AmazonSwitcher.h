#pragma once
// Shows its scene object in the Amazon build only (`isAmazon`), or in every other build only.
// Without an ads scheduler the build counts as not Amazon.

#include "platform/Component.h"
#include "platform/FieldSchema.h"

namespace chicane {

class AmazonSwitcher : public Component {
 public:
  bool isAmazon = false;

  static void Fields(auto& f) { f.Field("isAmazon", &AmazonSwitcher::isAmazon); }

 protected:
  void Start() override;
};

}  // namespace chicane
