#pragma once
// One tuning category of a component-tuned car: its parts are the CommonPart components of
// its subtree. In the garage it reads which of them are unlocked from the car's stored flags
// and stores a purchase; elsewhere the parts keep their authored unlock states.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/FieldSchema.h"
#include "platform/Sprite.h"
#include "tuning/CarPartCategories.h"

namespace chicane {

class CommonPart;

class CarPartCategory : public Component {
 public:
  CarPartCategories carPartCategoryName = CarPartCategories::BumperFront;
  Sprite carPartCategoryIcon;
  std::vector<CommonPart*> parts;  // filled at wake, in subtree order
  std::int32_t installedPartIndex = 0;

  static void Fields(auto& f) {
    f.Field("carPartCategoryName", &CarPartCategory::carPartCategoryName);
    f.Field("carPartCategoryIcon", &CarPartCategory::carPartCategoryIcon);
    f.Field("installedPartIndex", &CarPartCategory::installedPartIndex);
  }

  // True exactly for the flag "1".
  [[nodiscard]] static bool IsUnlockedPart(std::int32_t partUnlockedFlag);
  // Stores part `num` as unlocked (in the garage) and makes it the installed one. An index
  // outside every flag the text can hold is ignored; one past the stored text lengthens it
  // with locked flags, so that no other part's flag moves.
  void UnlockedPart(std::int32_t num);

 protected:
  void Awake() override;

 private:
  std::vector<std::int32_t> partsUnlockedArray;  // one flag per part, as stored
  std::int32_t carIndex = 0;
  bool flagsRead_ = false;  // in the garage, where the flags belong to carIndex
};

}  // namespace chicane
