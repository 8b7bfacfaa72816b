// One player-list row: what it shows for an empty row, a player's car, a bot, with and without
// the time; the local car in green; freezing on the finished car; a driver who left.

#include <gtest/gtest.h>

#include "RoomDevices.h"
#include "platform/Image.h"
#include "platform/Text3D.h"
#include "platform/TextLabel.h"
#include "race/CarPanelGUI.h"
#include "social/PlayerAvatar.h"
#include "tuning/TuningManagerCar.h"

namespace chicane::test {
namespace {

// A row of a panel and a car of the given Device, built in code.
struct Row {
  CarPanelGUI* panel = nullptr;
  Image* icon = nullptr;
  TextLabel* text = nullptr;

  explicit Row(Scene& scene, bool showTime = false) {
    GameObject& row = scene.CreateObject("Row");
    icon = &scene.CreateObject("Icon", &row.transform()).AddComponent<Image>();
    text = &scene.CreateObject("Text", &row.transform()).AddComponent<TextLabel>();
    panel = &row.AddComponent<CarPanelGUI>();
    panel->playerIcon = icon;
    panel->playerMessage = text;
    panel->noCar = Sprite{"noCar"};
    panel->showTime = showTime;
  }
};

CarRaceControl& PlainCar(Scene& scene, const std::string& plateName = "") {
  GameObject& car = scene.CreateObject("Car");
  auto& tracker = car.AddComponent<CarRaceControl>();
  car.AddComponent<CarGUI>();
  auto& plate = car.AddComponent<PlayerAvatar>();
  plate.Name = &scene.CreateObject("Name", &car.transform()).AddComponent<Text3D>();
  plate.Name->text = plateName;
  return tracker;
}

class PanelRow : public ::testing::Test {
 protected:
  RoomDevices room;
  Device* device = nullptr;

  void SetUp() override {
    device = &room.Add("Solo");
    RoomService& rooms = RoomDevices::rooms(*device);
    rooms.SetPlayerProperties(rooms.LocalPlayer().actorNumber, {{"car", std::int32_t{2}}});
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) device->Frame(RoomDevices::kFrame);
  }
};

TEST_F(PanelRow, AnEmptyRowShowsTheNoCarPictureAndNoText) {
  Row row(device->scene());
  row.text->text = "stale";
  Frames(1);
  EXPECT_EQ(row.icon->sprite.name, "noCar");
  EXPECT_FALSE(row.text->enabled());
}

TEST_F(PanelRow, TheLocalCarIsWrittenInGreenEveryOtherInWhite) {
  Row row(device->scene());
  CarRaceControl& car = PlainCar(device->scene());
  row.panel->SetCar(&car, true);
  EXPECT_EQ(row.text->color, (Color{0, 1, 0, 1}));
  EXPECT_TRUE(row.panel->local);
  row.panel->SetCar(&car, false);
  EXPECT_EQ(row.text->color, (Color{1, 1, 1, 1}));
  row.panel->SetCar(nullptr, true);
  EXPECT_EQ(row.text->color, (Color{0, 1, 0, 1}));
}

struct RowCase {
  const char* name;
  bool bot, showTime;
  const char* text;
};

class RowText : public PanelRow, public ::testing::WithParamInterface<RowCase> {};

TEST_P(RowText, IsTheDriverAndTheTimeWhenAsked) {
  Row row(device->scene(), GetParam().showTime);
  CarRaceControl& car = PlainCar(device->scene(), "Mason");
  car.bot = GetParam().bot;
  car.carNumber = 1;
  car.raceTime = 83.5f;
  row.text->SetEnabled(false);
  row.panel->SetCar(&car, false);
  Frames(1);
  EXPECT_EQ(row.text->text, GetParam().text);
  EXPECT_TRUE(row.text->enabled());
  EXPECT_EQ(row.icon->sprite.name, GetParam().bot ? "icon1" : "icon2");
  EXPECT_FALSE(row.panel->playerFinished);
}

INSTANTIATE_TEST_SUITE_P(Cases, RowText,
                         ::testing::Values(RowCase{"Player", false, false, "Solo"},
                                           RowCase{"PlayerWithTime", false, true, "Solo - 01:23:500"},
                                           RowCase{"BotByItsPlate", true, false, "Mason"},
                                           RowCase{"BotWithTime", true, true, "Mason - 01:23:500"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The row's picture is the car in the paint it wears on this device, as its owner's calls
// change it, clamped into the model's palettes as the car itself is; a car without a tuning
// component has no paint to show and keeps the model's.
TEST_F(PanelRow, TheIconWearsThePaintTheCarIsShownIn) {
  Row row(device->scene());
  CarRaceControl& car = PlainCar(device->scene());
  GameObject& tuningNode = device->scene().CreateObject("TuningController", &car.transform());
  auto& tuning = tuningNode.AddComponent<TuningManagerCar>();
  tuning.colors = {Color::White(), Color{1, 0, 0, 1}, Color{0, 0, 1, 1}};
  tuning.colorsRims = {Color::White(), Color{0, 0, 0, 1}};
  tuningNode.SetActive(false);  // the tuning node of a car seen from behind may be switched off
  auto& gui = *car.GetComponent<CarGUI>();
  CarRaceControl& plain = PlainCar(device->scene());
  Row plainRow(device->scene());
  plainRow.panel->SetCar(&plain, false);

  struct Step {
    std::int32_t body, rims;
    CarPaint shown;
  };
  for (const Step& step : {Step{2, 1, {2, 1}}, Step{1, 0, {1, 0}}, Step{9, -3, {2, 0}}}) {
    gui.ReceiveColor(step.body, "Owner");
    gui.ReceiveColorRims(step.rims, "Owner");
    row.panel->SetCar(&car, false);
    Frames(1);
    EXPECT_EQ(row.icon->sprite.name, "icon2");
    EXPECT_EQ(row.icon->sprite.paint, step.shown) << "received " << step.body << ", " << step.rims;
  }
  EXPECT_EQ(plainRow.icon->sprite.name, "icon2");
  EXPECT_EQ(plainRow.icon->sprite.paint, std::nullopt);
}

TEST_F(PanelRow, ARowThatShowedAFinishedCarKeepsItForTheRestOfTheScene) {
  Row row(device->scene(), true);
  CarRaceControl& first = PlainCar(device->scene());
  CarRaceControl& other = PlainCar(device->scene(), "Liam");
  other.bot = true;
  row.panel->SetCar(&first, true);
  first.raceTime = 75.125f;
  Frames(1);
  first.CorrectedTimeAndPosition(70.5f, 1);
  row.panel->SetCar(&first, true);  // the manager's ranking puts the car on its final place
  Frames(1);
  ASSERT_TRUE(row.panel->playerFinished);
  const std::string frozen = "Solo - 01:10:500";
  EXPECT_EQ(row.text->text, frozen);

  row.panel->SetCar(nullptr, false);  // a player left: every row is cleared
  Frames(1);
  EXPECT_EQ(row.text->text, frozen);
  EXPECT_EQ(row.icon->sprite.name, "icon2");
  EXPECT_TRUE(row.text->enabled());

  row.panel->SetCar(&other, false);
  first.raceTime = 99;
  Frames(1);
  EXPECT_EQ(row.text->text, frozen);
  EXPECT_EQ(row.icon->sprite.name, "icon2");
}

TEST(PanelRowAcrossDevices, ARowOfADepartedDriverKeepsItsLastTextAndDoesNotFreeze) {
  RoomDevices room;
  Device& master = room.Add("Master");
  Device& leaver = room.Add("Leaver");
  ASSERT_NO_FATAL_FAILURE(room.JoinRoom());
  const auto [car, copy] = room.CreateWithCopy(leaver, master, "Car", {0, 0.55f, 0}, Quaternion::Identity());
  ASSERT_TRUE(car && copy);
  auto* tracker = copy->GetComponent<CarRaceControl>();
  Row row(master.scene(), true);
  row.panel->SetCar(tracker, false);
  tracker->raceTime = 10;
  room.Steps(1);
  EXPECT_EQ(row.text->text, "Leaver - 00:10:000");

  RoomDevices::rooms(leaver).LeaveRoom();
  ASSERT_TRUE(room.StepUntil([&] { return RoomDevices::rooms(master).PlayerList().size() == 1; }));
  tracker->raceTime = 20;
  tracker->state = RaceState::FINISHED;
  room.Steps(2);
  EXPECT_EQ(row.text->text, "Leaver - 00:10:000");
  EXPECT_FALSE(row.panel->playerFinished);
}

}  // namespace
}  // namespace chicane::test
