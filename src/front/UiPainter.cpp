/*
 * Draws the interface as textured or plain rectangles, all of which pass through `Quad` and one
 * small vertex buffer that it overwrites for each draw. `Begin` sets the blending, program and
 * buffers that `Quad` relies on, so it must come before any drawing in a frame. `DrawLayout` and
 * `DrawWorldText` then work out rectangles, sizes and colours, taking pictures from `sprites_` and
 * strings from `text_`. `End` closes the frame so that unused text textures can age out.
 */
#include "front/UiPainter.h"

#include <algorithm>
#include <cmath>

#include "front/CameraView.h"
#include "front/Matrix.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/InputField.h"
#include "platform/Scene.h"
#include "platform/Text3D.h"
#include "platform/TextLabel.h"
#include "platform/Toggle.h"

namespace chicane::front {

namespace {

// Positions arrive in window pixels, and the `screen` matrix turns them into clip space.
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
uniform mat4 screen;
out vec2 texCoord;
void main() {
  texCoord = uv;
  gl_Position = screen * vec4(position, 0.0, 1.0);
}
)";

// The painter does not set `picture`, so it samples texture unit 0, the initial value; textures
// must be bound while that unit is active.
constexpr const char* kFragment = R"(#version 330 core
in vec2 texCoord;
uniform vec4 color;
uniform bool textured;
uniform sampler2D picture;
out vec4 fragment;
void main() {
  fragment = textured ? color * texture(picture, texCoord) : color;
}
)";

// Text takes this share of its rectangle's height, and at most this many canvas units.
constexpr float kTextShare = 0.6f, kLargestText = 30;
// Name plates: metres of text height in the world.
constexpr float kWorldTextHeight = 0.3f;
constexpr Color kFieldColor{0.08f, 0.1f, 0.16f, 0.9f};
constexpr Color kFocusColor{0.95f, 0.75f, 0.2f, 1};
constexpr Color kToggleOff{0.25f, 0.27f, 0.32f, 1};
constexpr Color kToggleOn{0.3f, 0.75f, 0.35f, 1};
constexpr float kShadowOpacity = 0.7f;
// Buttons that cannot be pressed show dimmed.
constexpr float kDimmed = 0.45f;

// Alpha is kept, so a dimmed button gets darker but no more transparent.
Color Dim(Color c) { return {c.r * kDimmed, c.g * kDimmed, c.b * kDimmed, c.a}; }

// The weights add up to 1, so white gives 1 and black 0.
float Luminance(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// The picture a label sits on: its own object's, or else its parent's.
const Color* FaceUnder(const GameObject& o) {
  // A disabled image of its own does not count, and the search then goes one level up and no
  // further.
  if (const Image* own = o.GetComponent<Image>(); own && own->isActiveAndEnabled()) return &own->color;
  const Transform* parent = o.transform().parent();
  const Image* image = parent ? parent->gameObject().GetComponent<Image>() : nullptr;
  return image && image->isActiveAndEnabled() ? &image->color : nullptr;
}

// The largest rectangle of the picture's proportions in the middle of `rect`.
ScreenRect Fitted(const ScreenRect& rect, const TexturePicture& sprite) {
  // The tighter side decides: a 50x50 picture in a 300x100 rectangle gets min(6, 2) = 2, so it is
  // drawn 100x100 with 100 pixels free on either side.
  const float scale = std::min(rect.width / static_cast<float>(sprite.width), rect.height / static_cast<float>(sprite.height));
  const float w = static_cast<float>(sprite.width) * scale, h = static_cast<float>(sprite.height) * scale;
  return {rect.x + (rect.width - w) * 0.5f, rect.y + (rect.height - h) * 0.5f, w, h};
}

}  // namespace

Color ReadableTextColour(Color text, const Color* face) {
  constexpr float kLight = 0.55f;
  // Only light on light is changed. White text on a face of (0.3, 0.9, 0.3), luminance about 0.65,
  // turns dark, while on a face of 0.5 it stays white.
  if (!face || Luminance(*face) <= kLight || Luminance(text) <= kLight) return text;
  return {0.08f, 0.08f, 0.1f, text.a};
}

UiPainter::UiPainter(SpriteTextures& sprites)
    : program_(kVertex, kFragment),
      screen_(program_.Uniform("screen")),
      color_(program_.Uniform("color")),
      textured_(program_.Uniform("textured")),
      sprites_(sprites) {
  glGenVertexArrays(1, &array_);
  glGenBuffers(1, &buffer_);
  glBindVertexArray(array_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // Room for one rectangle: two triangles of six vertices, each with x, y, u, v. No data is given
  // yet, as `Quad` fills it in.
  glBufferData(GL_ARRAY_BUFFER, 6 * 4 * sizeof(float), nullptr, GL_DYNAMIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  // Each vertex takes four floats, and its texture coordinates start after the first two.
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
  glBindVertexArray(0);
}

UiPainter::~UiPainter() {
  glDeleteBuffers(1, &buffer_);
  glDeleteVertexArrays(1, &array_);
}

void UiPainter::Begin(int width, int height) {
  // Without the depth test, later rectangles cover earlier ones, which is what the layout's
  // drawing order counts on. `End` does not turn it back on, so depth-tested drawing afterwards
  // must enable it itself.
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  program_.Use();
  const Mat4 screen = Mat4::Screen(static_cast<float>(width), static_cast<float>(height));
  glUniformMatrix4fv(screen_, 1, GL_FALSE, screen.m.data());
  glBindVertexArray(array_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
}

void UiPainter::Quad(const ScreenRect& r, Color color, GLuint texture) {
  const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
  // Texture coordinate (0, 0) goes to the top-left corner, so a picture's first row of pixels
  // appears at the top.
  const float v[24] = {x0, y0, 0, 0, x1, y0, 1, 0, x1, y1, 1, 1, x0, y0, 0, 0, x1, y1, 1, 1, x0, y1, 0, 1};
  glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(v), v);
  glUniform4f(color_, color.r, color.g, color.b, color.a);
  glUniform1i(textured_, texture != 0);
  // For plain fills the shader ignores the picture, so whatever was bound before can stay.
  if (texture) glBindTexture(GL_TEXTURE_2D, texture);
  glDrawArrays(GL_TRIANGLES, 0, 6);
}

void UiPainter::Fill(const ScreenRect& rect, Color color) { Quad(rect, color, 0); }

void UiPainter::Text(const std::string& text, Vector2 center, float pixels, Color color, float maxWidth) {
  const TexturePicture* image = &text_.Get(text, static_cast<int>(std::lround(pixels)));
  if (!image->texture) return;
  // Too wide for its place: drawn again smaller, as a best-fit label does.
  if (maxWidth > 0 && static_cast<float>(image->width) > maxWidth) {
    // Shrinks in proportion and rounds down: 40 pixels giving a width of 300 in a place of 200
    // becomes 26. The atlas goes no lower than its smallest size, so a very narrow place can still
    // be overrun.
    image = &text_.Get(text, static_cast<int>(pixels * maxWidth / static_cast<float>(image->width)));
    if (!image->texture) return;
  }
  const auto w = static_cast<float>(image->width), h = static_cast<float>(image->height);
  // Whole pixels keep the glyphs sharp, since linear filtering would blur them at fractional
  // positions.
  const float x = std::round(center.x - w * 0.5f), y = std::round(center.y - h * 0.5f);
  // A shadow under the text keeps it readable on pictures of its own colour.
  const float drop = std::max(1.0f, std::round(h / 14));
  // The same white texture tinted black, drawn first so that the text lies over it. Its opacity
  // follows the text's, so both fade together.
  Quad({x + drop, y + drop, w, h}, {0, 0, 0, color.a * kShadowOpacity}, image->texture);
  Quad({x, y, w, h}, color, image->texture);
}

void UiPainter::DrawLayout(const UiLayout& layout, const TextEditing& editing) {
  for (const UiElement& e : layout.elements()) {
    const GameObject& o = *e.object;
    const Button* button = o.GetComponent<Button>();
    const bool dimmed = button && !button->interactable;
    if (const Image* image = o.GetComponent<Image>(); image && image->isActiveAndEnabled()) {
      ScreenRect filled = e.rect;
      // The panel is cut from the right, so 0.25 leaves the left quarter. The sprite below is
      // still fitted to the full rectangle.
      filled.width *= std::clamp(image->fillAmount, 0.0f, 1.0f);
      const Color face = dimmed ? Dim(image->color) : image->color;
      Fill(filled, face);
      if (const TexturePicture* sprite = image->sprite.empty() ? nullptr : sprites_.Get(image->sprite)) {
        // White tint keeps the picture's own colours; it takes only its opacity from the panel.
        Quad(Fitted(e.rect, *sprite), {1, 1, 1, face.a}, sprite->texture);
      }
    }
    if (const Toggle* toggle = o.GetComponent<Toggle>(); toggle && toggle->isActiveAndEnabled()) {
      // A 200x50 toggle gets a 30-pixel box, 9 pixels from the left edge and centred vertically.
      const float side = std::min(e.rect.width, e.rect.height) * 0.6f;
      const ScreenRect box{e.rect.x + side * 0.3f, e.rect.Center().y - side * 0.5f, side, side};
      Fill(box, toggle->isOn ? kToggleOn : kToggleOff);
    }
    if (const InputField* field = o.GetComponent<InputField>(); field && field->isActiveAndEnabled()) {
      const bool typing = editing.field == field;
      // While typing, the inner rectangle leaves a border of 3 pixels in the focus colour.
      Fill(e.rect, typing ? kFocusColor : kFieldColor);
      const ScreenRect inner{e.rect.x + 3, e.rect.y + 3, e.rect.width - 6, e.rect.height - 6};
      Fill(inner, kFieldColor);
      const std::string shown = typing ? editing.text + "_" : field->text;
      // The smaller limit wins: at scale 1 a field 40 pixels high gets 24-pixel text, and one 60
      // high gets 30 rather than 36.
      Text(shown, e.rect.Center(), std::min(e.rect.height * kTextShare, kLargestText * e.scale), Color::White(),
           e.rect.width - 10);
    }
    if (const TextLabel* label = o.GetComponent<TextLabel>(); label && label->isActiveAndEnabled()) {
      const bool onDimmedButton = o.transform().parent() && [&] {
        const Button* b = o.transform().parent()->gameObject().GetComponent<Button>();
        return b && !b->interactable;
      }();
      // Chosen against the undimmed face and dimmed afterwards, so a disabled button's label gets
      // the same choice of colour as an enabled one's.
      const Color colour = ReadableTextColour(label->color, FaceUnder(o));
      Text(label->text, e.rect.Center(), std::min(e.rect.height * kTextShare, kLargestText * e.scale),
           onDimmedButton ? Dim(colour) : colour, e.rect.width);
    }
  }
}

void UiPainter::DrawWorldText(const Scene& scene, const CameraView& view) {
  for (const Text3D* text : scene.FindObjectsOfType<Text3D>()) {
    if (!text->isActiveAndEnabled() || text->text.empty()) continue;
    const Vector3 at = text->transform().position();
    const auto center = view.Project(at);
    // Projecting a second point one text height above the first gives the size in pixels, so
    // plates shrink with distance.
    const auto above = view.Project(at + Vector3::Up() * kWorldTextHeight);
    if (!center || !above) continue;
    const float pixels = std::abs(center->y - above->y);
    // Below 6 pixels the atlas would clamp the size up, and a far plate would look too large for
    // its distance.
    if (pixels < 6) continue;
    // A `maxWidth` of 0 means no limit, since a plate has no rectangle to fit into.
    Text(text->text, *center, pixels, text->color, 0);
  }
}

}  // namespace chicane::front
