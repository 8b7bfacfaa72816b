/*
 * Draws UTF-8 text into a TrackPicture with FreeType. The constructor opens a face at one pixel
 * size; Write decodes the text, renders each glyph and blends it in, moving x along.
 */
#include "app/PictureFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <stdexcept>


namespace chicane::app {

namespace {

constexpr const char* kFontFiles[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};

// Code points of UTF-8 text; a byte that starts no well-formed sequence reads as U+FFFD.
std::u32string CodePoints(const std::string& text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the length, 0 for a stray byte. For C3 A9, C3 gives length 2
    // and the bits 3, and A9 adds 0x29: 3 * 64 + 41 = 233, U+00E9.
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    bool ok = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
    for (int k = 1; ok && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      ok = (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    out.push_back(ok ? c : U'\uFFFD');
    // After a bad sequence only one byte is skipped, so in C3 41 the letter A survives.
    i += ok ? static_cast<std::size_t>(length) : 1;
  }
  return out;
}

}  // namespace

PictureFont::PictureFont(int pixels) {
  if (FT_Init_FreeType(&library_) != 0) throw std::runtime_error("cannot start FreeType");
  for (const char* file : kFontFiles) {
    if (std::filesystem::exists(file) && FT_New_Face(library_, file, 0, &face_) == 0) break;
  }
  if (!face_) {
    // The destructor does not run when a constructor throws, so the library is released here.
    FT_Done_FreeType(library_);
    throw std::runtime_error(std::string("no font: install fonts-dejavu-core (") + kFontFiles[0] + ")");
  }
  FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixels));
  // FreeType gives this in 64ths of a pixel: 1216 becomes 19.
  lineHeight_ = static_cast<int>(face_->size->metrics.height >> 6);
}

PictureFont::~PictureFont() {
  FT_Done_Face(face_);
  FT_Done_FreeType(library_);
}

int PictureFont::Write(TrackPicture& picture, int x, int baseline, const std::string& text, Rgb colour) const {
  for (const char32_t c : CodePoints(text)) {
    // A glyph that fails to load is left out and takes no width.
    if (FT_Load_Char(face_, c, FT_LOAD_RENDER) != 0) continue;
    const FT_GlyphSlot g = face_->glyph;
    const FT_Bitmap& b = g->bitmap;
    for (unsigned row = 0; row < b.rows; ++row) {
      for (unsigned col = 0; col < b.width; ++col) {
        const unsigned char coverage = b.buffer[row * static_cast<unsigned>(b.pitch) + col];
        if (coverage) {
          // bitmap_top counts upwards from the baseline while rows run down: baseline 40 and top
          // 12 put the first row at 28.
          picture.Blend(x + g->bitmap_left + static_cast<int>(col), baseline - g->bitmap_top + static_cast<int>(row), colour,
                        static_cast<float>(coverage) / 255.0f);
        }
      }
    }
    x += static_cast<int>(g->advance.x >> 6);
  }
  return x;
}

}  // namespace chicane::app
