/*
 * Draws a loaded scene from above into a square RGB picture. Bounds measures the static colliders
 * and road lines, Picture derives from that extent one scale and origin for the whole canvas, and
 * Draw paints in layers, where later ones cover earlier ones: surfaces, roads, walls, checkpoints,
 * route, start slots and numbers. Boxes and bands are given in metres on the ground, with world z
 * as the second coordinate, and Visit turns them into pixels. A TrackPicture comes from Of, and
 * callers may then add paths, marks and shading before they read or write the pixels.
 */
#include "app/TrackPicture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "app/PngImage.h"
#include "platform/Collider.h"
#include "platform/Scene.h"
#include "platform/TrackCheckpoint.h"
#include "platform/TrackRoad.h"
#include "platform/TrackRoute.h"

namespace chicane::app {

namespace {

constexpr Rgb kOutside{24, 24, 28};
constexpr Rgb kGround{62, 112, 52};
constexpr Rgb kRoad{112, 112, 116};
constexpr Rgb kWall{196, 52, 44};
constexpr Rgb kCheckpoint{236, 200, 40};
constexpr Rgb kSlot{40, 96, 236};
constexpr Rgb kRoute{80, 230, 240};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
// Checkpoint volumes are shown see-through, over the road they span.
constexpr float kCheckpointOpacity = 0.55f;
// Volumes whose top is at most this high (metres) are ground the cars drive on.
constexpr float kSurfaceTop = 0.05f;
constexpr float kCarWidth = 1.8f, kCarLength = 4.2f;  // metres, a start slot's mark
constexpr float kChecker = 1.5f;                      // metres, squares of the start/finish line

// Digits 0–9, three columns by five rows, one row per three bits (left bit first).
constexpr std::array<std::array<std::uint8_t, 5>, 10> kDigits{{
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
}};

// A flat box seen from above: its centre and half extents along its own two ground axes.
struct Footprint {
  Vector2 centre, axisU, axisV;  // unit axes on the ground (x, z)
  float halfU = 0, halfV = 0;
  float top = 0;                 // metres, height of its upper face

  // Where a ground point lies in the box's own axes.
  [[nodiscard]] Vector2 Local(Vector2 p) const {
    // Dot products with unit axes give metres along the box's sides: centre (10, 5), axisU (0, 1)
    // and p (10, 8) give 3 along U.
    const Vector2 d{p.x - centre.x, p.y - centre.y};
    return {d.x * axisU.x + d.y * axisU.y, d.x * axisV.x + d.y * axisV.y};
  }
};

Vector2 Ground(Vector3 v) { return {v.x, v.z}; }

// Drops the height and makes the rest a unit vector. A vector that points straight up or down has
// no ground direction; it gets (1, 0), which avoids a division by zero.
Vector2 GroundAxis(Vector3 v) {
  const float length = std::hypot(v.x, v.z);
  return length > 1e-6f ? Vector2{v.x / length, v.z / length} : Vector2{1, 0};
}

// Reduces a collider to a rectangle on the ground, at its world scale and rotation. Box sides are
// made positive, since a mirroring scale would give a negative half extent that no point in Fill
// could satisfy. Other shapes become a cube about the largest scaled radius: radius 0.5 at scale
// (1, 3, 2) gives sides of 3 m. Sides and top are taken as for a level box; a tilt does not change
// them.
Footprint FootprintOf(const Collider& c) {
  const Transform& t = c.transform();
  const Vector3 s = t.lossyScale();
  const Quaternion r = t.rotation();
  const Vector3 size = c.shape == ColliderShape::Box
                           ? Vector3{std::abs(c.size.x * s.x), std::abs(c.size.y * s.y), std::abs(c.size.z * s.z)}
                           : Vector3::One() * (2 * c.radius * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)}));
  const Vector3 centre = t.position() + r * Vector3{c.center.x * s.x, c.center.y * s.y, c.center.z * s.z};
  return {Ground(centre), GroundAxis(r * Vector3::Right()), GroundAxis(r * Vector3::Forward()),
          size.x * 0.5f, size.z * 0.5f, centre.y + size.y * 0.5f};
}

// Opacity runs from 0 (`under` stays) to 1 (`over` replaces it); outside that range the result may
// not fit a byte. The road's red 112 under the checkpoint's 236 at 0.55 gives 112 + 68.2, rounded
// to 180.
Rgb Mix(Rgb under, Rgb over, float opacity) {
  const auto mix = [opacity](std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>(std::lround(a + (b - a) * opacity));
  };
  return {mix(under.r, over.r), mix(under.g, over.g), mix(under.b, over.b)};
}

// Holds the pixels, top row first, and the one mapping between ground and pixels: column =
// origin_.x + x * scale_, row = origin_.y - z * scale_. The minus puts north at the top.
class Picture {
 public:
  Picture(int size, Vector2 lo, Vector2 hi) : size_(size), pixels_(static_cast<std::size_t>(size) * size, kOutside) {
    const float margin = static_cast<float>(size) * 0.04f;
    // Pixels a metre, set by the longer side so that both fit inside a 4% margin; the 1.0f guards
    // against bounds with no extent. At size 1000, bounds (0, 0) to (460, 230) give 920 / 460 = 2,
    // and origin_ becomes (40, 730).
    scale_ = (static_cast<float>(size) - 2 * margin) / std::max({hi.x - lo.x, hi.y - lo.y, 1.0f});
    // The track's bounds sit in the middle of the picture.
    origin_ = {static_cast<float>(size) * 0.5f - (lo.x + hi.x) * 0.5f * scale_,
               static_cast<float>(size) * 0.5f + (lo.y + hi.y) * 0.5f * scale_};
  }

  [[nodiscard]] float scale() const { return scale_; }

  void Blend(int x, int y, Rgb colour, float opacity) {
    if (x < 0 || y < 0 || x >= size_ || y >= size_) return;
    Rgb& p = pixels_[static_cast<std::size_t>(y) * size_ + x];
    p = Mix(p, colour, opacity);
  }
  [[nodiscard]] int size() const { return size_; }

  // Every pixel whose centre lies in the box gets the colour that `paint` gives for the
  // point in the box's own axes.
  template <typename Paint>
  void Fill(const Footprint& f, Paint paint) {
    const float reach = std::hypot(f.halfU, f.halfV);
    Visit(f.centre, reach, [&](Vector2 p, Rgb& pixel) {
      const Vector2 local = f.Local(p);
      if (std::abs(local.x) <= f.halfU && std::abs(local.y) <= f.halfV) paint(local, pixel);
    });
  }

  // Paints all points within halfWidth of the segment from a to b. Clamping t gives round ends, so
  // consecutive bands join without notches at a bend; when a and b coincide the division is
  // skipped and a disc results.
  void Band(Vector2 a, Vector2 b, float halfWidth, Rgb colour) {
    const Vector2 ab{b.x - a.x, b.y - a.y};
    const float length2 = ab.x * ab.x + ab.y * ab.y;
    const Vector2 mid{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
    Visit(mid, std::sqrt(length2) * 0.5f + halfWidth, [&](Vector2 p, Rgb& pixel) {
      const float t = length2 > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / length2, 0.0f, 1.0f) : 0;
      if (std::hypot(p.x - (a.x + ab.x * t), p.y - (a.y + ab.y * t)) <= halfWidth) pixel = colour;
    });
  }

  // A number centred on a ground point, white on a black rim, its digits `unit` pixels a cell.
  void Number(Vector2 at, int value, int unit) {
    // `value` must not be negative, as kDigits has no minus sign. A digit is three cells wide with
    // one cell between digits: two digits at unit 3 take 2 * 12 - 3 = 21 pixels.
    const std::string text = std::to_string(value);
    const int width = static_cast<int>(text.size()) * 4 * unit - unit;
    const int x0 = static_cast<int>(std::lround(origin_.x + at.x * scale_)) - width / 2;
    const int y0 = static_cast<int>(std::lround(origin_.y - at.y * scale_)) - 5 * unit / 2;
    // Black goes first for the whole number, so that the rim of one digit cannot cover the white
    // of its neighbour. The rim is a third of a cell, at least one pixel.
    for (const Rgb colour : {kBlack, kWhite}) {
      const int rim = colour.r == 0 ? std::max(1, unit / 3) : 0;
      for (std::size_t k = 0; k < text.size(); ++k) {
        const auto& glyph = kDigits[static_cast<std::size_t>(text[k] - '0')];
        for (int row = 0; row < 5; ++row) {
          for (int col = 0; col < 3; ++col) {
            // Bit 2 is the left column: a row of 6 (110) fills columns 0 and 1.
            if (!((glyph[static_cast<std::size_t>(row)] >> (2 - col)) & 1)) continue;
            const int x = x0 + (static_cast<int>(k) * 4 + col) * unit, y = y0 + row * unit;
            Rect(x - rim, y - rim, x + unit + rim, y + unit + rim, colour);
          }
        }
      }
    }
  }

  [[nodiscard]] std::vector<std::uint8_t> Bytes() const {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(pixels_.data());
    return {bytes, bytes + pixels_.size() * sizeof(Rgb)};
  }
  [[nodiscard]] bool Write(const std::string& file) const { return WritePng(file, size_, size_, Bytes()); }

 private:
  static_assert(sizeof(Rgb) == 3, "pixels are written as packed RGB rows");

  // Calls `visit` with the ground point of every pixel within `reach` metres of `centre`.
  template <typename Paint>
  void Visit(Vector2 centre, float reach, Paint visit) {
    // The extra pixel makes up for rounding the edges to whole pixels. The range is a square
    // clipped to the picture, so it also holds points beyond `reach`, and the callers test each
    // point themselves.
    const float px = origin_.x + centre.x * scale_, py = origin_.y - centre.y * scale_, r = reach * scale_ + 1;
    const int x0 = std::max(0, static_cast<int>(px - r)), x1 = std::min(size_ - 1, static_cast<int>(px + r));
    const int y0 = std::max(0, static_cast<int>(py - r)), y1 = std::min(size_ - 1, static_cast<int>(py + r));
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const Vector2 p{(static_cast<float>(x) + 0.5f - origin_.x) / scale_, (origin_.y - static_cast<float>(y) - 0.5f) / scale_};
        visit(p, pixels_[static_cast<std::size_t>(y) * size_ + x]);
      }
    }
  }

  void Rect(int x0, int y0, int x1, int y1, Rgb colour) {
    for (int y = std::max(0, y0); y < std::min(size_, y1); ++y) {
      for (int x = std::max(0, x0); x < std::min(size_, x1); ++x) pixels_[static_cast<std::size_t>(y) * size_ + x] = colour;
    }
  }

  int size_;
  std::vector<Rgb> pixels_;
  float scale_ = 1;
  Vector2 origin_;  // pixel of the world origin
};


// The checkpoint number of a volume: its ring index, or the number in its name.
int CheckpointNumber(const Collider& c) {
  if (const auto* cp = c.GetComponent<TrackCheckpoint>()) return cp->index;
  const std::string& name = c.gameObject().name;
  const std::size_t digits = name.find_first_of("0123456789");
  return digits == std::string::npos ? 0 : std::atoi(name.c_str() + digits);
}

// Start slots are the objects named "Slot" + number.
int SlotNumber(const GameObject& o) {
  // 0 stands for no slot, so "Slot", "Slot7b" and "Slot0" all mark nothing, while "Slot7" gives 7.
  if (!o.name.starts_with("Slot") || o.name.size() == 4) return 0;
  for (std::size_t i = 4; i < o.name.size(); ++i) {
    if (o.name[i] < '0' || o.name[i] > '9') return 0;
  }
  return std::atoi(o.name.c_str() + 4);
}

void Draw(const Scene& scene, Picture& picture, bool withRoute) {
  std::vector<Footprint> surfaces, walls;
  std::vector<std::pair<const Collider*, Footprint>> checkpoints;
  for (const Collider* c : scene.FindObjectsOfType<Collider>()) {
    if (!c->isActiveAndEnabled() || c->attachedRigidbody()) continue;
    const Footprint f = FootprintOf(*c);
    // Any trigger that gets here counts as a checkpoint, with or without a TrackCheckpoint. Solid
    // boxes split by height: a slab 1 m thick centred at y = -0.5 has its top at 0 and is a
    // surface, one centred at 0.5 has it at 1 and is a wall.
    if (c->isTrigger) {
      checkpoints.emplace_back(c, f);
    } else {
      (f.top <= kSurfaceTop ? surfaces : walls).push_back(f);
    }
  }
  // The widest surface is the ground; the others are paved.
  std::sort(surfaces.begin(), surfaces.end(), [](const auto& a, const auto& b) { return a.halfU * a.halfV > b.halfU * b.halfV; });
  for (std::size_t i = 0; i < surfaces.size(); ++i) {
    picture.Fill(surfaces[i], [i](Vector2, Rgb& p) { p = i == 0 ? kGround : kRoad; });
  }
  for (const TrackRoad* road : scene.FindObjectsOfType<TrackRoad>()) {
    const auto& line = road->centerLine;
    for (std::size_t i = 0; i < line.size(); ++i) {
      // The modulo joins the last point to the first, which closes the lap.
      picture.Band(Ground(line[i]), Ground(line[(i + 1) % line.size()]), road->width * 0.5f, kRoad);
    }
  }
  for (const Footprint& w : walls) picture.Fill(w, [](Vector2, Rgb& p) { p = kWall; });
  for (const auto& [c, f] : checkpoints) {
    const auto* cp = c->GetComponent<TrackCheckpoint>();
    if (cp && cp->isStartFinish) {
      picture.Fill(f, [](Vector2 local, Rgb& p) {
        // floor, unlike a cast alone, keeps the squares equal on both sides of the centre: -0.5 m
        // is cell -1 and 0.5 m cell 0, so they differ in colour.
        const auto cell = [](float v) { return static_cast<int>(std::floor(v / kChecker)); };
        p = (cell(local.x) + cell(local.y)) % 2 == 0 ? kBlack : kWhite;
      });
    } else {
      picture.Fill(f, [](Vector2, Rgb& p) { p = Mix(p, kCheckpoint, kCheckpointOpacity); });
    }
  }
  // Band takes this as the half width, in metres; dividing by the scale keeps the line equally
  // thin at any zoom.
  const float routeWidth = 0.75f / picture.scale();  // about one and a half pixels
  for (const TrackRoute* route : scene.FindObjectsOfType<TrackRoute>()) {
    if (!withRoute) break;
    const auto& points = route->points;
    for (std::size_t i = 0; i < points.size(); ++i) {
      picture.Band(Ground(points[i]), Ground(points[(i + 1) % points.size()]), routeWidth, kRoute);
    }
  }
  // Numbers stay legible however far the track is zoomed out: at least 1/300 of the picture.
  // They stand aside of what they name, so that it stays in sight.
  const int unit = std::max({1, static_cast<int>(std::lround(picture.scale() * 1.2f)), picture.size() / 300});
  // Six cells, in metres. Half a three-digit number is 5.5 cells wide, so it stays clear of its
  // mark. At scale 2 and size 1024, unit is 3 and this is 9 m.
  const float aside = 6.0f * static_cast<float>(unit) / picture.scale();
  std::vector<std::pair<Vector2, int>> labels;
  for (const auto& object : scene.objects()) {
    const int slot = SlotNumber(*object);
    if (slot == 0 || !object->activeInHierarchy()) continue;
    const Transform& t = object->transform();
    const Footprint mark{Ground(t.position()), GroundAxis(t.right()), GroundAxis(t.forward()), kCarWidth * 0.5f,
                         kCarLength * 0.5f, 0};
    picture.Fill(mark, [](Vector2, Rgb& p) { p = kSlot; });
    const Vector2 left = GroundAxis(-t.right());  // the car's left
    const float away = mark.halfU + aside;
    labels.emplace_back(Vector2{mark.centre.x + left.x * away, mark.centre.y + left.y * away}, slot);
  }
  for (const auto& [c, f] : checkpoints) {
    labels.emplace_back(Vector2{f.centre.x + f.axisU.x * (f.halfU + aside), f.centre.y + f.axisU.y * (f.halfU + aside)},
                        CheckpointNumber(*c));
  }
  // Drawn last, so that no slot or checkpoint covers a number.
  for (const auto& [at, number] : labels) picture.Number(at, number, unit);
}

// The ground extent of everything static: where the picture has to reach.
void Bounds(const Scene& scene, Vector2& lo, Vector2& hi) {
  lo = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  // Inverted to start with, so that the first point sets both corners; if there is none, lo stays
  // above hi and Of returns null.
  hi = {-lo.x, -lo.y};
  const auto take = [&](Vector2 p) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  };
  for (const Collider* c : scene.FindObjectsOfType<Collider>()) {
    if (c->attachedRigidbody()) continue;
    const Footprint f = FootprintOf(*c);
    for (const float su : {-1.0f, 1.0f}) {
      for (const float sv : {-1.0f, 1.0f}) {
        take({f.centre.x + (f.axisU.x * su * f.halfU) + (f.axisV.x * sv * f.halfV),
              f.centre.y + (f.axisU.y * su * f.halfU) + (f.axisV.y * sv * f.halfV)});
      }
    }
  }
  for (const TrackRoad* road : scene.FindObjectsOfType<TrackRoad>()) {
    for (const Vector3& p : road->centerLine) {
      take({p.x - road->width, p.z - road->width});
      take({p.x + road->width, p.z + road->width});
    }
  }
}


}  // namespace

struct TrackPicture::Canvas : Picture {
  using Picture::Picture;
};

std::unique_ptr<TrackPicture> TrackPicture::Of(const Scene& scene, int size, bool withRoute) {
  Vector2 lo, hi;
  Bounds(scene, lo, hi);
  if (lo.x > hi.x) return nullptr;
  std::unique_ptr<TrackPicture> picture(new TrackPicture);
  picture->canvas_ = std::make_unique<Canvas>(size, lo, hi);
  Draw(scene, *picture->canvas_, withRoute);
  return picture;
}

TrackPicture::TrackPicture() = default;
TrackPicture::~TrackPicture() = default;

int TrackPicture::size() const { return canvas_->size(); }

void TrackPicture::Path(const std::vector<Vector3>& points, float pixels, Rgb colour) {
  // From pixels to metres: 3 pixels at scale 2 give a half width of 0.75 m. The path stays open,
  // unlike a route, and fewer than two points draw nothing.
  const float halfWidth = pixels * 0.5f / canvas_->scale();
  for (std::size_t i = 1; i < points.size(); ++i) canvas_->Band(Ground(points[i - 1]), Ground(points[i]), halfWidth, colour);
}

void TrackPicture::Mark(Vector3 at, Vector3 forward, Rgb colour) {
  const Footprint mark{Ground(at), GroundAxis(Cross(Vector3::Up(), forward)), GroundAxis(forward), kCarWidth * 0.5f,
                       kCarLength * 0.5f, 0};
  canvas_->Fill(mark, [colour](Vector2, Rgb& p) { p = colour; });
}

void TrackPicture::Shade(int x0, int y0, int x1, int y1, Rgb colour, float opacity) {
  for (int y = y0; y < y1; ++y) {
    // Pixel coordinates, with x1 and y1 exclusive; Blend drops what lies off the picture.
    for (int x = x0; x < x1; ++x) canvas_->Blend(x, y, colour, opacity);
  }
}

void TrackPicture::Blend(int x, int y, Rgb colour, float coverage) { canvas_->Blend(x, y, colour, coverage); }

bool TrackPicture::Write(const std::filesystem::path& file) const { return canvas_->Write(file.string()); }

std::vector<std::uint8_t> TrackPicture::RgbRows() const { return canvas_->Bytes(); }

}  // namespace chicane::app
