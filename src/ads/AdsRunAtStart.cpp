/*
 * Checks the delay itself because ShowThreeAdsType ignores it; without a scheduler nothing
 * happens.
 */
#include "ads/AdsRunAtStart.h"

#include "ads/AdsManager.h"

namespace chicane {

void AdsRunAtStart::Start() {
  AdsManager* ads = AdsManager::Instance(runtime());
  if (ads && ads->timeToShowAdsDelay == 0) ads->ShowThreeAdsType();
}

}  // namespace chicane
