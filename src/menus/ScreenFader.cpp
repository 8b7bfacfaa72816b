#include "menus/ScreenFader.h"

#include <algorithm>

#include "platform/Image.h"
#include "platform/Runtime.h"

namespace chicane {

void ScreenFader::Awake() {
  image = GetComponent<Image>();
  if (image) image->color = ToColor(colorWhite);
  createdAt_ = runtime().time().time;
}

void ScreenFader::Update() {
  const double now = runtime().time().time;
  // The call scheduled at creation falls due before this frame's colour, so the frame that
  // reaches the delay already removes the logo.
  if (up && now - createdAt_ >= showLogoDelay) ShowLogo();
  if (!image) return;
  const float t = std::clamp(fadeSpeed * static_cast<float>(now), 0.0f, 1.0f);
  const Color32 c = ToColor32(image->color);
  image->color = ToColor(Color32::Lerp(c, up ? colorBlack : colorWhite, t));
  if (!up && image->color.a <= kGoneAlpha && !nextLevelName.empty()) runtime().LoadScene(nextLevelName);
}

}  // namespace chicane
