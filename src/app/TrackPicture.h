#pragma once
// The track drawing behind `chicane track render` and the race picture: everything static in
// a scene, drawn from what its loaded objects say — box volumes, the road's centre line,
// checkpoint numbers, start slots and, when asked, the computer driver's route.
// North (+Z) is up, +X to the right. What a race leaves behind is drawn over it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/Math.h"

namespace chicane {
class Scene;
}

namespace chicane::app {

struct Rgb {
  std::uint8_t r, g, b;
};

class TrackPicture {
 public:
  // A square picture `size` pixels wide of the scene's track; nothing when it has none.
  [[nodiscard]] static std::unique_ptr<TrackPicture> Of(const Scene& scene, int size, bool withRoute);
  ~TrackPicture();
  TrackPicture(const TrackPicture&) = delete;
  TrackPicture& operator=(const TrackPicture&) = delete;

  [[nodiscard]] int size() const;
  // A line through ground points, `pixels` wide.
  void Path(const std::vector<Vector3>& points, float pixels, Rgb colour);
  // A car-sized box at a ground point, its length along `forward`.
  void Mark(Vector3 at, Vector3 forward, Rgb colour);
  // Pixels from the top-left corner: a rectangle, or one pixel, mixed over what is there.
  void Shade(int x0, int y0, int x1, int y1, Rgb colour, float opacity);
  void Blend(int x, int y, Rgb colour, float coverage);
  [[nodiscard]] bool Write(const std::filesystem::path& file) const;
  // The picture's packed RGB rows, from the top.
  [[nodiscard]] std::vector<std::uint8_t> RgbRows() const;

 private:
  struct Canvas;
  TrackPicture();
  std::unique_ptr<Canvas> canvas_;
};

}  // namespace chicane::app
