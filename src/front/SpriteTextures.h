#pragma once
// The sprites' pictures as OpenGL textures, made the first time each name (in each paint) is
// drawn and kept for the window's life: a lobby shows the same few pictures frame after frame.

#include <string>
#include <unordered_map>

#include "front/SpritePictures.h"
#include "front/TexturePicture.h"
#include "platform/Texture.h"

namespace chicane::front {

class SpriteTextures {
 public:
  // `pictures` outlives this; none: no sprite has a picture.
  explicit SpriteTextures(SpritePictures* pictures) : pictures_(pictures) {}
  ~SpriteTextures();
  SpriteTextures(const SpriteTextures&) = delete;
  SpriteTextures& operator=(const SpriteTextures&) = delete;

  // Null when the name has no picture.
  [[nodiscard]] const TexturePicture* Get(const Sprite& asked);
  // A material's texture: a downloaded one's own pixels, else the sprite picture of its name.
  [[nodiscard]] const TexturePicture* Get(const Texture& texture);

 private:
  // Texture 0 when there is no whole picture.
  [[nodiscard]] static TexturePicture Upload(const SpritePixels* picture);

  struct SpriteHash {
    std::size_t operator()(const Sprite& s) const;
  };

  SpritePictures* pictures_;
  std::unordered_map<Sprite, TexturePicture, SpriteHash> textures_;  // texture 0: asked for, none there
};

}  // namespace chicane::front
