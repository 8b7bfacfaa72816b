#pragma once
// What game code reads of a Device's clock. All times are in seconds. "Scaled" times follow
// `timeScale`; unscaled ones do not. While fixed steps run, `deltaTime` is the physics step
// and `time` the time of that step, so step code reads its own duration as frame code does.

#include <cstdint>

namespace chicane {

struct FrameClock {
  float deltaTime = 0;           // scaled duration of this frame, bounded (or of this physics step)
  float unscaledDeltaTime = 0;   // wall or virtual duration of this frame
  float fixedDeltaTime = 0.02f;  // duration of one physics step, scaled
  float timeScale = 1;           // 0 pauses scaled time and physics
  double time = 0;               // scaled time since the Device started
  double unscaledTime = 0;       // time since the Device started, ignoring timeScale
  double timeSinceLevelLoad = 0; // scaled time since the current scene was loaded
  std::int64_t frameCount = 0;   // frames completed
  bool inFixedStep = false;      // true while FixedUpdate and physics run
};

}  // namespace chicane
