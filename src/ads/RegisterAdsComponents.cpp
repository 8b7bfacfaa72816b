/*
 * Ties each advertising component type to the name content files use for it; changing a string
 * here breaks content that still uses the old one.
 */
#include "ads/RegisterAdsComponents.h"

#include "ads/AdsManager.h"
#include "ads/AdsRunAtStart.h"
#include "ads/AmazonSwitcher.h"
#include "platform/ComponentRegistry.h"

namespace chicane {

void RegisterAdsComponents(ComponentRegistry& registry) {
  registry.Register<AdsManager>("AdsManager");
  registry.Register<AdsRunAtStart>("AdsRunAtStart");
  registry.Register<AmazonSwitcher>("AmazonSwitcher");
}

}  // namespace chicane
