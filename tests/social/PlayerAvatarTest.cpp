// Name plates: hidden over this device's own car, the owner's nickname over other players'
// cars, a name from the list over bots on every device, the default picture, and the plate
// turned with the camera.

#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "../race/RoomDevices.h"
#include "platform/ChaseCamera.h"
#include "platform/Renderer.h"
#include "platform/Text3D.h"
#include "race/CarRaceControl.h"
#include "social/PlayerAvatar.h"

namespace chicane::test {
namespace {

class Plates : public TwoPlayers {
 protected:
  // The car `creator` makes, initialised as the race manager does, and its copy on `other`.
  std::pair<PlayerAvatar*, PlayerAvatar*> CreateCar(Device& creator, Device& other, bool bot) {
    const auto [car, copy] = room.CreateWithCopy(creator, other, "Car", {0, 0.55f, 0}, Quaternion::Identity());
    EXPECT_TRUE(car && copy);
    if (!car || !copy) return {};
    // Sent in the creation's frame, as the race manager does; the copy hears it next.
    car->GetComponent<PlayerAvatar>()->InitAvatar(bot);
    auto* plate = copy->GetComponent<PlayerAvatar>();
    EXPECT_TRUE(room.StepUntil([&] { return plate->init; }));
    return {car->GetComponent<PlayerAvatar>(), plate};
  }
  static bool IsBotName(const std::string& name) {
    return std::find(PlayerAvatar::kBotNames.begin(), PlayerAvatar::kBotNames.end(), name) !=
           PlayerAvatar::kBotNames.end();
  }
};

TEST_F(Plates, TheOwnCarShowsNoPlateTheOthersShowItsDriversNickname) {
  const auto [own, seen] = CreateCar(*player, *master, false);
  ASSERT_TRUE(own && seen);
  EXPECT_TRUE(own->init);
  EXPECT_FALSE(own->avatar->gameObject().activeSelf());
  EXPECT_FALSE(own->Name->gameObject().activeSelf());
  EXPECT_FALSE(own->enabled());
  EXPECT_FALSE(own->GetComponent<CarRaceControl>()->bot);

  EXPECT_TRUE(seen->avatar->gameObject().activeInHierarchy());
  EXPECT_EQ(seen->Name->text, "Player");
  EXPECT_EQ(seen->avatar->material.mainTexture().name, "defaultAvatar") << "no avatar address published";
  EXPECT_FALSE(seen->GetComponent<CarRaceControl>()->bot);
}

TEST_F(Plates, ABotCarriesANameFromTheListOnEveryDevice) {
  const auto [onMaster, onPlayer] = CreateCar(*master, *player, true);
  ASSERT_TRUE(onMaster && onPlayer);
  for (PlayerAvatar* plate : {onMaster, onPlayer}) {
    EXPECT_TRUE(IsBotName(plate->Name->text)) << plate->Name->text;
    EXPECT_TRUE(plate->GetComponent<CarRaceControl>()->bot);
    EXPECT_TRUE(plate->avatar->gameObject().activeInHierarchy()) << "the master sees its bots' plates";
    EXPECT_EQ(plate->avatar->material.mainTexture().name, "defaultAvatar");
  }
}

TEST_F(Plates, RandomNamesCoverTheWholeList) {
  const auto [plate, copy] = CreateCar(*master, *player, true);
  ASSERT_TRUE(plate);
  std::set<std::string> drawn;
  for (int i = 0; i < 5000; ++i) drawn.insert(plate->RandomName());
  EXPECT_EQ(drawn.size(), PlayerAvatar::kBotNames.size());
  EXPECT_TRUE(std::all_of(drawn.begin(), drawn.end(), IsBotName));
}

TEST_F(Plates, ThePlateFacesTheWayTheCameraLooksWhileTheCarTurns) {
  GameObject& camera = master->scene().CreateObject("Camera");
  camera.AddComponent<ChaseCamera>();
  camera.transform().SetPositionAndRotation({0, 5, -10}, Quaternion::Euler(20, 30, 0));
  const auto [plate, copy] = CreateCar(*player, *master, false);
  ASSERT_TRUE(copy);
  GameObject& car = copy->gameObject();
  for (const float yaw : {0.0f, 90.0f, 200.0f}) {
    car.transform().SetRotation(Quaternion::Euler(0, yaw, 0));
    room.Steps(1);
    SCOPED_TRACE(yaw);
    EXPECT_LT(Angle(copy->avatarTransform->forward(), camera.transform().forward()), 0.01f);
    EXPECT_LT(Angle(copy->avatarTransform->up(), camera.transform().up()), 0.01f);
  }
}

}  // namespace
}  // namespace chicane::test
