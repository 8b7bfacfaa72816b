// The Device's shadow quality starts from the stored shadows setting, where only 1 means on.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/ContentLibrary.h"
#include "engine/Device.h"
#include "engine/MemoryPreferences.h"
#include "platform/ComponentRegistry.h"
#include "platform/PreferenceKeys.h"

namespace chicane {
namespace {

TEST(ShadowSetting, TheDeviceStartsFromTheStoredSetting) {
  struct Case {
    std::optional<int> stored;
    ShadowQuality quality;
  };
  for (const Case& c : {Case{std::nullopt, ShadowQuality::Disable}, Case{0, ShadowQuality::Disable},
                        Case{1, ShadowQuality::HardOnly}, Case{2, ShadowQuality::Disable},
                        Case{-1, ShadowQuality::Disable}}) {
    ComponentRegistry registry;
    ContentLibrary content;
    auto prefs = std::make_unique<MemoryPreferences>();
    if (c.stored) prefs->SetInt(keys::Shadows, *c.stored);
    DeviceOptions options;
    options.content = &content;
    options.registry = &registry;
    options.prefs = std::move(prefs);
    Device device(std::move(options));
    EXPECT_EQ(device.shadowQuality(), c.quality) << "stored " << (c.stored ? std::to_string(*c.stored) : "nothing");
    // A change holds for the run and is not stored.
    device.SetShadowQuality(ShadowQuality::HardOnly);
    EXPECT_EQ(device.shadowQuality(), ShadowQuality::HardOnly);
    EXPECT_EQ(device.prefs().GetInt(keys::Shadows, -7), c.stored.value_or(-7));
  }
}

}  // namespace
}  // namespace chicane
