#pragma once
// Text turned into textures with the DejaVu font, kept while it is drawn: a label that stays
// the same costs one upload, and a texture not drawn for a while is let go.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "front/TexturePicture.h"

typedef struct _TTF_Font TTF_Font;

namespace chicane::front {

class TextAtlas {
 public:
  // Throws WindowError when the font cannot be opened.
  TextAtlas();
  ~TextAtlas();
  TextAtlas(const TextAtlas&) = delete;
  TextAtlas& operator=(const TextAtlas&) = delete;

  // White text of `pixels` height; an empty image for empty text.
  [[nodiscard]] const TexturePicture& Get(const std::string& text, int pixels);
  // Lets go of what was not asked for in the last frames.
  void EndFrame();

 private:
  struct Entry {
    TexturePicture image;
    std::uint64_t lastUsed = 0;
  };
  TTF_Font* Font(int pixels);

  std::map<int, TTF_Font*> fonts_;
  std::map<std::pair<int, std::string>, Entry> entries_;
  std::uint64_t frame_ = 0;
  TexturePicture none_;
};

}  // namespace chicane::front
