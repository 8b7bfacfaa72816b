/*
 * Reads purchase flags and the selected car from the preferences, and overwrites a stored
 * selection that cannot be used. The short overload hands the general one the game's car count and
 * IsCarOpen.
 */
#include "progress/CarSelection.h"

#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"

namespace chicane {

bool IsCarBought(const Preferences& prefs, std::int32_t carIndex) {
  return prefs.GetInt(keys::CarOpen(carIndex), 0) != 0;
}

bool IsCarOpen(const Preferences& prefs, std::int32_t carIndex) {
  return carIndex == kStarterCar || IsCarBought(prefs, carIndex);
}

std::int32_t LoadCarSelection(Preferences& prefs, std::int32_t carCount,
                              const std::function<bool(std::int32_t)>& isOpen) {
  const std::int32_t stored = prefs.GetInt(keys::SelectedCarIndex, kStarterCar);
  // The range is tested first, so isOpen is only asked about indices from 0 to carCount - 1.
  if (stored >= 0 && stored < carCount && isOpen(stored)) return stored;
  prefs.SetInt(keys::SelectedCarIndex, kStarterCar);
  return kStarterCar;
}

std::int32_t LoadCarSelection(Preferences& prefs) {
  return LoadCarSelection(prefs, kCarModels, [&prefs](std::int32_t car) { return IsCarOpen(prefs, car); });
}

}  // namespace chicane
