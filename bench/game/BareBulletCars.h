#pragma once
// Four raycast cars on a track's colliders in a plain Bullet world with nothing of the game
// around it: no scene, no components, no network. The track's volumes and the car bodies are
// read once from the content; each step a few lines steer every car along the track's route,
// as a driver would, and Bullet does the rest. This is the baseline a whole game's speed is
// compared with.

#include <memory>

namespace chicane::bench {

class BareBulletCars {
 public:
  explicit BareBulletCars(int trackIndex);
  ~BareBulletCars();
  BareBulletCars(const BareBulletCars&) = delete;
  BareBulletCars& operator=(const BareBulletCars&) = delete;

  void Step(float seconds);
  // Metres the four cars have advanced along the route, together: shows that they raced.
  [[nodiscard]] double driven() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace chicane::bench
