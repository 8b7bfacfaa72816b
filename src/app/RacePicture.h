#pragma once
// The picture of a finished race: the track from above, each car's path in its body colour
// from where it started on the grid, and the finishing order as the result panel shows it
// (names and times), each row marked with its car's colour. It is gathered by watching the
// Device after each frame, so it works the same under `chicane race` and `chicane play`.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/TrackPicture.h"
#include "platform/Ref.h"

namespace chicane {
class CarRaceControl;
class Device;
}  // namespace chicane

namespace chicane::app {

class RacePicture {
 public:
  explicit RacePicture(int size = 1024) : size_(size) {}
  ~RacePicture();

  // After every frame: a race scene that comes up starts a new picture.
  void Observe(Device& device);
  // The local car's result is in.
  [[nodiscard]] bool finished() const { return finished_; }
  // The race scene that was watched has ended (the player left for the lobby).
  [[nodiscard]] bool left() const { return left_; }
  // Draws what was gathered over the track and writes it, once per race; false when no race
  // was seen or the file cannot be written.
  [[nodiscard]] bool Write(const std::filesystem::path& file);
  // Forgets the race, to watch the next one.
  void Reset();

 private:
  struct Car {
    Ref<CarRaceControl> car;
    Rgb colour{255, 255, 255};
    std::vector<Vector3> path;  // ground points, every kSampleSeconds of game time
  };
  struct Row {
    std::string text;
    Rgb colour;
  };
  void Sample(Device& device);

  int size_;
  std::unique_ptr<TrackPicture> track_;
  std::string scene_;
  std::vector<Car> cars_;
  std::vector<Row> results_;
  double nextSample_ = 0;
  bool finished_ = false;
  bool left_ = false;
};

}  // namespace chicane::app
