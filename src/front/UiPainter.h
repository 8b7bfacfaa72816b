#pragma once
// Draws a scene's interface over the world: images as panels of their colour with their
// sprite's picture over the panel, fitted at its own proportions, toggles with
// their state, input fields with their text (or the text being typed, with a caret), labels
// centred in their rectangles, and the world's 3D text (name plates) where the camera sees
// it, always facing the viewer.

#include <string>

#include "front/GlProgram.h"
#include "front/SpriteTextures.h"
#include "front/TextAtlas.h"
#include "front/UiLayout.h"
#include "platform/Math.h"

namespace chicane {
class InputField;
class Scene;
}  // namespace chicane

namespace chicane::front {

class CameraView;

// The input field that the keyboard is typing into, if any, and what has been typed.
struct TextEditing {
  const InputField* field = nullptr;
  std::string text;
};

// The colour a label is drawn in over `face`, the colour of the picture under it: a light
// label on a light face (a button tinted white or green) turns dark, so that it can be read.
[[nodiscard]] Color ReadableTextColour(Color text, const Color* face);

class UiPainter {
 public:
  // `sprites` outlives this.
  explicit UiPainter(SpriteTextures& sprites);
  ~UiPainter();
  UiPainter(const UiPainter&) = delete;
  UiPainter& operator=(const UiPainter&) = delete;

  void Begin(int width, int height);
  void DrawLayout(const UiLayout& layout, const TextEditing& editing);
  void DrawWorldText(const Scene& scene, const CameraView& view);
  void End() { text_.EndFrame(); }

  // Each in window pixels.
  void Fill(const ScreenRect& rect, Color color);
  void Text(const std::string& text, Vector2 center, float pixels, Color color, float maxWidth);

 private:
  void Quad(const ScreenRect& rect, Color color, GLuint texture);

  GlProgram program_;
  GLint screen_, color_, textured_;
  GLuint array_ = 0, buffer_ = 0;
  TextAtlas text_;
  SpriteTextures& sprites_;
};

}  // namespace chicane::front
