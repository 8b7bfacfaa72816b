/*
 * Tries the layering rule on invented includes before applying it to the project itself. The
 * parameterised cases give CheckLayers a single include and expect either silence or exactly one
 * line, while the graph tests give it several to tell a loop from one-way use. A temporary folder
 * then sends a file through ReadIncludes and CheckLayers together. The last test does the same
 * with the project's sources and turns each returned line into a failure.
 */
#include "Layers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <ostream>

namespace chicane::test {
namespace {

// Without the variable the working directory must be the one that holds src/.
std::filesystem::path SourceRoot() {
  const char* dir = std::getenv("CHICANE_SOURCE_DIR");
  return std::filesystem::path(dir ? dir : ".") / "src";
}

struct Case {
  const char* name;
  Include include;
  const char* complaint;  // a part of the one expected line; nullptr when the include is allowed
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case;
// otherwise a failure would print the struct's bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class OneInclude : public ::testing::TestWithParam<Case> {};

TEST_P(OneInclude, IsAllowedOrNamedWithItsFileAndHeader) {
  const Case& c = GetParam();
  const std::vector<std::string> broken = CheckLayers({c.include});
  if (!c.complaint) {
    // The message is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(broken.empty()) << broken.front();
    return;
  }
  ASSERT_EQ(broken.size(), 1u);
  EXPECT_NE(broken[0].find(c.include.file), std::string::npos) << broken[0];
  EXPECT_NE(broken[0].find(c.complaint), std::string::npos) << broken[0];
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Layers, OneInclude,
    ::testing::Values(
        Case{"GameSeesEngine", {"race/RaceManager.cpp", "engine/Device.h"}, "engine/Device.h"},
        Case{"GameSeesRooms", {"network/LobbyMenu.cpp", "rooms/RoomClient.h"}, "rooms/RoomClient.h"},
        Case{"GameSeesPhysics", {"social/Odometer.cpp", "physics/BulletWorld.h"}, "physics/BulletWorld.h"},
        Case{"GameSeesPrograms", {"tuning/TuningManagerCar.h", "app/GameSetup.h"}, "app/GameSetup.h"},
        Case{"PlatformSeesGame", {"platform/Runtime.h", "race/RaceState.h"}, "'platform' may not see 'race'"},
        Case{"PlatformSeesEngine", {"platform/Scene.cpp", "engine/Device.h"}, "'platform' may not see 'engine'"},
        Case{"EngineSeesGame", {"engine/Device.cpp", "progress/SecureValues.h"}, "'engine' may not see 'progress'"},
        Case{"RoomsSeePrograms", {"rooms/RoomServer.cpp", "app/Commands.h"}, "'rooms' may not see 'app'"},
        Case{"UnplacedFolder", {"weather/Rain.cpp", "platform/Component.h"}, "folder 'weather' has no layer"},
        Case{"GameSeesPlatform", {"race/CarGUI.h", "platform/Component.h"}, nullptr},
        Case{"GameSeesGame", {"race/CarGUI.cpp", "progress/AES.h"}, nullptr},
        Case{"GameSeesItsNeighbour", {"race/CarGUI.cpp", "CarOwner.h"}, nullptr},
        Case{"PhysicsSeesEngine", {"physics/PhysicsSetup.cpp", "engine/Device.h"}, nullptr},
        Case{"ProgramsSeeEverything", {"app/GameSetup.cpp", "rooms/RoomClient.h"}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// The search starts from the alphabetically first folder, hence the loop is written from network.
// The edge from race to progress has no way back and must add no line.
TEST(Layers, AnIncludeCycleBetweenGameFoldersIsNamedOnce) {
  const std::vector<std::string> broken = CheckLayers({{"race/CarPanelGUI.h", "social/PlayerAvatar.h"},
                                                       {"social/PlayerAvatar.cpp", "network/LobbyMenu.h"},
                                                       {"network/LobbyMenu.cpp", "race/CarGUI.h"},
                                                       {"race/RaceManager.cpp", "progress/AES.h"}});
  ASSERT_EQ(broken.size(), 1u);
  EXPECT_NE(broken[0].find("network -> race -> social -> network"), std::string::npos) << broken[0];
}

// Two ways lead from social to progress, one through race, yet none returns.
TEST(Layers, GameFoldersThatBuildOnEachOtherOneWayAreNoCycle) {
  EXPECT_TRUE(CheckLayers({{"social/PlayerAvatar.cpp", "race/CarGUI.h"},
                           {"race/CarGUI.cpp", "progress/AES.h"},
                           {"social/Odometer.cpp", "progress/SecureValues.h"}})
                  .empty());
}

TEST(Layers, AWrongIncludeInAFileOnDiskIsFound) {
  const auto root = std::filesystem::temp_directory_path() /
                    ("chicane-layers-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  // Files left by an interrupted run would add includes to the count.
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "race");
  // The stream is a temporary, closed at the end of this statement, so the text is on disk before
  // the scan. Of its three includes the first is allowed, the second is refused despite its odd
  // spacing, and the angle-bracket one is not collected.
  std::ofstream(root / "race" / "Wrong.cpp") << "#include \"race/Wrong.h\"\n"
                                                "  #  include \"engine/Device.h\"  // reaches past platform\n"
                                                "#include <vector>\n";
  const std::vector<Include> includes = ReadIncludes(root);
  // Removed before the first assertion, so a failure leaves no folder behind.
  std::filesystem::remove_all(root);
  ASSERT_EQ(includes.size(), 2u);
  const std::vector<std::string> broken = CheckLayers(includes);
  ASSERT_EQ(broken.size(), 1u);
  EXPECT_NE(broken[0].find("race/Wrong.cpp includes engine/Device.h"), std::string::npos) << broken[0];
}

TEST(Layers, TheSourceTreeKeepsToTheLayers) {
  const std::vector<Include> includes = ReadIncludes(SourceRoot());
  // The scan must have read the tree, or an empty result would pass for a clean one.
  ASSERT_NE(std::find_if(includes.begin(), includes.end(),
                         [](const Include& i) {
                           return i.file == "race/RaceManager.cpp" && i.header == "race/RaceManager.h";
                         }),
            includes.end());
  // One failure per line shows the whole list of broken rules in a single run.
  for (const std::string& line : CheckLayers(includes)) ADD_FAILURE() << line;
}

}  // namespace
}  // namespace chicane::test
