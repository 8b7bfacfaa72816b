#pragma once
// Text written into a picture with the DejaVu font (Debian's fonts-dejavu-core), through
// FreeType: the programs that draw pictures need no window for it.

#include <string>

#include "app/TrackPicture.h"

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace chicane::app {

class PictureFont {
 public:
  // Throws std::runtime_error when FreeType or the font cannot be had.
  explicit PictureFont(int pixels);
  ~PictureFont();
  PictureFont(const PictureFont&) = delete;
  PictureFont& operator=(const PictureFont&) = delete;

  // UTF-8 text with its baseline at `baseline`, from `x`; returns where the text ends.
  int Write(TrackPicture& picture, int x, int baseline, const std::string& text, Rgb colour) const;
  [[nodiscard]] int lineHeight() const { return lineHeight_; }

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
  int lineHeight_ = 0;
};

}  // namespace chicane::app
