#pragma once
// Where the window gets the pixels of the sprites that scenes name: the headless engine knows
// a sprite only by its name, so whoever starts the window says what each name looks like.

#include <optional>
#include <string>

#include "platform/PicturePixels.h"
#include "platform/Sprite.h"

namespace chicane::front {

// A sprite's picture; a transparent pixel lets the image's colour show.
using SpritePixels = PicturePixels;

class SpritePictures {
 public:
  virtual ~SpritePictures() = default;
  // The picture of a sprite, asked for once per name and paint; nothing when the name has
  // none, and the image then shows as a panel of its colour.
  [[nodiscard]] virtual std::optional<SpritePixels> Draw(const Sprite& sprite) = 0;
};

}  // namespace chicane::front
