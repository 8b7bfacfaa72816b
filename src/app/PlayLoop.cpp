/*
 * Puts the Device on the first scene of the road that the content holds, then drives it one frame
 * at a time: input, in-process server, Device, drawing.
 */
#include "app/PlayLoop.h"

#include "rooms/LoopbackHub.h"

namespace chicane::app {

PlayLoop::PlayLoop(PlayerGame& game, front::GameWindow& window) : game_(game), window_(window) {
  for (const char* scene : kFirstScenes) {
    if (game_.device().HasScene(scene)) {
      game_.device().LoadSceneNow(scene);
      return;
    }
  }
}

bool PlayLoop::Frame(float seconds) {
  Device& device = game_.device();
  // Closing the window skips the whole frame; a quit raised during the frame is reported by the
  // last line, after drawing.
  if (!window_.HandleEvents(device) || device.quitRequested()) return false;
  // The server is stepped first, so this frame can already see the messages it moved.
  if (rooms::LoopbackHub* hub = game_.hub()) hub->Step(device.time().unscaledTime);
  device.Frame(seconds);
  window_.Present(device.scene(), device.shadowQuality());
  return !device.quitRequested();
}

}  // namespace chicane::app
