// The showroom of the day's bonus parts on virtual time: its steps and fades, the parts it
// places, the coins of day 1, and what it does with presses that come at the wrong moment.

#include "progress/SpawnBonus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "ProgressTestSupport.h"
#include "platform/PreferenceKeys.h"
#include "progress/PlayerMoney.h"
#include "progress/ValueText.h"

namespace chicane {
namespace {

using nlohmann::json;
using Step = SpawnBonus::Step;

constexpr float kFrame = 1.0f / 60.0f;

json Fader(const std::string& name) {
  return {{"name", name},
          {"components", {{{"type", "OverlayFader"}, {"fields", {{"overlay", name + "/Overlay"}}}}}},
          {"children", {{{"name", "Overlay"}, {"active", false}, {"components", {{{"type", "Image"}}}}}}}};
}

// Day 1 has a spoiler and rims, day 2 rims only, day 3 a spoiler only.
class SpawnBonusTest : public ::testing::Test {
 protected:
  SpawnBonusTest() {
    for (const char* part : {"S1", "S3", "R1", "R2"}) {
      d.content.AddTemplate(part, {std::string("templates/") + part + ".json", json{{"object", {{"name", part}}}}});
    }
    const json fields = {{"spawnSpoilers", "Showroom/SpawnSpoilers"},
                         {"spawnRims", "Showroom/SpawnRims"},
                         {"spoilers", {"S1", "", "S3"}},
                         {"rims", {"R1", "R2"}},
                         {"garageObjs", {"Garage"}},
                         {"showroomObjs", {"Showroom"}},
                         {"faderGarage", "FaderGarage"},
                         {"faderShowroom", "FaderShowroom"},
                         {"money", "Main"}};
    const json scene = {
        {"objects",
         {{{"name", "Main"},
           {"components", {{{"type", "PlayerMoney"}}, {{"type", "SpawnBonus"}, {"fields", fields}}}}},
          {{"name", "Garage"}},
          {{"name", "Showroom"},
           {"active", false},
           {"children",
            {{{"name", "SpawnSpoilers"}, {"position", {1, 2, 3}}},
             {{"name", "SpawnRims"}, {"position", {-1, 0.5, 3}}, {"rotation", {0, 30, 0}}}}}},
          Fader("FaderGarage"),
          Fader("FaderShowroom")}}};
    d.content.AddScene("Garage", {"scenes/Garage.json", scene});
  }

  void Open(std::int32_t day) {
    d.progress().secureValues().SetCurDay(FormatInt32(day));
    d.device->LoadSceneNow("Garage");
    d.device->Frame(kFrame);
    bonus = d.device->scene().FindObjectOfType<SpawnBonus>();
    money = d.device->scene().FindObjectOfType<PlayerMoney>();
  }
  void Run(double seconds) { d.device->RunFor(seconds, kFrame); }
  [[nodiscard]] bool Shown(const char* name) const { return d.device->scene().FindIncludingInactive(name)->activeSelf(); }
  [[nodiscard]] bool FaderShowing(const char* name) const { return Shown((std::string(name) + "/Overlay").c_str()); }
  // The live copies of `part`.
  [[nodiscard]] int Copies(const std::string& part) const {
    int n = 0;
    for (const auto& o : d.device->scene().objects()) n += !o->IsDestroyed() && o->name == part;
    return n;
  }
  // What the showroom shows now: "garage", or the name of the part on show, or "empty".
  [[nodiscard]] std::string View() const {
    if (Shown("Garage") && !Shown("Showroom")) return "garage";
    if (GameObject* s = bonus->spoiler.get()) return s->name;
    if (GameObject* r = bonus->rim.get()) return r->name;
    return "empty";
  }

  test::ProgressDevice d;
  SpawnBonus* bonus = nullptr;
  PlayerMoney* money = nullptr;
};

TEST_F(SpawnBonusTest, EachDayShowsItsPartsTenSecondsEachAndReturnsToTheGarage) {
  struct Row {
    std::int32_t day;
    std::vector<std::string> views;  // after the opening, then after each automatic step
  };
  const Row rows[] = {
      {1, {"S1", "R1", "garage"}},
      {2, {"R2", "garage"}},
      {3, {"S3", "garage"}},
  };
  for (const Row& r : rows) {
    Open(r.day);
    bonus->GoToShowroom();
    EXPECT_EQ(bonus->step(), Step::Opening);
    EXPECT_TRUE(FaderShowing("FaderGarage"));
    Run(SpawnBonus::kFadeSeconds + 0.05);
    EXPECT_FALSE(Shown("Garage")) << "day " << r.day;
    EXPECT_TRUE(Shown("Showroom")) << "day " << r.day;
    EXPECT_TRUE(FaderShowing("FaderShowroom")) << "day " << r.day;
    std::vector<std::string> seen{View()};
    // Each automatic step comes ten seconds after its part appeared, then a fade of a second.
    while (seen.back() != "garage" && seen.size() < 5) {
      Run(SpawnBonus::kStepSeconds + SpawnBonus::kFadeSeconds);
      seen.push_back(View());
    }
    EXPECT_EQ(seen, r.views) << "day " << r.day;
    EXPECT_EQ(bonus->step(), Step::Garage) << "day " << r.day;
    EXPECT_EQ(Copies("S1") + Copies("S3") + Copies("R1") + Copies("R2"), 0) << "day " << r.day;
  }
}

TEST_F(SpawnBonusTest, PartsStandAtTheirSpawnPointsAndRimsAfterASpoilerAreTurnedAbout) {
  struct Row {
    std::int32_t day;
    float rimYaw;  // degrees about the vertical axis
  };
  for (const Row& r : {Row{1, 210}, Row{2, 30}}) {
    Open(r.day);
    bonus->GoToShowroom();
    Run(SpawnBonus::kFadeSeconds + 0.05);
    if (GameObject* s = bonus->spoiler.get()) {
      EXPECT_NEAR(s->transform().position().y, 2, 1e-4);
      bonus->OnBtnNext();
      Run(SpawnBonus::kFadeSeconds + 0.05);
    }
    GameObject* rim = bonus->rim.get();
    ASSERT_NE(rim, nullptr) << "day " << r.day;
    EXPECT_NEAR(rim->transform().position().x, -1, 1e-4);
    EXPECT_NEAR(rim->transform().rotation().EulerAngles().y, r.rimYaw, 1e-2) << "day " << r.day;
  }
}

// Day 1 pays its coins once a profile, however often the showroom opens, and a second press
// while it opens makes no second showroom.
TEST_F(SpawnBonusTest, DayOnePaysOnceAndASecondPressMakesNoSecondShowroom) {
  Open(1);
  bonus->GoToShowroom();
  Run(0.3);
  bonus->GoToShowroom();
  Run(SpawnBonus::kFadeSeconds);
  bonus->GoToShowroom();
  EXPECT_EQ(Copies("S1"), 1);
  EXPECT_EQ(money->GetMoney(), SpawnBonus::kDayOneCoins);
  Run(25);
  ASSERT_EQ(View(), "garage");
  bonus->GoToShowroom();
  Run(25);
  Open(1);
  bonus->GoToShowroom();
  Run(25);
  EXPECT_EQ(money->GetMoney(), SpawnBonus::kDayOneCoins);
  EXPECT_EQ(d.prefs().GetInt(keys::ShowroomCoinsPaid), 1);
}

// Moving on early voids the pending automatic step: nothing fires later over the rims or the
// garage. Sampled every frame until well after every step would have fired.
TEST_F(SpawnBonusTest, LeavingEarlyCancelsThePendingStep) {
  Open(1);
  bonus->GoToShowroom();
  Run(2);
  bonus->OnBtnNext();
  bonus->OnBtnNext();  // while the fade runs: not a second step
  Run(2);
  ASSERT_EQ(View(), "R1");
  bonus->OnBtnNext();
  Run(2);
  ASSERT_EQ(View(), "garage");
  for (int frame = 0; frame < 30 * 60; ++frame) {
    d.device->Frame(kFrame);
    ASSERT_EQ(View(), "garage") << "at frame " << frame;
    ASSERT_FALSE(FaderShowing("FaderShowroom")) << "at frame " << frame;
    ASSERT_FALSE(FaderShowing("FaderGarage")) << "at frame " << frame;
  }
  EXPECT_EQ(bonus->step(), Step::Garage);
}

// A counter below 1 or beyond both lists names no part: the showroom opens empty, takes no
// automatic step, and returns when the player moves on.
TEST_F(SpawnBonusTest, ADayWithoutPartsOpensAnEmptyShowroom) {
  for (const std::int32_t day : {0, -1, 4, 99}) {
    Open(day);
    bonus->GoToShowroom();
    Run(30);
    EXPECT_EQ(View(), "empty") << "day " << day;
    EXPECT_EQ(bonus->step(), Step::Showing) << "day " << day;
    bonus->OnBtnNext();
    Run(SpawnBonus::kFadeSeconds + 0.05);
    EXPECT_EQ(View(), "garage") << "day " << day;
    EXPECT_EQ(money->GetMoney(), 0) << "day " << day;
  }
}

}  // namespace
}  // namespace chicane
