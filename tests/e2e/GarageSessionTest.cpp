// The garage between races, over one player's profile on disk: coins won in races buy car 1,
// select it and buy rims for it in the real garage scene, and the next race runs car 1 with
// those rims, which the other player's device receives and shows.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GarageSession.h"
#include "engine/SqlitePreferences.h"
#include "menus/GarageController.h"
#include "platform/NetworkView.h"
#include "progress/PlayerMoney.h"
#include "progress/Utilities.h"
#include "race/CarRaceControl.h"
#include "rooms/RoomClient.h"
#include "support/GameTable.h"
#include "tuning/TuningManagerCar.h"

namespace chicane::test {
namespace {

// Carries one player's progress through races, the garage and a networked race, with a single
// SQLite file as the only link between the stages. Profile opens that file anew for each stage,
// and each earlier user is destroyed before the next one opens it. RaceForCoins fills the balance,
// the garage spends it by button presses, and the file is then read back directly. The last race
// checks the result on another player's device, not only on the owner's.
constexpr int kCarPrice = 8000;  // car 1
constexpr int kRimsPrice = 1750; // rims 2 on car 1

class GarageSession : public ::testing::Test {
 protected:
  std::filesystem::path folder;
  std::filesystem::path file;

  void SetUp() override {
    // mkdtemp replaces the X's in place, so the name must be a writable array and not a pointer to
    // a literal.
    char name[] = "/tmp/chicane-garage-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    folder = name;
    file = folder / "prefs.sqlite3";
  }
  void TearDown() override {
    // After a failure the folder stays, with the database as the test left it. This also covers a
    // failed mkdtemp, when `folder` is still empty.
    if (!HasFailure()) std::filesystem::remove_all(folder);
  }
  std::unique_ptr<Preferences> Profile() const { return std::make_unique<SqlitePreferences>(file); }

  static app::RaceSessionOptions Race(std::int32_t players, bool join) {
    app::RaceSessionOptions o;
    o.laps = 1;
    o.players = players;
    o.joinOpenRoom = join;
    o.timeLimit = kRaceBound;
    return o;
  }

  // Races alone against three bots; the coins the profile holds afterwards.
  std::int32_t RaceForCoins() {
    // The table lives only for this call, so the balance must be read before returning. A balance
    // that doesn't verify gives -1, which the caller's minimum then rejects.
    GameTable table;
    Seat& alex = table.Join("Alex", Race(1, false), Profile());
    EXPECT_TRUE(table.StepUntil([&] { return alex.session->over(); }, kRaceBound)) << alex.Printed();
    EXPECT_TRUE(alex.session->succeeded()) << alex.session->failure();
    return PlayerMoney::VerifiedBalance(alex.device->prefs(), Utilities::Of(*alex.device)).value_or(-1);
  }
};

TEST_F(GarageSession, CoinsFromRacesBuyACarAndRimsThatTheNextRaceShowsToTheOthers) {
  // Holds the whole balance, not one race's winnings, so each race overwrites it. The goal is 8000
  // + 1750 = 9750, and four last places give 10000.
  std::int32_t coins = 0;
  // Last of four pays 2500: four races always pay for the car and the rims.
  for (int race = 0; race < 4 && coins < kCarPrice + kRimsPrice; ++race) coins = RaceForCoins();
  ASSERT_GE(coins, kCarPrice + kRimsPrice);

  {
    // Registry, content and hub are declared before the device, which is handed pointers to the
    // first two, so they are destroyed after it.
    ComponentRegistry registry;
    app::RegisterGameComponents(registry);
    const ContentLibrary content = ContentLibrary::FromFolder(ContentLibrary::DefaultFolder());
    rooms::LoopbackHub hub;
    app::PlayerDeviceOptions d;
    d.content = &content;
    d.registry = &registry;
    d.prefs = Profile();
    d.rooms = std::make_unique<rooms::RoomClient>(hub.NewTransport(), "Alex");
    std::unique_ptr<Device> device = app::MakePlayerDevice(std::move(d));
    app::GarageSession garage(*device);
    // The balance can only have come through the file, as the device that earned it is gone.
    ASSERT_EQ(garage.View().coins, coins);
    // A fresh profile's first visit opens with the daily gift's notice.
    for (const char* button : {"Canvas/DailyGift/Ok", "Canvas/Next", "Canvas/Buy", "Canvas/DialogBuying/Yes", "Canvas/Select",
                               "Canvas/Tuning/Categories/Rims", "Canvas/Tuning/Parts/Rims/Part2",
                               "Canvas/Tuning/BuyPart/Buy", "Canvas/Tuning/ConfirmBuyPart/Yes"}) {
      // The order matters: car 1 is bought and selected before its rims are, and the first refused
      // button stops the test.
      ASSERT_TRUE(garage.Press(button)) << garage.failure();
    }
    const app::GarageView view = garage.View();
    EXPECT_EQ(view.coins, coins - kCarPrice - kRimsPrice);
    EXPECT_EQ(view.selected, 1);
    EXPECT_TRUE(view.cars[1].open);
    EXPECT_EQ(view.tuning.installedParts, "000000002");
    EXPECT_TRUE(view.open.empty());
    garage.Leave();
  }
  {
    // Opened after the garage's device is gone, so these values come from disk and not from the
    // session's memory.
    const SqlitePreferences stored(file);
    EXPECT_EQ(stored.GetInt("SelectedCarIndex"), 1);
    EXPECT_EQ(stored.GetInt("Car1Open"), 1);
    EXPECT_EQ(stored.GetString("InstalledParts1"), "000000002") << "stored when the garage car went";
    EXPECT_EQ(stored.GetString("LockedParts18"), "101000000");
  }

  GameTable table;
  Seat& alex = table.Join("Alex", Race(2, false), Profile());
  // Alex must be in the room before Bo joins, or Bo would find no open room.
  ASSERT_TRUE(table.StepUntil([&] { return alex.rooms().InRoom(); }, 20)) << alex.Printed();
  Seat& bo = table.Join("Bo", Race(0, true));
  ASSERT_TRUE(table.StepUntil([&] { return alex.manager() && bo.manager() && alex.manager()->localCar; }, 120))
      << alex.Printed() << bo.Printed();
  const GameObject& alexCar = alex.manager()->localCar->gameObject();
  // The view id is the same on every device, which lets Bo's copy of this car be picked out.
  const std::int32_t viewId = alexCar.GetComponent<NetworkView>()->viewId;
  EXPECT_EQ(alexCar.GetComponent<TuningManagerCar>()->carIndex, 1);

  const TuningManagerCar* copy = nullptr;
  // Waits for the tuning as well as the car, since the copy can exist before its parts arrive.
  ASSERT_TRUE(table.StepUntil([&] {
    for (const auto& c : bo.manager()->carControllers) {
      const auto* view = c ? c->GetComponent<NetworkView>() : nullptr;
      if (view && view->viewId == viewId) copy = c->GetComponent<TuningManagerCar>();
    }
    return copy && copy->installedPartsStr == "000000002";
  }, 30)) << "Bo's copy of Alex's car never received the tuning";
  EXPECT_EQ(copy->carIndex, 1);
  // Each wheel holds five rim objects, and part 2 must leave only index 2 active.
  for (const auto* rims : {&copy->rimsFL, &copy->rimsFR, &copy->rimsRL, &copy->rimsRR}) {
    ASSERT_EQ(rims->size(), 5u);
    for (std::size_t k = 0; k < rims->size(); ++k) EXPECT_EQ((*rims)[k]->activeSelf(), k == 2) << k;
  }
}

}  // namespace
}  // namespace chicane::test
