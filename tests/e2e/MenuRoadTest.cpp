// The road from the splash over the shipped content, on one profile: the splash records the
// build's version code and leads into the main menu, play leads to the garage, and the
// garage counts the daily gift by the local clock, unlocking the day's bonus parts in the
// same visit and showing them in its showroom. With a games service, the main menu signs the
// player in: play needs no nickname, and its buttons open the service's screens and sign out.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/GameSetup.h"
#include "app/GarageSession.h"
#include "app/MenuSession.h"
#include "engine/MemoryPreferences.h"
#include "platform/PreferenceKeys.h"
#include "rooms/LoopbackHub.h"
#include "rooms/RoomClient.h"
#include "social/GamesHub.h"
#include "social/SocialInstance.h"
#include "support/TestClock.h"

namespace chicane::test {
namespace {

using namespace std::chrono_literals;

// Each test gets its own device with an empty in-memory profile and a clock that stands still
// until the test moves it. No games service is set up here, so play has to go through the login
// panel. The sessions a test opens share this one device, so what one visit saves is there for the
// next.
class MenuRoad : public ::testing::Test {
 protected:
  // The device is given pointers to the content and the registry, and these members are declared
  // before it, so they are destroyed after it.
  ContentLibrary content = ContentLibrary::FromFolder(ContentLibrary::DefaultFolder());
  ComponentRegistry registry;
  rooms::LoopbackHub hub{rooms::LoopbackOptions{}};
  std::unique_ptr<Device> device;
  FixedClock* clock = nullptr;
  const LocalDateTime t0 = At(2026, 12, 23, 9, 30, 0);

  MenuRoad() {
    app::RegisterGameComponents(registry);
    app::PlayerDeviceOptions d;
    d.content = &content;
    d.registry = &registry;
    d.prefs = std::make_unique<MemoryPreferences>();
    d.rooms = std::make_unique<rooms::RoomClient>(hub.NewTransport(), "Player");
    auto fixed = std::make_unique<FixedClock>(t0);
    // The raw pointer has to be taken before the move below, which leaves `fixed` null; the
    // options then own the clock, and the test only steers it.
    clock = fixed.get();
    d.clock = std::move(fixed);
    device = app::MakePlayerDevice(std::move(d));
  }
  [[nodiscard]] static std::string Flags(const app::GarageView& v, const std::string& category) {
    for (const auto& [name, flags] : v.tuning.unlocked) {
      if (name == category) return flags;
    }
    // A missing category gives a text that matches no row of flags, so the comparison fails
    // readably.
    return "none";
  }
};

TEST_F(MenuRoad, TheSplashRecordsTheVersionAndLeadsThroughTheMenuToTheGarage) {
  EXPECT_FALSE(device->prefs().HasKey(keys::VersionCode));
  app::MenuSession menu(*device);
  // The default of 0 makes a missing key fail here too.
  EXPECT_GT(device->prefs().GetInt(keys::VersionCode, 0), 0);
  EXPECT_TRUE(menu.Showing("Canvas/MenuPanel"));
  ASSERT_TRUE(menu.Press("Canvas/MenuPanel/Play")) << menu.failure();
  ASSERT_TRUE(menu.Showing("Canvas/LoginPanel"));
  // The spaces around the name are deliberate: the player name checked at the end must come out
  // trimmed.
  ASSERT_TRUE(menu.Type("Canvas/LoginPanel/Nickname", " Ann ")) << menu.failure();
  ASSERT_TRUE(menu.Press("Canvas/LoginPanel/Ok")) << menu.failure();
  EXPECT_EQ(device->sceneName(), "Garage");
  EXPECT_EQ(menu.PlayerName(), "Ann");
}

TEST_F(MenuRoad, EachGiftDayUnlocksItsBonusPartsInTheSameVisitAndTheShowroomShowsThem) {
  struct Visit {
    const char* what;
    LocalDateTime at;
    bool gift;
    std::int32_t day;
    std::string spoilers;  // the first bonus spoiler flags
    std::vector<std::string> showroom;
  };
  // The day counts gifts taken, not calendar days: 265 h is ten days after the third visit at 25
  // h, yet the day goes from 2 to 3. Each gift adds one more 1 to the flags, and a visit without a
  // gift leaves day, flags and showroom as they were.
  const Visit visits[] = {
      {"first start", t0, true, 1, "10000", {"SpoilerBonus0", "RimBonusL0"}},
      {"an hour later", t0 + 1h, false, 1, "10000", {"SpoilerBonus0", "RimBonusL0"}},
      {"25 h later", t0 + 25h, true, 2, "11000", {"SpoilerBonus1", "RimBonusL1"}},
      {"away ten days", t0 + 265h, true, 3, "11100", {"SpoilerBonus2", "RimBonusL2"}},
  };
  for (const Visit& v : visits) {
    // The time is set before the session is built, so the whole visit runs at one moment.
    clock->now_ = v.at;
    app::GarageSession garage(*device);
    const app::GarageView view = garage.View();
    EXPECT_EQ(garage.Showing("Canvas/DailyGift"), v.gift) << v.what;
    EXPECT_EQ(view.day, v.day) << v.what;
    EXPECT_EQ(Flags(view, "SpoylerBonus").substr(0, 5), v.spoilers) << v.what;
    EXPECT_EQ(Flags(view, "WheelsBonus").substr(0, 5), v.spoilers) << v.what;
    std::vector<std::string> shown;
    ASSERT_TRUE(garage.VisitShowroom(shown)) << v.what << ": " << garage.failure();
    EXPECT_EQ(shown, v.showroom) << v.what;
    EXPECT_TRUE(garage.Showing("Canvas/Next")) << v.what << ": back in the garage";
    garage.Leave();
  }
  EXPECT_EQ(device->prefs().GetInt("money"), 100) << "day 1's coins, once";
}

// Like the fixture above, but with a games service behind the device and a player name already in
// the profile. The menu session must exist before SignIn is called, as the menu's client does the
// signing in.
class SignedInMenu : public ::testing::Test {
 protected:
  ContentLibrary content = ContentLibrary::FromFolder(ContentLibrary::DefaultFolder());
  ComponentRegistry registry;
  rooms::LoopbackHub rooms{rooms::LoopbackOptions{}};
  GamesHub games;
  std::unique_ptr<Device> device;

  SignedInMenu() {
    app::RegisterGameComponents(registry);
    app::PlayerDeviceOptions d;
    d.content = &content;
    d.registry = &registry;
    d.prefs = std::make_unique<MemoryPreferences>();
    d.prefs->SetString(keys::PlayerName, "Ann");
    d.rooms = std::make_unique<rooms::RoomClient>(rooms.NewTransport(), "Ann");
    d.games = games.NewTransport();
    d.gamesAddress = "hub";
    device = app::MakePlayerDevice(std::move(d));
  }
  [[nodiscard]] GamesService& Service() const { return device->services().Get<GamesService>(); }
  // Frames until the main menu's client has signed in and has the player's name.
  bool SignIn() {
    // At most 200 frames of 0.02 s, 4 s of game time. Once signed in and settled, a wrong nickname
    // returns false at once instead of using up the frames.
    for (int i = 0; i < 200; ++i) {
      const SocialInstance* social = SocialInstance::Instance(*device);
      if (social && social->Settled() && Service().IsSignedIn()) return social->Nickname == "Ann";
      // The hub's time is moved by hand, by the same step as the device's frame, so the two
      // advance together.
      games.now += 0.02;
      device->Frame(0.02f);
    }
    return false;
  }
};

TEST_F(SignedInMenu, PlayGoesStraightToTheGarage) {
  app::MenuSession menu(*device);
  ASSERT_TRUE(SignIn());
  ASSERT_TRUE(menu.Press("Canvas/MenuPanel/Play")) << menu.failure();
  EXPECT_FALSE(menu.Showing("Canvas/LoginPanel"));
  EXPECT_EQ(device->sceneName(), "Garage");
}

TEST_F(SignedInMenu, TheServiceButtonsOpenItsScreensAndSignOut) {
  struct Screen {
    const char* button;
    GamesScreen::Kind kind;
  };
  app::MenuSession menu(*device);
  ASSERT_TRUE(SignIn());
  for (const Screen& s : {Screen{"Achievements", GamesScreen::Kind::Achievements},
                          Screen{"Leaderboards", GamesScreen::Kind::Leaderboards}}) {
    ASSERT_TRUE(menu.Press(std::string("Canvas/MenuPanel/") + s.button)) << menu.failure();
    // Waiting for any screen would not do: the achievements screen may still be up when the
    // leaderboards button is pressed, so the loop waits for the right kind, for up to 50 frames or
    // 1 s.
    for (int i = 0; i < 50 && !(Service().screen() && Service().screen()->kind == s.kind); ++i) {
      games.now += 0.02;
      device->Frame(0.02f);
    }
    ASSERT_NE(Service().screen(), nullptr) << s.button;
    EXPECT_EQ(Service().screen()->kind, s.kind) << s.button;
  }
  ASSERT_TRUE(menu.Press("Canvas/MenuPanel/SignOut")) << menu.failure();
  EXPECT_FALSE(Service().IsSignedIn());
}

}  // namespace
}  // namespace chicane::test
