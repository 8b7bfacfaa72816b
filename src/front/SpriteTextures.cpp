/*
 * Keeps one cache entry per sprite key and fills it on the first request, from `pictures_` or from
 * a texture's own pixels. Both `Get` overloads share the map, and `Upload` turns pixels into a
 * texture. An OpenGL context must be current for uploads and for the destructor.
 */
#include "front/SpriteTextures.h"

#include <cstdint>
#include <functional>

namespace chicane::front {

std::size_t SpriteTextures::SpriteHash::operator()(const Sprite& s) const {
  const std::size_t name = std::hash<std::string>{}(s.name);
  if (!s.paint) return name;
  // Body goes in the upper 32 bits and rims in the lower: 2 and 3 give 0x200000003. The 1 added
  // below lets a paint that hashes to 0 still differ from no paint.
  const auto paint = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(s.paint->body)) << 32) |
                     static_cast<std::uint32_t>(s.paint->rims);
  return name ^ (std::hash<std::uint64_t>{}(paint) + 1);
}

SpriteTextures::~SpriteTextures() {
  for (auto& [name, sprite] : textures_) {
    if (sprite.texture) glDeleteTextures(1, &sprite.texture);
  }
}

const TexturePicture* SpriteTextures::Get(const Sprite& asked) {
  auto found = textures_.find(asked);
  if (found == textures_.end()) {
    const std::optional<SpritePixels> picture = pictures_ ? pictures_->Draw(asked) : std::nullopt;
    // A missing picture is stored too, with texture 0, so `Draw` is not asked again. Map nodes
    // stay put when the table grows, so pointers handed out earlier remain valid.
    found = textures_.emplace(asked, Upload(picture ? &*picture : nullptr)).first;
  }
  return found->second.texture ? &found->second : nullptr;
}

const TexturePicture* SpriteTextures::Get(const Texture& texture) {
  if (!texture.pixels) return Get(Sprite{texture.name});
  // A download's pixels under its address: one address is one picture.
  const Sprite key{texture.name};
  auto found = textures_.find(key);
  if (found == textures_.end()) found = textures_.emplace(key, Upload(texture.pixels.get())).first;
  return found->second.texture ? &found->second : nullptr;
}

TexturePicture SpriteTextures::Upload(const SpritePixels* picture) {
  TexturePicture sprite;
  // OpenGL reads width × height × 4 bytes unchecked, so a 2x3 picture must bring exactly 24.
  const bool whole = picture && picture->width > 0 && picture->height > 0 &&
                     picture->rgba.size() == static_cast<std::size_t>(picture->width) * static_cast<std::size_t>(picture->height) * 4;
  if (!whole) return sprite;
  sprite.width = picture->width;
  sprite.height = picture->height;
  glGenTextures(1, &sprite.texture);
  glBindTexture(GL_TEXTURE_2D, sprite.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sprite.width, sprite.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, picture->rgba.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // The default minifying filter needs mipmaps, and none are made here.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return sprite;
}

}  // namespace chicane::front
