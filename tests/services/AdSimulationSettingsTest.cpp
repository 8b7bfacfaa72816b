// The simulated networks' settings as the data folder's file and the --ads option give them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "services/AdSimulationSettings.h"

namespace chicane::services {
namespace {

// One option text and the settings expected after it. Fill is checked on both networks, latency on
// A and skip on B, so a row can tell a shared key from one aimed at a single network.
struct OptionCase {
  const char* text;
  bool ok;
  bool enabled;
  double fillA, fillB, latencyA, skipB;
};

TEST(AdSimulationSettingsTest, OptionTextSetsBothNetworksOrOne) {
  // Untouched values are compared with a default-constructed struct, so the table still holds when
  // a default changes.
  const SimulatedNetworkSettings d;
  const OptionCase cases[] = {
      {"off", true, false, d.fill, d.fill, d.latency, d.skip},
      {"on", true, true, d.fill, d.fill, d.latency, d.skip},
      {"fill=0.5", true, true, 0.5, 0.5, d.latency, d.skip},
      {"fill=1,networkA.fill=0,latency=0.25,networkB.skip=1", true, true, 0, 1, 0.25, 1},
      {"networkB.fill=0", true, true, d.fill, 0, d.latency, d.skip},
      {"fill=1.5", false, true, d.fill, d.fill, d.latency, d.skip},
      {"failure=-0.1", false, true, d.fill, d.fill, d.latency, d.skip},
      {"latency=nan", false, true, d.fill, d.fill, d.latency, d.skip},
      {"length=4000", false, true, d.fill, d.fill, d.latency, d.skip},
      {"speed=2", false, true, d.fill, d.fill, d.latency, d.skip},
      {"networkC.fill=1", false, true, d.fill, d.fill, d.latency, d.skip},
      {"fill", false, true, d.fill, d.fill, d.latency, d.skip},
      {"fill=0.5x", false, true, d.fill, d.fill, d.latency, d.skip},
      // A bad item leaves the good ones before it unapplied too.
      {"fill=0.2,skip=2", false, true, d.fill, d.fill, d.latency, d.skip},
  };
  for (const OptionCase& c : cases) {
    AdSimulationSettings s;
    // Each row starts from fresh settings, and an empty result means success. In the fourth row
    // fill=1 reaches both networks, then networkA.fill=0 overrides A, leaving 0 and 1.
    const auto error = ApplyAdsOption(c.text, s);
    EXPECT_EQ(!error.has_value(), c.ok) << c.text << ": " << error.value_or("");
    EXPECT_EQ(s.enabled, c.enabled) << c.text;
    EXPECT_EQ(s.networkA.fill, c.fillA) << c.text;
    EXPECT_EQ(s.networkB.fill, c.fillB) << c.text;
    EXPECT_EQ(s.networkA.latency, c.latencyA) << c.text;
    EXPECT_EQ(s.networkB.skip, c.skipB) << c.text;
  }
}

TEST(AdSimulationSettingsTest, FileSetsWhatItNamesAndRefusesWhatItCannot) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const auto folder = std::filesystem::temp_directory_path() / ("ads-settings-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  // The temporary stream closes at the end of the statement, so the text is on file before the
  // next read. Opening it truncates, so each write replaces the last.
  const auto write = [&](const std::string& text) { std::ofstream(folder / "ads.json") << text; };

  AdSimulationSettings s;
  EXPECT_EQ(ApplyAdsFile(folder, s), std::nullopt) << "no file: the defaults";
  EXPECT_TRUE(s.enabled);

  // A key at the top level reaches both networks, a nested one just its own: length becomes 8 on
  // both, while B keeps the default fill.
  write(R"({"length": 8, "networkA": {"fill": 0.25}, "enabled": true})");
  EXPECT_EQ(ApplyAdsFile(folder, s), std::nullopt);
  EXPECT_EQ(s.networkA.length, 8);
  EXPECT_EQ(s.networkB.length, 8);
  EXPECT_EQ(s.networkA.fill, 0.25);
  EXPECT_EQ(s.networkB.fill, SimulatedNetworkSettings{}.fill);

  // In turn: broken JSON, a root that is not an object, three values of the wrong type, and a
  // network nested inside a network.
  for (const char* bad : {"{", "[1]", R"({"fill": "all"})", R"({"networkB": 3})", R"({"enabled": 1})",
                          R"({"networkA": {"networkB": {"fill": 1}}})"}) {
    write(bad);
    AdSimulationSettings kept;
    // Set beforehand, so that a refused file can be seen to leave existing settings alone.
    kept.networkA.fill = 0.125;
    const auto error = ApplyAdsFile(folder, kept);
    ASSERT_TRUE(error.has_value()) << bad;
    EXPECT_NE(error->find("ads.json"), std::string::npos) << *error;
    EXPECT_EQ(kept.networkA.fill, 0.125) << bad;
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace chicane::services
