#pragma once
// One car of the garage: whether it must be bought, and its price in coins. Once the garage
// has looked the car up, carLocked holds the car's current lock state.

#include <cstdint>

#include "platform/Component.h"
#include "platform/FieldSchema.h"

namespace chicane {

class CarLocked : public Component {
 public:
  bool carLocked = false;
  std::int32_t carPrice = 0;  // 0 or below: not for sale

  static void Fields(auto& f) {
    f.Field("carLocked", &CarLocked::carLocked);
    f.Field("carPrice", &CarLocked::carPrice);
  }
};

}  // namespace chicane
