/*
 * Compares the scheduler's market with the flag once, at Start, and activates the object when they
 * agree.
 */
#include "ads/AmazonSwitcher.h"

#include "ads/AdsManager.h"
#include "platform/GameObject.h"

namespace chicane {

void AmazonSwitcher::Start() {
  const AdsManager* ads = AdsManager::Instance(runtime());
  const bool amazon = ads && ads->market == Market::Amazon;
  gameObject().SetActive(amazon == isAmazon);
}

}  // namespace chicane
