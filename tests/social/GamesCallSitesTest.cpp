// What the game reports to the games service and takes from it where it plays: the
// odometer's save ticks, and the pictures on the name plates of other players' cars.

#include <gtest/gtest.h>

#include "../race/RoomDevices.h"
#include "GamesHub.h"
#include "ads/AdsManager.h"
#include "platform/PlayerPropertyNames.h"
#include "platform/PreferenceKeys.h"
#include "platform/Renderer.h"
#include "platform/Rigidbody.h"
#include "platform/SocialIds.h"
#include "progress/SecureValues.h"
#include "services/AvatarPicture.h"
#include "social/Odometer.h"
#include "social/PlayerAvatar.h"
#include "social/SocialInstance.h"

namespace chicane::test {
namespace {

using namespace SocialIds;

// Devices of a room whose players are signed in to one games service.
class SignedInRoom : public ::testing::Test {
 protected:
  GamesHub games;
  RoomDevices room;

  SignedInRoom() {
    room.gamesConnection = [this] { return games.NewTransport(); };
  }
  Device& Add(const std::string& name) {
    Device& d = room.Add(name);
    d.prefs().SetString(keys::PlayerName, name);
    d.scene().CreateObject("Ads").AddComponent<AdsManager>();
    d.scene().CreateObject("Social").AddComponent<SocialInstance>();
    return d;
  }
  bool SignedIn(Device& d) {
    return room.StepUntil([&] {
      const SocialInstance* s = SocialInstance::Instance(d);
      return s && s->Settled() && !s->Nickname.empty();
    });
  }
  static std::uint32_t AccountOf(Device& d) {
    return static_cast<std::uint32_t>(std::stoul(d.services().Get<GamesService>().LocalUser().userName));
  }
};

// The odometer at its first save tick, and what the service then holds.
struct TickCase {
  const char* stored;  // the mileage the car starts from; it stands still
  std::int64_t score;
  const std::string* unlocked;  // null: none of the three
};

class MileageTicks : public SignedInRoom, public ::testing::WithParamInterface<TickCase> {};

TEST_P(MileageTicks, ReportTheOdometerAndTheDistanceWindowItIsIn) {
  const TickCase& c = GetParam();
  Device& d = Add("Solo");
  ASSERT_TRUE(SignedIn(d));
  SecureValues::Of(d).SetMileage(c.stored);
  GameObject* car = d.Instantiate("Car", {0, 20, 0}, Quaternion::Identity());
  ASSERT_NE(car, nullptr);
  car->GetComponent<Rigidbody>()->useGravity = false;
  car->GetComponent<Odometer>()->StartOdometer();
  const std::uint32_t account = AccountOf(d);
  const auto best = [&] {
    const auto b = games.store.Best(leaderboard_total_mileage, account);
    return b ? b->score : -1;
  };
  EXPECT_FALSE(room.StepUntil([&] { return best() >= 0; }, 450)) << "nothing before the tick at 10 s";
  ASSERT_TRUE(room.StepUntil([&] { return best() >= 0; }, 100));
  room.Steps(2);
  EXPECT_EQ(best(), c.score);
  for (const std::string* id : {&achievement_drive_1_km, &achievement_drive_10_km, &achievement_drive_100_km}) {
    EXPECT_EQ(games.store.Progress(account, *id).unlocked, id == c.unlocked) << *id;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, MileageTicks,
                         ::testing::Values(TickCase{"9.99", 9, nullptr}, TickCase{"10.5", 10, &achievement_drive_1_km},
                                           TickCase{"11", 11, nullptr}, TickCase{"100", 100, &achievement_drive_10_km},
                                           TickCase{"109.9", 109, &achievement_drive_10_km},
                                           TickCase{"110", 110, nullptr},
                                           TickCase{"1005", 1005, &achievement_drive_100_km}),
                         [](const auto& info) { return std::string("Case") + std::to_string(info.index); });

// The picture address a player published, and what the plate over its car shows elsewhere.
struct PictureCase {
  const char* what;
  bool ownAddress;      // the address the service gave the player; otherwise `address`
  const char* address;
  bool downloaded;
};

class PlatePictures : public SignedInRoom, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(PlatePictures, ShowTheOwnersPictureFromTheServiceOrKeepTheDefault) {
  const PictureCase& c = GetParam();
  Device& master = Add("Master");
  Device& player = Add("Player");
  ASSERT_NO_FATAL_FAILURE(room.JoinRoom());
  ASSERT_TRUE(SignedIn(master) && SignedIn(player));
  const std::string url = c.ownAddress ? SocialInstance::Instance(player)->AvatarUrl : std::string(c.address);
  RoomService& rooms = RoomDevices::rooms(player);
  ASSERT_TRUE(rooms.SetPlayerProperties(rooms.LocalPlayer().actorNumber, {{property::Avatar, url}}));
  room.Steps(3);
  const auto [car, copy] = room.CreateWithCopy(player, master, "Car", {0, 0.55f, 0}, Quaternion::Identity());
  ASSERT_TRUE(car && copy);
  car->GetComponent<PlayerAvatar>()->InitAvatar(false);
  auto* plate = copy->GetComponent<PlayerAvatar>();
  ASSERT_TRUE(room.StepUntil([&] { return plate->init; }));
  room.Steps(10);
  EXPECT_EQ(plate->Name->text, "Player");
  EXPECT_EQ(plate->avatar->material.mainTexture().name, c.downloaded ? url : "defaultAvatar");
  EXPECT_EQ(plate->texture.name, c.downloaded ? url : "defaultAvatar");
  // A downloaded picture carries the pixels the service drew for the account, for the window.
  const std::shared_ptr<const PicturePixels>& pixels = plate->avatar->material.mainTexture().pixels;
  ASSERT_EQ(pixels != nullptr, c.downloaded);
  if (!pixels) return;
  const auto account = static_cast<std::uint32_t>(std::stoul(url.substr(url.rfind('/') + 1)));
  EXPECT_EQ(pixels->rgba, games::DecodePng(games::AvatarPng(account))->rgba);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlatePictures,
    ::testing::Values(PictureCase{"the player's own picture", true, "", true},
                      PictureCase{"an account the service does not have", false, "games://hub/avatar/999", false},
                      PictureCase{"another service's address", false, "games://10.0.0.1:5056/avatar/1", false},
                      PictureCase{"not a picture address", false, "file:///etc/passwd", false},
                      PictureCase{"no picture published", false, "", false}),
    [](const auto& info) { return std::string("Case") + std::to_string(info.index); });

}  // namespace
}  // namespace chicane::test
