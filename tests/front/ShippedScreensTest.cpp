// The shipped screens as the window lays them out: a player can only use what is drawn, so
// every control a screen shows must sit inside the window, uncovered, where a click reaches it.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/PlayerGame.h"
#include "front/CameraView.h"
#include "front/UiLayout.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Scene.h"

namespace chicane {
namespace {

namespace fs = std::filesystem;

constexpr int kScreenWidth = 1280, kScreenHeight = 720;
constexpr float kScreenFrame = 1.0f / 60.0f;

struct ScreenCase {
  const char* scene;
  std::vector<std::string> presses;  // controls pressed in turn, a few frames apart
  std::vector<std::string> shown;    // controls that must then be on the screen
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
  *os << c.scene;
  for (const std::string& p : c.presses) *os << " " << p;
}

// A new player's game, offline, on its own data folder.
class ShippedGame : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    data_ = fs::temp_directory_path() / ("chicane-screens-" + std::to_string(getpid()) + "-" + test->name());
    fs::remove_all(data_);
    // A new profile: the garage opens on the first day's gift notice.
    app::PlayerGameOptions options;
    options.data = data_.string();
    game_ = std::make_unique<app::PlayerGame>(options);
  }
  void TearDown() override {
    game_.reset();
    fs::remove_all(data_);
  }

  Device& device() { return game_->device(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) device().Frame(kScreenFrame);
  }

  fs::path data_;
  std::unique_ptr<app::PlayerGame> game_;
};

class ShippedScreens : public ShippedGame, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ShippedScreens, EveryShownControlIsDrawnInsideTheWindowWhereAClickReachesIt) {
  const ScreenCase& c = GetParam();
  device().LoadSceneNow(c.scene);
  Frames(3);
  for (const std::string& path : c.presses) {
    GameObject* control = device().scene().Find(path);
    ASSERT_NE(control, nullptr) << path;
    auto* button = control->GetComponent<Button>();
    ASSERT_TRUE(button && button->isActiveAndEnabled()) << path << " is not a shown button";
    button->Press();
    Frames(3);
  }
  const front::UiLayout layout(device().scene(), kScreenWidth, kScreenHeight);
  for (const std::string& path : c.shown) {
    const GameObject* o = device().scene().FindIncludingInactive(path);
    ASSERT_NE(o, nullptr) << path;
    EXPECT_TRUE(o->activeInHierarchy()) << path << " is not shown";
  }
  for (Button* button : device().scene().FindObjectsOfType<Button>()) {
    if (!button->isActiveAndEnabled() || !button->interactable) continue;
    const std::string name = button->gameObject().name;
    const front::UiElement* e = layout.Find(button->gameObject());
    ASSERT_NE(e, nullptr) << name << " is shown but has no place on the screen";
    EXPECT_GE(e->rect.x, 0) << name;
    EXPECT_GE(e->rect.y, 0) << name;
    EXPECT_LE(e->rect.x + e->rect.width, kScreenWidth) << name;
    EXPECT_LE(e->rect.y + e->rect.height, kScreenHeight) << name;
    EXPECT_GT(e->rect.width * e->rect.height, 0) << name;
    const Vector2 centre = e->rect.Center();
    EXPECT_EQ(layout.ControlAt(centre.x, centre.y), button) << name << " is covered where it is drawn";
  }
}

// The day's gift is shown through the showroom's camera, which the window draws from once the
// garage has faded out: the bonus spoiler stands in the middle of the picture.
TEST_F(ShippedGame, TheShowroomShowsTheGiftInTheMiddleOfTheWindow) {
  device().LoadSceneNow("Garage");
  Frames(3);
  GameObject* show = device().scene().Find("Canvas/DailyGift/Show");
  ASSERT_NE(show, nullptr);
  show->GetComponent<Button>()->Press();
  Frames(120);
  const GameObject* spawn = device().scene().Find("Showroom/SpawnSpoilers");
  ASSERT_NE(spawn, nullptr) << "the showroom did not open";
  const Camera* camera = device().scene().FindObjectOfType<Camera>();
  ASSERT_NE(camera, nullptr);
  const front::CameraView view(camera->transform(), *camera, kScreenWidth, kScreenHeight);
  const auto at = view.Project(spawn->transform().position());
  ASSERT_TRUE(at.has_value()) << "the gift is behind the camera at " << camera->gameObject().name;
  EXPECT_NEAR(at->x, kScreenWidth / 2.0, kScreenWidth / 4.0) << camera->gameObject().name;
  EXPECT_NEAR(at->y, kScreenHeight / 2.0, kScreenHeight / 4.0) << camera->gameObject().name;
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ShippedScreens,
    ::testing::Values(
        ScreenCase{"Garage", {}, {"Canvas/DailyGift/Show", "Canvas/DailyGift/Ok"}},
        ScreenCase{"Garage", {"Canvas/DailyGift/Ok"}, {"Canvas/Prev", "Canvas/Next", "Canvas/Selected", "Canvas/Race", "Canvas/Exit",
                                  "Canvas/FreeCoins", "Canvas/Showroom", "Canvas/Tuning/Categories/Rims"}},
        ScreenCase{"Garage", {"Canvas/DailyGift/Ok", "Canvas/Tuning/Categories/Rims"}, {"Canvas/Tuning/Parts/Rims/Part1"}},
        ScreenCase{"Garage", {"Canvas/DailyGift/Ok", "Canvas/Next"}, {"Canvas/Buy", "Canvas/Price", "Canvas/Lock"}},
        ScreenCase{"Garage", {"Canvas/DailyGift/Ok", "Canvas/Next", "Canvas/Buy"}, {"Canvas/DialogNoMoney/Ok"}},
        ScreenCase{"Garage", {"Canvas/DailyGift/Ok", "Canvas/FreeCoins"}, {"Canvas/DialogFreeCoins/Watch", "Canvas/DialogFreeCoins/No"}},
        ScreenCase{"TunedGarage", {}, {"Canvas/Race", "Canvas/Exit", "Canvas/Tuning/Categories/Rims"}},
        ScreenCase{"TunedGarage", {"Canvas/Tuning/Categories/Rims"}, {"Canvas/Tuning/Parts/Part1"}},
        ScreenCase{"MainMenu", {}, {"Canvas/MenuPanel/Play", "Canvas/MenuPanel/Exit"}}));

}  // namespace
}  // namespace chicane
