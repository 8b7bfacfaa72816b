#pragma once
// The desktop window of `chicane play`: an SDL2 window with an OpenGL 3.3 core context that
// draws whatever scene its Device holds — the world through the scene's first active Camera,
// then the interface — and hands the person's keyboard and mouse to that Device. Nothing in
// it knows one scene from another.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "front/MouseTouches.h"
#include "front/PlayerControls.h"
#include "front/SpritePictures.h"
#include "platform/Math.h"
#include "platform/ShadowQuality.h"

struct SDL_Window;

namespace chicane {
class Runtime;
class Scene;
}  // namespace chicane

namespace chicane::front {

class SpriteTextures;
class UiPainter;
class WorldPainter;

struct WindowOptions {
  int width = 1280, height = 720;  // pixels
  bool fullscreen = false;
  bool vsync = true;  // one drawing per displayed frame
  std::string title = "Chicane";
  SpritePictures* sprites = nullptr;  // the sprites' pictures; outlives the window
};

class GameWindow {
 public:
  // Throws WindowError when there is no display, no OpenGL 3.3 or no font.
  explicit GameWindow(const WindowOptions& options);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Feeds what the person did since the last call into the Device — keys, clicks, and the
  // mouse as touches — false once the window was closed. A minimised or hidden window keeps
  // running.
  bool HandleEvents(Runtime& device);
  // Draws the scene and shows it.
  void Present(const Scene& scene, ShadowQuality shadows);

  // The size of the drawing in pixels.
  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }
  // Where the window's top-left corner is on the screen, in points.
  [[nodiscard]] Vector2 screenPosition() const;
  // The scene drawn as Present draws it, without showing it: RGB rows from the top.
  [[nodiscard]] std::vector<std::uint8_t> Picture(const Scene& scene, ShadowQuality shadows);
  [[nodiscard]] const PlayerControls& controls() const { return controls_; }

 private:
  void Draw(const Scene& scene, ShadowQuality shadows);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  int width_ = 0, height_ = 0;
  std::unique_ptr<SpriteTextures> sprites_;
  std::unique_ptr<WorldPainter> world_;
  std::unique_ptr<UiPainter> ui_;
  std::unique_ptr<UiLayout> layout_;  // as last drawn: what a click hits
  PlayerControls controls_;
  MouseTouches touches_;
};

}  // namespace chicane::front
