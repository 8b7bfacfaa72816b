#pragma once
// The frames of `chicane play`: what the person did goes into the Device, the in-process
// room server (offline) moves its messages, the Device runs one frame — its physics on the
// fixed steps the time owes — and the window draws the scene once.

#include "app/PlayerGame.h"
#include "front/GameWindow.h"

namespace chicane::app {

// The scenes of the game's road, in order: play starts at the first that exists.
inline constexpr const char* kFirstScenes[] = {"Splash", "Menu"};

class PlayLoop {
 public:
  // Loads the first scene of the road.
  PlayLoop(PlayerGame& game, front::GameWindow& window);

  // One frame of `seconds`; false once the person closed the window or the game quit.
  bool Frame(float seconds);

 private:
  PlayerGame& game_;
  front::GameWindow& window_;
};

}  // namespace chicane::app
