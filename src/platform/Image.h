#pragma once
// An interface image: a sprite tinted by a colour.

#include "platform/Component.h"
#include "platform/FieldSchema.h"
#include "platform/Math.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"

namespace chicane {

class Image : public Component {
 public:
  Sprite sprite;
  Texture texture;  // a downloaded picture shown instead of the sprite, when set
  Color color = Color::White();
  float fillAmount = 1;

  static void Fields(auto& f) {
    f.Field("sprite", &Image::sprite);
    f.Field("texture", &Image::texture);
    f.Field("color", &Image::color);
    f.Field("fillAmount", &Image::fillAmount);
  }
};

}  // namespace chicane
