/*
 * Turns a sprite's name into RGBA pixels. Draw picks the painter: names that end in a number go to
 * Car or Track, two fixed names to pictures computed pixel by pixel, and the rest to WeaponIcon.
 * Car and Track build a geometry device for each call, load the content into it and draw what
 * stands there, so no state is kept between calls; they return nothing when the content lacks the
 * model or scene.
 */
#include "app/SpriteArt.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "app/CarPicture.h"
#include "app/GameSetup.h"
#include "app/TrackPicture.h"
#include "app/WeaponIcons.h"
#include "platform/PreferenceKeys.h"
#include "tuning/TuningManagerCar.h"

namespace chicane::app {

namespace {

// Pixels of each kind of picture; the window scales them into the image's rectangle.
constexpr int kCarWidth = 320, kCarHeight = 160;
constexpr int kIconSide = 96;
constexpr int kTrackSide = 256;
constexpr int kAvatarSide = 64;

// A closed padlock, light on a see-through ground: what a locked car or part carries.
front::SpritePixels Padlock() {
  constexpr int kSide = 48;
  front::SpritePixels picture{kSide, kSide, {}};
  picture.rgba.reserve(static_cast<std::size_t>(kSide * kSide) * 4);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      // Pixel centres in the unit square, y downwards: x = 0 gives 0.5 / 48, about 0.01. The
      // shapes below are fractions of the side, so they keep their proportions if kSide changes.
      const float px = (static_cast<float>(x) + 0.5f) / kSide, py = (static_cast<float>(y) + 0.5f) / kSide;
      const bool body = px > 0.2f && px < 0.8f && py > 0.45f && py < 0.88f;
      const float ring = std::hypot(px - 0.5f, py - 0.45f);
      // The upper half of a ring centred on the body's top edge; the cut at 0.45 keeps it from
      // running down into the body.
      const bool shackle = py < 0.45f && ring > 0.13f && ring < 0.22f;
      const bool keyhole = std::hypot(px - 0.5f, py - 0.62f) < 0.06f || (std::abs(px - 0.5f) < 0.025f && py > 0.62f && py < 0.76f);
      const bool light = (body && !keyhole) || shackle;
      picture.rgba.insert(picture.rgba.end(), {236, 200, 64, static_cast<std::uint8_t>(light ? 255 : 0)});
    }
  }
  return picture;
}

// The name plate's picture of a player who has none of their own: a head and shoulders.
front::SpritePixels DefaultAvatar() {
  front::SpritePixels picture{kAvatarSide, kAvatarSide, {}};
  picture.rgba.reserve(static_cast<std::size_t>(kAvatarSide * kAvatarSide) * 4);
  const float side = kAvatarSide;
  for (int y = 0; y < kAvatarSide; ++y) {
    for (int x = 0; x < kAvatarSide; ++x) {
      const float px = (static_cast<float>(x) + 0.5f) / side, py = (static_cast<float>(y) + 0.5f) / side;
      const bool head = std::hypot(px - 0.5f, py - 0.38f) < 0.19f;
      // An ellipse centred on the bottom edge, so just its upper half shows: it peaks at 1 - 0.34
      // = 0.66, a little below the head, which ends at 0.38 + 0.19 = 0.57.
      const bool shoulders = std::hypot((px - 0.5f) / 0.36f, (py - 1.0f) / 0.34f) < 1;
      const bool figure = head || shoulders;
      picture.rgba.insert(picture.rgba.end(), {static_cast<std::uint8_t>(figure ? 218 : 56), static_cast<std::uint8_t>(figure ? 222 : 70),
                                               static_cast<std::uint8_t>(figure ? 230 : 92), 255});
    }
  }
  return picture;
}

// The number after `prefix` when `name` is the prefix and digits alone.
std::optional<int> Numbered(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix) || name.size() == prefix.size()) return std::nullopt;
  int n = 0;
  const char* end = name.data() + name.size();
  const auto [at, error] = std::from_chars(name.data() + prefix.size(), end, n);
  // from_chars takes a minus sign and stops at the first character that is no digit, hence the
  // checks: "icon12" gives 12, while "icon3b", "icon-3" and a number too large for int give
  // nothing.
  if (error != std::errc{} || at != end || n < 0) return std::nullopt;
  return n;
}

}  // namespace

std::optional<front::SpritePixels> SpriteArt::Draw(const Sprite& sprite) {
  const std::string& name = sprite.name;
  if (const auto model = Numbered(name, "Lobby/Car")) return Car(*model, sprite.paint, kCarWidth, kCarHeight);
  if (const auto model = Numbered(name, "icon")) return Car(*model, sprite.paint, kIconSide, kIconSide);
  if (const auto track = Numbered(name, "Lobby/Track")) return Track(*track);
  if (name == "Avatars/Default") return DefaultAvatar();
  if (name == "Garage/Lock") return Padlock();
  return WeaponIcon(name);
}

std::optional<front::SpritePixels> SpriteArt::Car(int model, std::optional<CarPaint> paint, int width, int height) const {
  const std::string name = "Car" + std::to_string(model);
  // Asked first, so that an unknown model costs no device.
  if (!content_.Template(name)) return std::nullopt;
  const std::unique_ptr<Device> device = MakeGeometryDevice(content_, registry_, "app::SpriteArt");
  GameObject* car = device->Instantiate(name, Vector3::Zero(), Quaternion::Identity());
  if (!car) return std::nullopt;
  // Painted as the race paints it, through the model's own palettes.
  if (TuningManagerCar* tuning = car->GetComponentInChildren<TuningManagerCar>(true); tuning && paint) {
    tuning->SetColor(paint->body);
    tuning->SetColorRims(paint->rims);
  }
  return DrawCarSide(*car, width, height);
}

std::optional<front::SpritePixels> SpriteArt::Track(int track) const {
  const std::string scene = keys::RaceScene(track);
  if (!content_.Scene(scene)) return std::nullopt;
  const std::unique_ptr<Device> device = MakeGeometryDevice(content_, registry_, "app::SpriteArt");
  device->LoadSceneNow(scene);
  // `false` leaves the driver's route out; checkpoints and numbers are still drawn.
  const auto picture = TrackPicture::Of(device->scene(), kTrackSide, false);
  if (!picture) return std::nullopt;
  const std::vector<std::uint8_t> rgb = picture->RgbRows();
  // Three bytes a pixel, row by row: at(2, 1) is byte (256 + 2) * 3 = 774.
  const auto at = [&](int x, int y) { return &rgb[(static_cast<std::size_t>(y) * kTrackSide + static_cast<std::size_t>(x)) * 3]; };
  // The square picture's corners are the outside of the track; it is cut away round the
  // ground, so that a long track fills its panel.
  const std::uint8_t* outside = at(0, 0);
  // Starts inverted, so that the first differing pixel sets all four edges; if none differs, x1
  // stays -1 and the check below returns nothing.
  int x0 = kTrackSide, y0 = kTrackSide, x1 = -1, y1 = -1;
  for (int y = 0; y < kTrackSide; ++y) {
    for (int x = 0; x < kTrackSide; ++x) {
      if (std::equal(outside, outside + 3, at(x, y))) continue;
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
    }
  }
  if (x1 < x0) return std::nullopt;
  // Both edges are inclusive, hence the + 1: columns 10 to 245 and rows 60 to 195 give 236 by 136.
  front::SpritePixels pixels{x1 - x0 + 1, y1 - y0 + 1, {}};
  pixels.rgba.reserve(static_cast<std::size_t>(pixels.width * pixels.height) * 4);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const std::uint8_t* p = at(x, y);
      pixels.rgba.insert(pixels.rgba.end(), {p[0], p[1], p[2], 255});
    }
  }
  return pixels;
}

}  // namespace chicane::app
