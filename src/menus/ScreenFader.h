#pragma once
// The splash: fades the logo image on the same object in, holds it for `showLogoDelay`
// seconds from creation, removes it and loads the next scene. The fade's fraction is
// `fadeSpeed` times the time since the Device started, so the logo is up within the first
// 1 / fadeSpeed seconds, and once the delay is over it turns transparent within one frame and
// the next scene loads in that frame.
//
// Steps: showing (from creation until the delay) → removing (one frame) → next scene. An
// empty `nextLevelName` leaves the splash on its last frame.

#include <string>

#include "platform/Color32.h"
#include "platform/Component.h"
#include "platform/FieldSchema.h"
#include "platform/Image.h"

namespace chicane {

class ScreenFader : public Component {
 public:
  static constexpr float kGoneAlpha = 0.01f;  // alpha (of 1) at which the logo counts as removed

  float fadeSpeed = 1.5f;
  float showLogoDelay = 5;  // seconds from creation until the logo is removed
  std::string nextLevelName;
  Image* image = nullptr;                  // the logo, on the same object
  Color32 colorWhite{255, 255, 255, 0};    // target while removing
  Color32 colorBlack{255, 255, 255, 240};  // target while showing: white, nearly opaque
  bool up = true;                          // showing; false once ShowLogo has run

  static void Fields(auto& f) {
    f.Field("fadeSpeed", &ScreenFader::fadeSpeed);
    f.Field("showLogoDelay", &ScreenFader::showLogoDelay);
    f.Field("nextLevelName", &ScreenFader::nextLevelName);
  }

  void ShowLogo() { up = false; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  double createdAt_ = 0;  // scaled seconds since the Device started
};

}  // namespace chicane
