/*
 * Checks which data conversions Patches runs when a build starts over stored preferences. The code
 * stored under VersionCode is compared with the highest code each conversion covers, and
 * afterwards the build's own code is stored. RunBuild acts out one start of a build, and because
 * the preferences outlive it, a second call sees the code left by the first.
 */
#include "progress/Patches.h"

#include <gtest/gtest.h>

#include "ProgressTestSupport.h"

namespace chicane {
namespace {

class PatchesTest : public ::testing::Test {
 protected:
  // Runs a Patches of build `code` with conversions for data up to codes 3 and 5, and
  // returns the codes of the conversions that ran, in order.
  std::vector<std::int32_t> RunBuild(std::int32_t code) {
    // The conversions hold a reference to this local, so the object carrying them is destroyed
    // before the function returns.
    std::vector<std::int32_t> ran;
    auto convert = [&ran](std::int32_t upTo) {
      return Patches::Conversion{upTo, [&ran, upTo](Preferences& prefs) {
                                   // A conversion sees the code of the build before it, not its own.
                                   EXPECT_NE(prefs.GetInt("VersionCode", -1), 9);
                                   ran.push_back(upTo);
                                 }};
    };
    GameObject& object = d.device->scene().CreateObject("patches");
    Patches& patches = object.AddComponent<Patches>(std::vector<Patches::Conversion>{convert(3), convert(5)});
    // Has to be set before the frame, in which the component does its work.
    patches.newVersionCode = code;
    d.device->Frame(0.02f);
    lastOld = patches.oldVersionCode();
    d.device->scene().Destroy(object);
    d.device->Frame(0.02f);
    return ran;
  }

  test::ProgressDevice d;
  std::int32_t lastOld = -1;
};

TEST_F(PatchesTest, FreshInstallReadsZeroRunsEveryConversionAndStoresItsCode) {
  EXPECT_EQ(RunBuild(9), (std::vector<std::int32_t>{3, 5}));
  EXPECT_EQ(lastOld, 0);
  EXPECT_EQ(d.prefs().GetInt("VersionCode"), 9);
}

TEST_F(PatchesTest, ConversionsRunOnlyForDataOfTheirCodesOrOlder) {
  // The limit is inclusive: stored code 3 still runs the conversion up to 3, while 4 skips it and
  // runs only the one up to 5.
  const struct {
    std::int32_t stored;
    std::vector<std::int32_t> ran;
  } cases[] = {{2, {3, 5}}, {3, {3, 5}}, {4, {5}}, {5, {5}}, {6, {}}, {9, {}}};
  for (const auto& c : cases) {
    d.prefs().SetInt("VersionCode", c.stored);
    EXPECT_EQ(RunBuild(9), c.ran) << c.stored;
    EXPECT_EQ(lastOld, c.stored);
  }
}

TEST_F(PatchesTest, StartingTheSameBuildAgainRunsNothingTwice) {
  d.prefs().SetInt("VersionCode", 4);
  EXPECT_EQ(RunBuild(9), (std::vector<std::int32_t>{5}));
  // The first run stored 9, which lies above both limits.
  EXPECT_EQ(RunBuild(9), (std::vector<std::int32_t>{}));
}

TEST_F(PatchesTest, ThisBuildDefinesNoConversion) {
  GameObject& object = d.device->scene().CreateObject("patches");
  object.AddComponent<Patches>().newVersionCode = 12;
  d.device->Frame(0.02f);
  EXPECT_EQ(d.prefs().GetInt("VersionCode"), 12);
}

}  // namespace
}  // namespace chicane
