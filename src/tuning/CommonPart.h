#pragma once
// What every tuning part of the component-based tuning shares: which category and index it
// is, its cell icon, its price, and whether it is unlocked and currently selected. The
// components beside it on the same object give it its look.

#include <cstdint>

#include "platform/Component.h"
#include "platform/FieldSchema.h"
#include "platform/Sprite.h"
#include "tuning/CarPartCategories.h"

namespace chicane {

class CommonPart : public Component {
 public:
  CarPartCategories carPartCategoryName = CarPartCategories::BumperFront;
  std::int32_t carPartIndex = 0;  // the part's position in its category
  Sprite carPartIcon;
  bool unlocked = false;  // authored; in the garage read from the stored unlock flags
  std::int32_t price = 0;  // coins
  bool selected = false;

  static void Fields(auto& f) {
    f.Field("carPartCategoryName", &CommonPart::carPartCategoryName);
    f.Field("carPartIndex", &CommonPart::carPartIndex);
    f.Field("carPartIcon", &CommonPart::carPartIcon);
    f.Field("unlocked", &CommonPart::unlocked);
    f.Field("price", &CommonPart::price);
  }

  CommonPart() { Handle("OnBtnPart", &CommonPart::OnBtnPart); }

  void OnBtnPart(bool isSelected) { selected = isSelected; }
};

}  // namespace chicane
