// `chicane track render` run as its own process over a small track written here: the picture
// has the asked size, and the road, walls, checkpoints, start slot and route are drawn where
// the track has them.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "PngRead.h"

namespace chicane {
namespace {

namespace fs = std::filesystem;

// Passed as `--size` and expected back as both width and height.
constexpr int kSize = 400;
// Half the 200 m side of the Ground collider in MiniTrack. The two must change together, or
// `pixel` below looks in the wrong places.
constexpr float kGroundHalf = 100;  // metres: the ground spans −100..100 on both axes

// A ring road of radius 50 m round the origin, driven anticlockwise seen from above.
std::string MiniTrack() {
  std::string line, route;
  // Points stand 15 degrees apart: i = 0 is at x 50, z 0, i = 3 near 35.36, 35.36 and i = 6 at x
  // 0, z 50. The last is at 345 degrees; the first is not repeated to close the ring.
  for (int i = 0; i < 24; ++i) {
    const double a = 2 * 3.14159265358979 * i / 24;
    // The comma goes before each point but the first, since JSON allows none at the end of a list.
    line += (i ? "," : "") + ("[" + std::to_string(50 * std::cos(a)) + ",0," + std::to_string(50 * std::sin(a)) + "]");
    // The route keeps to radius 48, 2 m inside the centre line, so it can be told from the middle
    // of the road. The road, 12 m wide, covers radii 44 to 56.
    route += (i ? "," : "") + ("[" + std::to_string(48 * std::cos(a)) + ",0," + std::to_string(48 * std::sin(a)) + "]");
  }
  // The wall spans x −15 to 15 and z 57.5 to 58.5, clear of the road's outer edge at 56. Each
  // checkpoint box is 14 m along x, so it covers radii 43 to 57 and overlaps the road by a metre
  // on both sides. Checkpoint 2 is also the start/finish line.
  return R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0],
     "components": [{"type": "Collider", "fields": {"size": [200, 1, 200]}}]},
    {"name": "Road", "components": [{"type": "TrackRoad", "fields": {"width": 12, "centerLine": [)" + line + R"(]}}]},
    {"name": "Walls", "children": [{"name": "North", "position": [0, 0, 58],
     "components": [{"type": "Collider", "fields": {"center": [0, 0.75, 0], "size": [30, 1.5, 1]}}]}]},
    {"name": "Checkpoints", "children": [
      {"name": "Checkpoint1", "position": [50, 0, 0], "components": [
        {"type": "Collider", "fields": {"center": [0, 2, 0], "size": [14, 4, 6], "isTrigger": true}},
        {"type": "TrackCheckpoint", "fields": {"index": 1}}]},
      {"name": "Checkpoint2", "position": [-50, 0, 0], "components": [
        {"type": "Collider", "fields": {"center": [0, 2, 0], "size": [14, 4, 6], "isTrigger": true}},
        {"type": "TrackCheckpoint", "fields": {"index": 2, "isStartFinish": true}}]}]},
    {"name": "StartSlots", "children": [{"name": "Slot1", "position": [0, 0, -50], "rotation": [0, 90, 0]}]},
    {"name": "Route", "components": [{"type": "TrackRoute", "fields": {"points": [)" + route + R"(]}}]}
  ]})";
}

using test::Png;
using test::ReadPng;
using test::Rgb;

using Kind = std::function<bool(Rgb)>;
// The kinds accept ranges of colour, not exact values, and some ranges overlap, so a kind proves
// something only at a place where the others are not expected.
const Kind kGroundGreen = [](Rgb c) { return c.g > c.r + 25 && c.g > c.b + 25; };
const Kind kRoadGrey = [](Rgb c) { return std::abs(c.r - c.b) < 16 && std::abs(c.r - c.g) < 16 && c.r > 80 && c.r < 160; };
const Kind kWallRed = [](Rgb c) { return c.r > 150 && c.g < 90 && c.b < 90; };
// Green tells this from the wall's red: above 130 here, below 90 there.
const Kind kCheckpointTint = [](Rgb c) { return c.r > 150 && c.g > 130 && c.b < 110; };
const Kind kSlotBlue = [](Rgb c) { return c.b > 180 && c.r < 100; };
const Kind kRouteCyan = [](Rgb c) { return c.g > 180 && c.b > 180 && c.r < 140; };
const Kind kWhite = [](Rgb c) { return c.r > 240 && c.g > 240 && c.b > 240; };
const Kind kBlack = [](Rgb c) { return c.r < 15 && c.g < 15 && c.b < 15; };

// Each test gets a content folder of its own with the one scene "Mini", which the program is led
// to through CHICANE_CONTENT.
class TrackRender : public ::testing::Test {
 protected:
  fs::path root;

  void SetUp() override {
    root = fs::temp_directory_path() / ("chicane-track-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "content" / "scenes");
    // The unnamed stream closes at the end of this statement, so the scene is fully on disk before
    // any program starts.
    std::ofstream(root / "content" / "scenes" / "Mini.json") << MiniTrack();
  }
  void TearDown() override { fs::remove_all(root); }

  // Runs the program; its status, and its standard error in `err`.
  int Run(const std::string& args, std::string& err) const {
    // The variable is set in front of the command, so it holds for that one process and leaves the
    // test's own environment alone. Standard output stays in the file `out` for tests that want
    // it.
    const std::string command = "CHICANE_CONTENT='" + (root / "content").string() + "' '" CHICANE_BINARY "' " + args +
                                " >'" + (root / "out").string() + "' 2>'" + (root / "err").string() + "'";
    const int status = std::system(command.c_str());
    std::ifstream in(root / "err");
    err.assign(std::istreambuf_iterator<char>(in), {});
    // −1 matches none of the statuses the tests expect, so a crash cannot pass for a plain
    // failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

TEST_F(TrackRender, DrawsEachPartWhereTheTrackHasIt) {
  std::string err;
  ASSERT_EQ(Run("track render Mini --out '" + (root / "mini.png").string() + "' --size " + std::to_string(kSize), err), 0)
      << err;
  const Png png = ReadPng(root / "mini.png");
  ASSERT_EQ(png.width, kSize);
  ASSERT_EQ(png.height, kSize);

  // The ground is the drawn extent; it gives the scale from metres to pixels.
  int x0 = kSize, x1 = -1, y0 = kSize, y1 = -1;
  // The bounds start inside out, so a picture without any green leaves x1 below x0 and stops at
  // the assert after the loop.
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      if (!kGroundGreen(png.At(x, y))) continue;
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  }
  ASSERT_GT(x1, x0);
  EXPECT_NEAR(x1 - x0, y1 - y0, 2) << "the square ground stays square";
  EXPECT_GT(x1 - x0, kSize / 2) << "the track fills the picture";
  // North (+z) is up.
  const auto pixel = [&](float x, float z) {
    // With the ground across all 400 columns, x = 50 gives 150 / 200 = 0.75 of the width, column
    // 300.
    const int px = x0 + static_cast<int>((x + kGroundHalf) / (2 * kGroundHalf) * static_cast<float>(x1 - x0 + 1));
    // Rows count downwards, so z is turned over: z = 58 gives 42 / 200 = 0.21 of the height, row
    // 84 of 400.
    const int py = y0 + static_cast<int>((kGroundHalf - z) / (2 * kGroundHalf) * static_cast<float>(y1 - y0 + 1));
    // A place on the ground's far edge, such as x = 100, lands one column past x1, which the clamp
    // keeps inside the picture.
    return png.At(std::clamp(px, 0, kSize - 1), std::clamp(py, 0, kSize - 1));
  };
  // Searches a square reaching `metres` to each side and stops at the first match. The picture has
  // at most 2 pixels to a metre, so steps of 0.25 m move half a pixel and skip none.
  const auto near = [&](float x, float z, float metres, const Kind& kind) {
    for (float dx = -metres; dx <= metres; dx += 0.25f) {
      for (float dz = -metres; dz <= metres; dz += 0.25f) {
        if (kind(pixel(x + dx, z + dz))) return true;
      }
    }
    return false;
  };

  struct Expect {
    const char* what;
    float x, z;
    const Kind* kind;
  };
  // The road is sampled at 45 and 225 degrees (50 × cos 45° = 35.36), away from both checkpoints.
  // Checkpoint 1 is sampled 2 m outside its middle, which is 4 m off the route's radius.
  const Expect expectations[] = {
      {"ground inside the ring", 0, 0, &kGroundGreen},
      {"ground outside the ring", 80, -80, &kGroundGreen},
      {"road at 45 degrees", 35.36f, 35.36f, &kRoadGrey},
      {"road at 225 degrees", -35.36f, -35.36f, &kRoadGrey},
      {"wall north of the ring", 10, 58, &kWallRed},
      {"checkpoint 1", 52, 1, &kCheckpointTint},
      {"start slot", 0, -50, &kSlotBlue},
  };
  for (const Expect& e : expectations) {
    const Rgb c = pixel(e.x, e.z);
    EXPECT_TRUE((*e.kind)(c)) << e.what << ": " << c.r << "," << c.g << "," << c.b;
  }
  // The road at x 0, z 50 lies a quarter turn from both checkpoints. It serves as the counterpart
  // for the checks on tint, number and chequers, each search there using the same reach as its
  // partner.
  EXPECT_FALSE(kCheckpointTint(pixel(0, 50))) << "no checkpoint where the track has none";
  EXPECT_TRUE(near(50, 0, 16, kWhite)) << "checkpoint 1 is numbered";
  EXPECT_FALSE(near(0, 50, 16, kWhite)) << "no number where the track has no checkpoint";
  // Both colours are needed, as white alone could be a number. A reach of 3 m stays within the 6 m
  // depth of the checkpoint.
  EXPECT_TRUE(near(-50, 0, 3, kWhite) && near(-50, 0, 3, kBlack)) << "the start/finish line is chequered";
  EXPECT_FALSE(near(0, 50, 3, kBlack)) << "other stretches of road are not";
  EXPECT_TRUE(near(0, 48, 1, kRouteCyan)) << "the route runs inside the road";
  // Bare ground 28 m inside the route, so cyan here would mean stray drawing.
  EXPECT_FALSE(near(0, 20, 3, kRouteCyan));
}

TEST_F(TrackRender, UnknownNameFailsWithOneLine) {
  std::string err;
  EXPECT_EQ(Run("track render NoSuchTrack --out '" + (root / "x.png").string() + "'", err), 1);
  EXPECT_NE(err.find("NoSuchTrack"), std::string::npos) << err;
  // Exactly one newline: the whole complaint is a single, finished line.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_FALSE(fs::exists(root / "x.png"));
}

TEST_F(TrackRender, HelpNamesTheOptions) {
  std::string err;
  ASSERT_EQ(Run("track render --help", err), 0) << err;
  // Help goes to standard output, which Run leaves in this file and does not return.
  std::ifstream in(root / "out");
  const std::string help(std::istreambuf_iterator<char>(in), {});
  EXPECT_NE(help.find("--out"), std::string::npos) << help;
  EXPECT_NE(help.find("--size"), std::string::npos) << help;
}

}  // namespace
}  // namespace chicane
