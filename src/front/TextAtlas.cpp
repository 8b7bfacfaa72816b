/*
 * Renders strings with SDL_ttf and caches each as a texture under its pixel size and text, opening
 * one font per size on demand. `Get` stamps an entry with the current frame, and `EndFrame`
 * advances that count and deletes entries left unused too long. A returned reference therefore
 * holds only until an `EndFrame` drops its entry.
 */
#include "front/TextAtlas.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <array>
#include <filesystem>

#include "front/WindowError.h"

namespace chicane::front {

namespace {

// From the Debian package fonts-dejavu-core.
constexpr std::array<const char*, 2> kFontFiles = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                                   "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
// An entry last used in frame 10 goes when the count reaches 131, as 121 is the first difference
// above 120.
constexpr std::uint64_t kKeepFrames = 120;
constexpr int kMinPixels = 6, kMaxPixels = 200;

const char* FontFile() {
  for (const char* file : kFontFiles) {
    if (std::filesystem::exists(file)) return file;
  }
  return nullptr;
}

}  // namespace

TextAtlas::TextAtlas() {
  if (!TTF_WasInit() && TTF_Init() != 0) throw WindowError(std::string("cannot start the font renderer: ") + TTF_GetError());
  if (!FontFile()) throw WindowError(std::string("no font: install fonts-dejavu-core (") + kFontFiles[0] + ")");
}

TextAtlas::~TextAtlas() {
  for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.image.texture);
  // Fonts must be closed before `TTF_Quit` shuts the library down.
  for (auto& [size, font] : fonts_) TTF_CloseFont(font);
  TTF_Quit();
}

TTF_Font* TextAtlas::Font(int pixels) {
  auto& font = fonts_[pixels];
  if (!font) {
    font = TTF_OpenFont(FontFile(), pixels);
    if (!font) throw WindowError(std::string("cannot open the font: ") + TTF_GetError());
  }
  return font;
}

const TexturePicture& TextAtlas::Get(const std::string& text, int pixels) {
  if (text.empty()) return none_;
  // Clamped before the lookup, so sizes 3 and 6 share one entry.
  pixels = std::clamp(pixels, kMinPixels, kMaxPixels);
  // The entry exists before rendering, so a text that fails to render stays cached as an empty
  // image instead of being tried every frame.
  auto [it, added] = entries_.try_emplace({pixels, text});
  it->second.lastUsed = frame_;
  if (!added) return it->second.image;
  // White, so that the colour multiplied in at drawing time comes out unchanged.
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(Font(pixels), text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!rendered) return none_;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(rendered);
  if (!rgba) return none_;
  TexturePicture& image = it->second.image;
  image.width = rgba->w;
  image.height = rgba->h;
  glGenTextures(1, &image.texture);
  glBindTexture(GL_TEXTURE_2D, image.texture);
  // SDL may pad its rows. The pitch is in bytes and OpenGL counts pixels, so 256 becomes 64; the
  // value is reset below because it would skew later uploads.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  SDL_FreeSurface(rgba);
  return image;
}

void TextAtlas::EndFrame() {
  ++frame_;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      glDeleteTextures(1, &it->second.image.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace chicane::front
