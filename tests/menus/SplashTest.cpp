// The splash on virtual time: the logo comes up within the first 2/3 s and the next scene
// loads in the first frame at or after the delay, at any frame length.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Device.h"
#include "engine/EngineComponents.h"
#include "menus/RegisterMenusComponents.h"
#include "menus/ScreenFader.h"
#include "platform/Color32.h"
#include "platform/ComponentRegistry.h"
#include "platform/Image.h"

namespace chicane::test {
namespace {

using nlohmann::json;

struct Splash {
  ComponentRegistry registry;
  ContentLibrary content;
  std::unique_ptr<Device> device;

  explicit Splash(const std::string& next) {
    RegisterEngineComponents(registry);
    RegisterMenusComponents(registry);
    content.AddScene("Splash", {"scenes/Splash.json",
                                json{{"objects",
                                      {{{"name", "Logo"},
                                        {"components",
                                         {{{"type", "Image"}},
                                          {{"type", "ScreenFader"}, {"fields", {{"nextLevelName", next}}}}}}}}}}});
    content.AddScene("MainMenu", {"scenes/MainMenu.json", json{{"objects", json::array()}}});
    device = std::make_unique<Device>(content, registry);
    device->LoadSceneNow("Splash");
  }
  [[nodiscard]] Color32 Logo() const {
    return ToColor32(device->scene().Find("Logo")->GetComponent<Image>()->color);
  }
};

TEST(SplashTest, TheLogoComesUpAndTheNextSceneLoadsInTheFirstFrameAtTheDelay) {
  for (const float frame : {1.0f / 60, 1.0f / 30, 0.1f, 0.35f, 0.7f}) {
    Splash s("MainMenu");
    EXPECT_EQ(s.Logo().a, 0) << "created transparent";
    double upAt = -1;
    while (s.device->sceneName() == "Splash" && s.device->time().time < 10) {
      const double before = s.device->time().time;
      s.device->Frame(frame);
      const double now = s.device->time().time;
      if (s.device->sceneName() != "Splash") {
        EXPECT_GE(now, 5.0) << "frame " << frame;
        EXPECT_LT(before, 5.0) << "frame " << frame;
        break;
      }
      if (upAt < 0 && s.Logo() == Color32{255, 255, 255, 240}) upAt = now;
    }
    EXPECT_EQ(s.device->sceneName(), "MainMenu") << "frame " << frame;
    // The first frame at or after 2/3 s shows the logo up, at the latest.
    EXPECT_GE(upAt, 0) << "frame " << frame;
    EXPECT_LT(upAt, 2.0 / 3.0 + frame) << "frame " << frame;
  }
}

TEST(SplashTest, AnEmptyNextSceneLeavesTheSplashOnItsLastFrame) {
  Splash s("");
  s.device->RunFor(7, 0.1f);
  EXPECT_EQ(s.device->sceneName(), "Splash");
  EXPECT_EQ(s.Logo().a, 0);
  EXPECT_FALSE(s.device->scene().FindObjectOfType<ScreenFader>()->up);
}

// Each channel moves by the fraction of the way and is rounded down, so a fade lands on whole
// steps and reaches its target exactly at 1.
TEST(SplashTest, EightBitInterpolationRoundsEachChannelDown) {
  struct Case {
    Color32 from, to;
    float t;
    Color32 result;
  };
  const Case cases[] = {
      {{255, 255, 255, 0}, {255, 255, 255, 240}, 0.5f, {255, 255, 255, 120}},
      {{255, 255, 255, 0}, {255, 255, 255, 240}, 0.999f, {255, 255, 255, 239}},
      {{10, 200, 0, 240}, {11, 100, 255, 0}, 0.5f, {10, 150, 127, 120}},
      {{10, 200, 0, 240}, {11, 100, 255, 0}, 1.0f, {11, 100, 255, 0}},
      {{10, 200, 0, 240}, {11, 100, 255, 0}, 3.0f, {11, 100, 255, 0}},
      {{10, 200, 0, 240}, {11, 100, 255, 0}, -1.0f, {10, 200, 0, 240}},
      {{0, 0, 0, 0}, {3, 3, 3, 3}, 0.3f, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const Color32 got = Color32::Lerp(c.from, c.to, c.t);
    EXPECT_EQ(got, c.result) << "t " << c.t << " got " << int(got.r) << "," << int(got.g) << "," << int(got.b) << ","
                             << int(got.a);
  }
  for (int v = 0; v < 256; ++v) {
    const Color32 c{static_cast<std::uint8_t>(v), 0, 255, static_cast<std::uint8_t>(255 - v)};
    EXPECT_EQ(ToColor32(ToColor(c)), c) << v;
  }
}

}  // namespace
}  // namespace chicane::test
