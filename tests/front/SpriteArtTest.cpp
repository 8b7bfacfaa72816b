// The pictures the window shows for the content's sprites: which names have one, and that a
// car's picture is that car — its paint on the body, its wheels under it, nothing round it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "app/GameSetup.h"
#include "app/SpriteArt.h"
#include "combat/Weapon.h"
#include "engine/ContentLibrary.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Renderer.h"
#include "platform/Transform.h"
#include "tuning/TuningManagerCar.h"

namespace chicane {
namespace {

// The members are built before the constructor body runs, so the content folder has been read by
// the time the game's component types are registered. SpriteArt and the geometry devices take the
// two as a pair.
struct Content {
  ContentLibrary content = ContentLibrary::FromFolder(ContentLibrary::DefaultFolder());
  ComponentRegistry registry;
  Content() { app::RegisterGameComponents(registry); }
};

// The static is built on the first call and then shared by the tests of this program, so the
// folder is read once. The reference is not const: a test that changed the content would change it
// for the tests after it.
Content& Shipped() {
  static Content shipped;
  return shipped;
}

struct NameCase {
  const char* name;
  bool drawn;
};

class SpriteNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(SpriteNames, OnlyTheCarsAndTracksOfTheContentHavePictures) {
  app::SpriteArt art(Shipped().content, Shipped().registry);
  const std::optional<front::SpritePixels> picture = art.Draw(Sprite{GetParam().name});
  // Fails both for a picture under a name that should have none and for a missing one. Past this
  // line an empty result is the expected one, and there are no pixels to check.
  ASSERT_EQ(picture.has_value(), GetParam().drawn);
  if (!picture) return;
  ASSERT_GT(picture->width, 0);
  ASSERT_GT(picture->height, 0);
  // Four bytes a pixel and no padding between rows: the pixel offsets worked out in this file rest
  // on this.
  ASSERT_EQ(picture->rgba.size(), static_cast<std::size_t>(picture->width * picture->height) * 4);
  int opaque = 0;
  // The fourth byte of a pixel is its alpha, so the loop starts at 3 and steps by 4. A partly
  // see-through pixel does not count.
  for (std::size_t i = 3; i < picture->rgba.size(); i += 4) opaque += picture->rgba[i] == 255;
  EXPECT_GT(opaque, picture->width * picture->height / 10) << "hardly anything drawn";
}

INSTANTIATE_TEST_SUITE_P(
    Sprites, SpriteNames,
    ::testing::Values(NameCase{"Lobby/Car0", true}, NameCase{"Lobby/Car3", true}, NameCase{"icon1", true},
                      NameCase{"Lobby/Track0", true}, NameCase{"Lobby/Track6", true}, NameCase{"Garage/Lock", true},
                      NameCase{"Avatars/Default", true}, NameCase{"Weapons/Gun", true},
                      NameCase{"Weapons/MineLayer", true}, NameCase{"Weapons/Twister", true},
                      // An empty slot's picture is the panel itself.
                      NameCase{"noCar", false},
                      // Beyond the content, or not a number.
                      NameCase{"Lobby/Car4", false}, NameCase{"Lobby/Track7", false}, NameCase{"Lobby/Car", false},
                      NameCase{"Lobby/Car1x", false}, NameCase{"Lobby/Car-1", false}, NameCase{"Weapons/Rocket", false},
                      NameCase{"", false}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameter's name, and the
      // names must be unique. The index keeps them apart after the replacing: "Lobby/Car-1", at
      // index 15, becomes "Lobby_Car_1_15".
      std::string name = info.param.name;
      for (char& c : name) {
        // std::isalnum is undefined for negative values other than EOF, which a plain char may
        // hold, hence the cast.
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name.empty() ? std::string("Empty") : name + "_" + std::to_string(info.index);
    });

// How many pixels of a band of rows show a colour within 12 of each channel of `c`.
int PixelsOf(const front::SpritePixels& p, Color c, int fromRow, int toRow) {
  // Rows count down from the top of the picture; `fromRow` is included and `toRow` is not, so (0,
  // h / 2) and (h / 2, h) split a picture without counting a row twice.
  int count = 0;
  for (int y = fromRow; y < toRow; ++y) {
    for (int x = 0; x < p.width; ++x) {
      // Row by row, four bytes a pixel: in a picture 100 wide, x = 5 on row 2 starts at byte (2 *
      // 100 + 5) * 4 = 820.
      const std::uint8_t* px = &p.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4];
      // Colours run from 0 to 1 and bytes from 0 to 255. A channel of 0.5 is 127.5, so bytes 116
      // to 139 match. Pixels that are not fully opaque are left out, since their stored colour may
      // be a blend.
      if (px[3] == 255 && std::abs(px[0] - c.r * 255) < 12 && std::abs(px[1] - c.g * 255) < 12 && std::abs(px[2] - c.b * 255) < 12) {
        ++count;
      }
    }
  }
  return count;
}

class CarPictures : public ::testing::TestWithParam<int> {};

TEST_P(CarPictures, ShowTheCarsPaintAboveItsWheelsWithNothingRoundIt) {
  const int model = GetParam();
  const std::string name = "Car" + std::to_string(model);
  // The expected colours are read from the car's own template rather than written here, so
  // repainting a model in the content does not break the test.
  const auto device = app::MakeGeometryDevice(Shipped().content, Shipped().registry, "SpriteArtTest");
  const GameObject* car = device->Instantiate(name, Vector3::Zero(), Quaternion::Identity());
  ASSERT_NE(car, nullptr);
  const Transform* body = car->transform().Find("Body");
  ASSERT_NE(body, nullptr);
  const Color paint = body->gameObject().GetComponent<Renderer>()->material.color();
  const Color rim = car->transform().Find("Rims/HubFL/Rim0")->gameObject().GetComponent<Renderer>()->material.color();

  app::SpriteArt art(Shipped().content, Shipped().registry);
  const auto picture = art.Draw(Sprite{"Lobby/" + name});
  ASSERT_TRUE(picture.has_value());
  const int h = picture->height;
  // The body must cover more than an eighth of the whole picture, see-through ground included.
  EXPECT_GT(PixelsOf(*picture, paint, 0, h), picture->width * h / 8) << name << " shows little of its paint";
  // The wheels are on the ground: their rims show in the lower half, hardly in the upper.
  EXPECT_GT(PixelsOf(*picture, rim, h / 2, h), 4 * PixelsOf(*picture, rim, 0, h / 2) + 20) << name;
  // Top left, top right and bottom left; the bottom right corner is not checked. An alpha of 0 is
  // required, so even a faint background fails.
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{picture->width - 1, 0}, std::pair{0, h - 1}}) {
    EXPECT_EQ(picture->rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(picture->width) + static_cast<std::size_t>(x)) * 4 + 3], 0)
        << name << ": the corner " << x << ", " << y << " is not see-through";
  }
}

// A picture carrying a player's paint shows the body and the rims in the colours of the model's
// palettes at those indexes, not the template's; an index beyond a palette is its last colour,
// as on the car itself.
TEST_P(CarPictures, ShowThePaintTheSpriteCarries) {
  const int model = GetParam();
  const std::string name = "Car" + std::to_string(model);
  const auto device = app::MakeGeometryDevice(Shipped().content, Shipped().registry, "SpriteArtTest");
  const GameObject* car = device->Instantiate(name, Vector3::Zero(), Quaternion::Identity());
  ASSERT_NE(car, nullptr);
  const auto* tuning = car->GetComponentInChildren<TuningManagerCar>(true);
  ASSERT_NE(tuning, nullptr);
  // The first painted case below reads colors[3], so a shorter palette has to stop the test here.
  ASSERT_GE(tuning->colors.size(), 4u);
  const Color own = car->transform().Find("Body")->gameObject().GetComponent<Renderer>()->material.color();

  app::SpriteArt art(Shipped().content, Shipped().registry);
  // `sprite` is the name without the model's number, which the loop appends; `body` and `rims` are
  // the colours the picture must then show.
  struct Painted {
    const char* sprite;
    CarPaint paint;
    Color body, rims;
  };
  // The index 99 in the second case lies beyond the palette, and this last entry is the colour
  // expected for it.
  const int lastRim = static_cast<int>(tuning->colorsRims.size()) - 1;
  // Both spellings of a car's picture are tried, "Lobby/Car2" and "icon2" for model 2, since
  // either may carry a paint.
  for (const Painted& p : {Painted{"Lobby/Car", {3, 2}, tuning->colors[3], tuning->colorsRims[2]},
                           Painted{"icon", {1, 99}, tuning->colors[1], tuning->colorsRims[static_cast<std::size_t>(lastRim)]}}) {
    SCOPED_TRACE(std::string(p.sprite) + std::to_string(model) + " painted " + std::to_string(p.paint.body) + ", " +
                 std::to_string(p.paint.rims));
    const auto picture = art.Draw(Sprite{p.sprite + std::to_string(model), p.paint});
    ASSERT_TRUE(picture.has_value());
    const int h = picture->height;
    // The limits below are shares of the opaque pixels, not of the picture's area, so the empty
    // ground round the car does not weigh on them.
    int drawn = 0;
    for (std::size_t i = 3; i < picture->rgba.size(); i += 4) drawn += picture->rgba[i] == 255;
    EXPECT_GT(PixelsOf(*picture, p.body, 0, h), drawn / 3) << "little of the paint";
    // If the chosen palette entry is also the template's paint, the same pixels would have to be
    // both many and few, so the check is left out.
    if (own != p.body) {
      EXPECT_LT(PixelsOf(*picture, own, 0, h), drawn / 10) << "the template's paint shows";
    }
    // Only the lower half is searched, where the wheels are, and one opaque pixel in a hundred is
    // enough because rims are small.
    EXPECT_GT(PixelsOf(*picture, p.rims, h / 2, h), drawn / 100) << "no rims of the paint's colour";
  }
}

INSTANTIATE_TEST_SUITE_P(Models, CarPictures, ::testing::Values(0, 1, 2, 3));

// Every weapon the armed cars carry has a picture for the HUD, and no two weapons look alike.
TEST(WeaponPictures, EveryWeaponOfTheArmedCarsHasAPictureOfItsOwn) {
  const auto device = app::MakeGeometryDevice(Shipped().content, Shipped().registry, "SpriteArtTest");
  app::SpriteArt art(Shipped().content, Shipped().registry);
  // Keyed by the sprite's name: a weapon carried by several cars is drawn and compared once.
  std::map<std::string, front::SpritePixels> pictures;
  for (int model = 0; model < 4; ++model) {
    const GameObject* car = device->Instantiate("ArmedCar" + std::to_string(model), Vector3::Zero(), Quaternion::Identity());
    ASSERT_NE(car, nullptr);
    for (const Weapon* weapon : car->GetComponentsInChildren<Weapon>(true)) {
      const std::string& name = weapon->sprite.name;
      if (pictures.contains(name)) continue;
      auto picture = art.Draw(weapon->sprite);
      ASSERT_TRUE(picture.has_value()) << weapon->gameObject().name << "'s sprite \"" << name << "\" has no picture";
      pictures.emplace(name, std::move(*picture));
    }
  }
  // An exact count: a weapon with a new sprite name on an armed car, or one taken away, must be
  // matched by a change here.
  EXPECT_EQ(pictures.size(), 3u);
  for (auto a = pictures.begin(); a != pictures.end(); ++a) {
    // Starting after `a` compares each pair once and no picture with itself: three pictures make
    // three pairs.
    for (auto b = std::next(a); b != pictures.end(); ++b) {
      // The byte-by-byte comparison below needs buffers of equal length, as it uses one index for
      // both.
      ASSERT_EQ(a->second.rgba.size(), b->second.rgba.size());
      int differing = 0;
      for (std::size_t i = 0; i + 3 < a->second.rgba.size(); i += 4) {
        // A pixel differs if at least one of its four bytes does, alpha included, so a different
        // outline counts as well as a different colour.
        differing += !std::equal(&a->second.rgba[i], &a->second.rgba[i] + 4, &b->second.rgba[i]);
      }
      // More than a fifth of the pixels must differ: for 100 by 50 pixels, at least 1001.
      EXPECT_GT(differing * 5, a->second.width * a->second.height) << a->first << " and " << b->first << " look alike";
    }
  }
}

}  // namespace
}  // namespace chicane
