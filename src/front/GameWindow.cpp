/*
 * Owns an SDL window with its OpenGL context and carries both directions of a frame: events go in
 * as key and touch input, the scene comes out as a picture. Each drawing lays the interface out
 * afresh and keeps that layout, and the next pass over the events works against it, so input
 * follows what was last drawn. Showing a frame and reading one back share one drawing step and
 * refresh the drawable size before it; the event pass uses that size to turn mouse points into
 * pixels.
 */
#include "front/GameWindow.h"

#include <SDL2/SDL.h>

#include <optional>

#include "front/CameraView.h"
#include "front/SpriteTextures.h"
#include "front/Gl.h"
#include "front/UiLayout.h"
#include "front/UiPainter.h"
#include "front/WindowError.h"
#include "front/WorldPainter.h"
#include "platform/Camera.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"

namespace chicane::front {

namespace {

constexpr Color kNoCamera{0.09f, 0.11f, 0.17f, 1};

std::string SdlError(const std::string& what) { return what + ": " + SDL_GetError(); }

}  // namespace

GameWindow::GameWindow(const WindowOptions& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw WindowError(SdlError("cannot open a window (is there a display?)"));
  // Without a display SDL falls back to drawing nowhere; a person would see nothing. Asked
  // for by name (SDL_VIDEODRIVER), such a driver is still taken.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw WindowError("cannot open a window: no display (set DISPLAY or WAYLAND_DISPLAY)");
  }
  // Set before the window is created, because SDL picks the window's pixel format from these
  // attributes at that moment.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                             options.height, flags);
  // The destructor does not run when a constructor throws, so each failure from here on undoes by
  // hand what had already succeeded.
  if (!window_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw WindowError(SdlError("cannot open a window"));
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw WindowError(SdlError("no OpenGL 3.3 core context"));
  }
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  SDL_GL_GetDrawableSize(window_, &width_, &height_);
  try {
    sprites_ = std::make_unique<SpriteTextures>(options.sprites);
    world_ = std::make_unique<WorldPainter>();
    ui_ = std::make_unique<UiPainter>(*sprites_);
  } catch (...) {
    // These go while the context still exists, since GL objects cannot be freed without one; ui_
    // was built on sprites_ and goes before it.
    world_.reset();
    ui_.reset();
    sprites_.reset();
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw;
  }
}

GameWindow::~GameWindow() {
  // Reset by hand: left to themselves, the members would be destroyed after this body, when the
  // context is already gone.
  layout_.reset();
  ui_.reset();
  world_.reset();
  sprites_.reset();
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool GameWindow::HandleEvents(Runtime& device) {
  int pointsWide = 0, pointsHigh = 0;
  SDL_GetWindowSize(window_, &pointsWide, &pointsHigh);
  // SDL gives mouse positions in points, width_ is in pixels: 2560 pixels over 1280 points make 2.
  const float pixelsPerPoint = pointsWide > 0 ? static_cast<float>(width_) / static_cast<float>(pointsWide) : 1;
  bool open = true;
  // Touches count pixels from the bottom-left corner.
  const auto touchAt = [&](int x, int y) {
    // With a height of 1440 pixels and 2 pixels per point, a click at y = 100 becomes 1440 - 200 =
    // 1240.
    return Vector2{static_cast<float>(x) * pixelsPerPoint, static_cast<float>(height_) - static_cast<float>(y) * pixelsPerPoint};
  };
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) open = false;
    // Before the first drawing there is no layout, so the controls get no events yet; the touches
    // below are gathered all the same.
    if (layout_) controls_.Handle(event, *layout_, pixelsPerPoint, device.input());
    switch (event.type) {
      case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) touches_.Press(touchAt(event.button.x, event.button.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT) touches_.Release(touchAt(event.button.x, event.button.y));
        break;
      case SDL_MOUSEMOTION:
        touches_.MoveTo(touchAt(event.motion.x, event.motion.y));
        break;
      case SDL_MOUSEWHEEL:
        // A flipped wheel reports the opposite sign, which is turned back here so that a notch
        // means the same on either setting.
        touches_.Wheel(static_cast<float>(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y));
        break;
      case SDL_WINDOWEVENT:
        // The button may come up over another window without an event here, so a held touch ends
        // now, where the pointer is; with none held, Release does nothing.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          int x = 0, y = 0;
          SDL_GetMouseState(&x, &y);
          touches_.Release(touchAt(x, y));
        }
        break;
      default:
        break;
    }
  }
  // Runs on each pass, even without events: a held touch must go on as Stationary, and an end
  // still pending must be delivered.
  device.input().SetTouches(touches_.Frame());
  return open;
}

void GameWindow::Present(const Scene& scene, ShadowQuality shadows) {
  SDL_GL_GetDrawableSize(window_, &width_, &height_);
  Draw(scene, shadows);
  SDL_GL_SwapWindow(window_);
}

void GameWindow::Draw(const Scene& scene, ShadowQuality shadows) {
  glViewport(0, 0, width_, height_);
  const Camera* camera = scene.FindObjectOfType<Camera>();
  const Color sky = camera ? camera->backgroundColor : kNoCamera;
  glClearColor(sky.r, sky.g, sky.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Replaces the layout that clicks are tested against, even when the scene has no camera and only
  // the interface is drawn.
  layout_ = std::make_unique<UiLayout>(scene, width_, height_);
  std::optional<CameraView> view;
  if (camera) {
    view.emplace(camera->transform(), *camera, width_, height_);
    world_->Draw(scene, *view, shadows, *sprites_);
  }
  ui_->Begin(width_, height_);
  if (view) ui_->DrawWorldText(scene, *view);
  ui_->DrawLayout(*layout_, controls_.editing());
  ui_->End();
}

Vector2 GameWindow::screenPosition() const {
  int x = 0, y = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  return {static_cast<float>(x), static_cast<float>(y)};
}

std::vector<std::uint8_t> GameWindow::Picture(const Scene& scene, ShadowQuality shadows) {
  SDL_GL_GetDrawableSize(window_, &width_, &height_);
  Draw(scene, shadows);
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 3);
  // Rows without padding: at the default alignment of 4, a width of 1281 would take 3844 bytes a
  // row instead of 3843 and run past the vector's end.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Nothing has been swapped, so the fresh drawing is still in the back buffer.
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width_, height_, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  // OpenGL's rows run from the bottom.
  const std::size_t row = static_cast<std::size_t>(width_) * 3;
  // Swaps rows from the outside in: of five rows, 0 goes with 4, 1 with 3, and the middle one
  // stays.
  for (int y = 0; y < height_ / 2; ++y) {
    std::swap_ranges(rgb.begin() + static_cast<std::ptrdiff_t>(y * row),
                     rgb.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                     rgb.begin() + static_cast<std::ptrdiff_t>((height_ - 1 - y) * row));
  }
  return rgb;
}

}  // namespace chicane::front
