// `chicane race --picture` run as its own process: the picture of the finished race holds the
// result panel with one colour mark per car, and each of those colours is drawn along the
// track as that car's path.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "PngRead.h"

namespace chicane {
namespace {

namespace fs = std::filesystem;
using test::Png;
using test::ReadPng;
using test::Rgb;

constexpr int kPicture = 1024;  // the race picture's side in pixels
// The result panel sits in the top-left corner, a fortieth of the picture in from both edges;
// its colour marks stand in a column just inside its left edge, under the title line.
constexpr int kPanelInset = kPicture / 40;

class RacePicture : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("chicane-picture-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  int Run(const std::string& args, std::string& out) const {
    const std::string command = "'" CHICANE_BINARY "' " + args + " --data '" + (root_ / "data").string() + "' >'" +
                                (root_ / "out").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(root_ / "out");
    out.assign(std::istreambuf_iterator<char>(in), {});
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path root_;
};

bool Near(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

TEST_F(RacePicture, ShowsTheResultAndEachCarsPathInItsColour) {
  const fs::path file = root_ / "race.png";
  std::string out;
  ASSERT_EQ(Run("race --laps 1 --seed 11 --picture '" + file.string() + "'", out), 0) << out;
  EXPECT_NE(out.find("Picture of the race: " + file.string()), std::string::npos) << out;
  const Png png = ReadPng(file);
  ASSERT_EQ(png.width, kPicture);
  ASSERT_EQ(png.height, kPicture);

  // The panel is dark where nothing is written on it.
  const Rgb corner = png.At(kPanelInset + 2, kPanelInset + 2);
  EXPECT_LT(corner.r + corner.g + corner.b, 90) << "no result panel";

  // The colour marks: runs of one colour down the column inside the panel's left edge, below
  // the title. A mark is at least a few pixels tall and unlike the panel.
  std::vector<Rgb> marks;
  const int column = kPanelInset + kPicture / 96 + 3;
  int run = 0;
  for (int y = kPanelInset + kPicture / 30; y < kPicture / 3; ++y) {
    const Rgb c = png.At(column, y);
    const bool panel = Near(c, corner, 12);
    const bool same = y > 0 && c == png.At(column, y - 1);
    run = (!panel && same) ? run + 1 : 0;
    if (run == 6) marks.push_back(c);
  }
  ASSERT_EQ(marks.size(), 4u) << "one mark per car of the result";

  // Each mark's colour, exactly, along the track outside the panel: the car's path.
  for (const Rgb& mark : marks) {
    int pixels = 0;
    for (int y = kPicture / 3; y < kPicture; ++y) {
      for (int x = 0; x < kPicture; ++x) pixels += png.At(x, y) == mark;
    }
    EXPECT_GT(pixels, 300) << "the path of the car marked (" << mark.r << ", " << mark.g << ", " << mark.b << ")";
  }
}

TEST_F(RacePicture, AFileThatCannotBeWrittenFailsTheCommand) {
  std::string out;
  EXPECT_EQ(Run("race --laps 1 --seed 11 --picture '" + (root_ / "no-such-folder" / "race.png").string() + "'", out), 1);
  EXPECT_NE(out.find("cannot write the race's picture"), std::string::npos) << out;
}

}  // namespace
}  // namespace chicane
