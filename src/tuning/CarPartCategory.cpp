#include "tuning/CarPartCategory.h"

#include "menus/GarageController.h"
#include "platform/PreferenceKeys.h"
#include "platform/Runtime.h"
#include "tuning/CommonPart.h"
#include "tuning/UnlockFlags.h"

namespace chicane {
namespace {

// Flags are one character each, so a stored text never has to be longer than a car could
// reasonably offer; this also bounds what a damaged index can make it write.
constexpr std::int32_t kMostFlags = 64;

}  // namespace

bool CarPartCategory::IsUnlockedPart(std::int32_t partUnlockedFlag) { return partUnlockedFlag == kUnlocked; }

void CarPartCategory::Awake() {
  parts = gameObject().GetComponentsInChildren<CommonPart>();
  const GameObject* main = runtime().scene().FindWithTag("MAIN");
  const GarageController* garage = main ? main->GetComponent<GarageController>() : nullptr;
  if (!garage) return;
  carIndex = garage->CurCarIndex();
  flagsRead_ = true;
  const std::string key = keys::LockedParts(carIndex, static_cast<std::int32_t>(carPartCategoryName));
  partsUnlockedArray = ParseUnlockFlags(runtime().prefs().GetString(key, kDefaultUnlockFlags));
  for (std::size_t i = 0; i < parts.size(); ++i) {
    parts[i]->unlocked = IsUnlockedPart(FlagAt(partsUnlockedArray, static_cast<std::int32_t>(i)));
  }
}

void CarPartCategory::UnlockedPart(std::int32_t num) {
  if (num < 0 || num >= kMostFlags) return;
  installedPartIndex = num;
  // Outside the garage no flags were read: storing would overwrite the car's real ones.
  if (!flagsRead_) return;
  if (static_cast<std::size_t>(num) >= partsUnlockedArray.size()) partsUnlockedArray.resize(num + 1, kLocked);
  partsUnlockedArray[static_cast<std::size_t>(num)] = kUnlocked;
  runtime().prefs().SetString(keys::LockedParts(carIndex, static_cast<std::int32_t>(carPartCategoryName)),
                              FormatUnlockFlags(partsUnlockedArray));
}

}  // namespace chicane
