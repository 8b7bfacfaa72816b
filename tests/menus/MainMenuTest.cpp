// The main menu and its settings over a scene built here: the panels of play with and without
// a games-service name, the nickname as stored, exit, the addresses opened, and the shadows
// setting across loads of the menu.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "ads/AdsManager.h"
#include "engine/Device.h"
#include "engine/EngineComponents.h"
#include "menus/MainMenuController.h"
#include "menus/RegisterMenusComponents.h"
#include "menus/ToggleCarDamage.h"
#include "menus/Utils.h"
#include "network/Nickname.h"
#include "platform/ComponentRegistry.h"
#include "platform/InputField.h"
#include "platform/PreferenceKeys.h"
#include "platform/TextLabel.h"
#include "platform/Toggle.h"
#include "platform/SocialBehaviour.h"
#include "progress/SecureValues.h"
#include "support/OfflineServices.h"
#include "support/RecordingSocialClient.h"

namespace chicane::test {
namespace {

using nlohmann::json;

// One Device serves the whole test, and Load only replaces its scene. Preferences, opened
// addresses and the shadow quality therefore carry over from case to case, and the loops below
// reset what they depend on. The registry and the content are declared before the Device, which is
// given pointers to them, so they are destroyed after it.
class MainMenu : public ::testing::Test {
 protected:
  ComponentRegistry registry;
  ContentLibrary content;
  std::unique_ptr<Device> device;
  MainMenuController* menu = nullptr;

  MainMenu() {
    RegisterEngineComponents(registry);
    RegisterMenusComponents(registry);
    // Loading and Exit start hidden, but Login is active here, so the menu itself has to hide it
    // when it starts. The toggle calls OnCarDamageToggle on Main through its event list, so
    // pressing it in a test runs the same wiring as a tap.
    const json objects = json::parse(R"([
        {"name": "Main", "components": [
          {"type": "MainMenuController", "fields": {
            "garageLevel": "Garage", "googlePlayLink": "https://example.org/more", "vkLink": "",
            "fbLink": "https://example.org/group", "menuPanel": "Menu", "loadingPanel": "Loading",
            "loginPanel": "Login", "exitPanel": "Exit", "btnRate": "Menu/Rate", "btnTryOurGames": "Menu/More",
            "edtNickname": "Login/Nickname"}},
          {"type": "ToggleCarDamage", "fields": {"toggleCarDamage": "Settings/Shadows"}}]},
        {"name": "Menu", "children": [{"name": "Rate"}, {"name": "More"}]},
        {"name": "Loading", "active": false},
        {"name": "Login", "children": [{"name": "Nickname", "components": [{"type": "InputField"}]}]},
        {"name": "Exit", "active": false},
        {"name": "Settings", "children": [{"name": "Shadows", "components": [
          {"type": "Toggle", "fields": {"onValueChanged": [{"target": "Main", "operation": "OnCarDamageToggle"}]}}]}]},
        {"name": "Version", "components": [{"type": "TextLabel"}, {"type": "Version"}]},
        {"name": "Utils", "components": [{"type": "Utils"}]}])");
    content.AddScene("MainMenu", {"scenes/MainMenu.json", json{{"objects", objects}}});
    content.AddScene("Garage", {"scenes/Garage.json", json{{"objects", json::array()}}});
    DeviceOptions options;
    options.content = &content;
    options.registry = &registry;
    // The version label and the store address are expected to contain exactly these two values.
    options.app.version = "2.7";
    options.app.packageIdentifier = "game.example";
    device = std::make_unique<Device>(std::move(options));
    InstallOfflineServices(*device, 1);
  }
  // Fetches the controller anew, since a load replaces the scene and the pointer from the previous
  // one must not be used. The frame lets the components start first.
  void Load() {
    device->LoadSceneNow("MainMenu");
    device->Frame(0.02f);
    menu = device->scene().FindObjectOfType<MainMenuController>();
  }
  [[nodiscard]] bool Shown(const char* path) const {
    // Searches hidden objects too, because most checks ask about closed panels. The path must
    // exist in the scene.
    return device->scene().FindIncludingInactive(path)->activeInHierarchy();
  }
  // Runs the frame in which a requested scene load happens; the scene then loaded.
  std::string Loaded() {
    device->Frame(0.02f);
    return device->sceneName();
  }
  // A games-service client on the Device, signed in as `name`.
  RecordingSocialClient& SignIn(const std::string& name) {
    // The client is created in the current scene and replaces whatever was registered as
    // SocialBehaviour.
    auto& client = device->scene().CreateObject("Social").AddComponent<RecordingSocialClient>();
    client.name = name;
    device->singletons().Set<SocialBehaviour>(&client);
    return client;
  }
  [[nodiscard]] Toggle& ShadowsToggle() const {
    return *device->scene().Find("Settings/Shadows")->GetComponent<Toggle>();
  }
};

TEST_F(MainMenu, PlayAsksForANicknameUnlessTheGamesServiceNamesThePlayer) {
  struct Case {
    const char* what;
    std::optional<std::string> serviceName;  // no client when empty
    bool prompt;
  };
  const Case cases[] = {{"no client", std::nullopt, true}, {"a client without a name yet", "", true},
                        {"a signed-in client", "Ace", false}};
  for (const Case& c : cases) {
    Load();
    // Signing in after the load is early enough, because the name is looked up when play is
    // pressed.
    if (c.serviceName) SignIn(*c.serviceName);
    EXPECT_TRUE(Shown("Menu")) << c.what;
    EXPECT_FALSE(Shown("Login")) << c.what;
    menu->OnBtnPlay();
    EXPECT_FALSE(Shown("Menu")) << c.what;
    EXPECT_EQ(Shown("Login"), c.prompt) << c.what;
    EXPECT_EQ(Shown("Loading"), !c.prompt) << c.what;
    // While the prompt is open no load has been requested, so the frame leaves the menu in place.
    EXPECT_EQ(Loaded(), c.prompt ? "MainMenu" : "Garage") << c.what;
  }
}

// What is typed is tidied as the room service carries names before it is stored; nothing
// left keeps the stored name. Either way the garage loads.
TEST_F(MainMenu, TheTypedNicknameIsTrimmedAndCutToTheRoomLimit) {
  const std::string longName(Nickname::kMaxBytes + 10, 'x');
  const std::string e = "\xC3\xA9";  // é, two bytes
  // The limit counts bytes. One less than the limit in 'a' plus the two bytes of é is one byte too
  // long, and a cut at the limit would split the character. It has to go as a whole, leaving
  // kMaxBytes - 1.
  std::string accented(Nickname::kMaxBytes - 1, 'a');
  accented += e;
  struct Case {
    const char* what;
    std::string typed;
    std::string stored;
  };
  // The case with leading blanks fixes the order of the steps: cutting before trimming would spend
  // three bytes on blanks and store three x too few.
  const Case cases[] = {
      {"plain", "Alex", "Alex"},
      {"blanks at the ends", "  Alex \t", "Alex"},
      {"too long", longName, std::string(Nickname::kMaxBytes, 'x')},
      {"too long across a character", accented, std::string(Nickname::kMaxBytes - 1, 'a')},
      {"too long with blanks", "   " + longName, std::string(Nickname::kMaxBytes, 'x')},
      {"blanks only", "   ", "Stored"},
      {"empty", "", "Stored"},
  };
  for (const Case& c : cases) {
    // Stored anew for each case, so the last two really show that the old name is kept and not one
    // left by an earlier case.
    device->prefs().SetString(keys::PlayerName, "Stored");
    Load();
    menu->OnBtnPlay();
    device->scene().Find("Login/Nickname")->GetComponent<InputField>()->text = c.typed;
    menu->EnteredNickname();
    EXPECT_EQ(device->prefs().GetString(keys::PlayerName), c.stored) << c.what;
    EXPECT_TRUE(Shown("Loading")) << c.what;
    EXPECT_EQ(Loaded(), "Garage") << c.what;
  }
}

TEST_F(MainMenu, ExitAsksFirstAndAddressesOpenOnlyWhenSet) {
  Load();
  menu->OnBtnExit();
  EXPECT_TRUE(Shown("Exit"));
  // The exit button only opens the panel; the request to quit comes with OnBtnExitOk at the end.
  EXPECT_FALSE(device->quitRequested());
  menu->OnBtnRate();
  menu->OnBtnMore();
  menu->OnBtnExitTryOurGames();
  menu->OnBtnFb();
  menu->OnBtnVk();
  // Five presses give four addresses in the order of the calls. The first is built from the
  // package identifier, and both ways to more games open the same link. The fifth press opens
  // nothing and leaves the log line checked below.
  EXPECT_EQ(device->openedUrls(),
            (std::vector<std::string>{"https://play.google.com/store/apps/details?id=game.example",
                                      "https://example.org/more", "https://example.org/more",
                                      "https://example.org/group"}));
  EXPECT_TRUE(device->log().Contains("Social Group Link not defined"));
  menu->OnBtnExitOk();
  EXPECT_TRUE(device->quitRequested());
}

TEST_F(MainMenu, ExitAndTheGeneralActionsReachTheGamesServiceOnlyWhenThereIsOne) {
  Load();
  auto* utils = device->scene().FindObjectOfType<Utils>();
  // Without a client these do nothing, and nothing breaks.
  utils->SignOut();
  utils->OpenAchiv();
  utils->OpenLeadBoard();
  // Only calls from here on are recorded, which gives one achievements screen and two
  // leaderboards. The single sign-out comes from the exit, as the earlier SignOut had no client to
  // reach.
  RecordingSocialClient& client = SignIn("Ace");
  utils->OpenAchiv();
  utils->OpenLeadBoard();
  utils->OpenLeadBoard();
  menu->OnBtnExitOk();
  EXPECT_EQ(client.achievementScreens, 1);
  EXPECT_EQ(client.leaderboardScreens, 2);
  EXPECT_EQ(client.signOuts, 1) << "exit signs out first";
  EXPECT_TRUE(device->quitRequested());
}

TEST_F(MainMenu, TheGeneralActionsDoWhatTheirControlsSay) {
  Load();
  auto* utils = device->scene().FindObjectOfType<Utils>();
  utils->Analytics("Menu_Open");
  utils->OpenUrl("https://example.org/page");
  utils->SetStatus("gold");
  utils->TimeScale(0);
  EXPECT_EQ(device->time().timeScale, 0);
  utils->TimeScale(1);
  // Quit only raises a request on the Device, so frames still run and the scene load after it goes
  // through.
  utils->Quit();
  utils->LoadScene("Garage");
  EXPECT_EQ(Loaded(), "Garage");
  // The results are read after the scene has changed, which works because they are held by the
  // Device and not by the menu's objects.
  EXPECT_EQ(device->analytics().Events().back(), "Menu_Open");
  EXPECT_EQ(device->openedUrls(), std::vector<std::string>{"https://example.org/page"});
  EXPECT_EQ(SecureValues::Of(*device).GetStatus(), "gold");
  EXPECT_EQ(device->time().timeScale, 1);
  EXPECT_TRUE(device->quitRequested());
}

// Rating and more games are store pages of the first market; without an ads scheduler the
// buttons keep their scene state (shown, in this scene).
TEST_F(MainMenu, RateAndMoreGamesShowOnlyInTheFirstMarketsBuild) {
  struct Case {
    const char* what;
    std::optional<Market> market;
    bool shown;
  };
  const Case cases[] = {{"no ads scheduler", std::nullopt, true},
                        {"GooglePlay", Market::GooglePlay, true},
                        {"Amazon", Market::Amazon, false},
                        {"AppStore", Market::AppStore, false}};
  for (const Case& c : cases) {
    GameObject* ads = nullptr;
    if (c.market) {
      // Created before Load, because the menu decides about the two buttons while it starts.
      ads = &device->scene().CreateObject("Ads");
      ads->AddComponent<AdsManager>().market = *c.market;
    }
    Load();
    EXPECT_EQ(Shown("Menu/Rate"), c.shown) << c.what;
    EXPECT_EQ(Shown("Menu/More"), c.shown) << c.what;
    if (ads) {
      // The object outlives the load, so it is removed before the next case can find this market's
      // scheduler.
      device->scene().Destroy(*ads);
      device->Frame(0.02f);
    }
  }
}

TEST_F(MainMenu, TheVersionLabelShowsTheApplicationsVersion) {
  Load();
  EXPECT_EQ(device->scene().Find("Version")->GetComponent<TextLabel>()->text, "2.7");
}

TEST_F(MainMenu, TheShadowsSettingIsOnOnlyForAStoredOne) {
  struct Case {
    std::optional<int> stored;
    bool on;
  };
  // Only 1 turns the setting on. An absent key, 0 and even 2 all mean off.
  for (const Case& c : {Case{std::nullopt, false}, Case{0, false}, Case{1, true}, Case{2, false}}) {
    // Preferences last between cases, so the absent case has to delete the key.
    if (c.stored) device->prefs().SetInt(keys::Shadows, *c.stored);
    else device->prefs().DeleteKey(keys::Shadows);
    // Starts from the opposite quality, so the check below passes only if the load applied the
    // stored setting.
    device->SetShadowQuality(c.on ? ShadowQuality::Disable : ShadowQuality::HardOnly);
    Load();
    const std::string what = c.stored ? std::to_string(*c.stored) : "absent";
    EXPECT_EQ(ShadowsToggle().isOn, c.on) << what;
    EXPECT_EQ(device->shadowQuality(), c.on ? ShadowQuality::HardOnly : ShadowQuality::Disable) << what;
  }
}

TEST_F(MainMenu, AToggledSettingHoldsUntilTheNextLoadAndIsStoredOnlyWhenConfirmed) {
  Load();
  // Nothing is stored, so the toggle starts off and this press turns it on. The quality changes at
  // once, while the key must stay absent until OnBtnOk.
  ShadowsToggle().Press();
  EXPECT_EQ(device->shadowQuality(), ShadowQuality::HardOnly);
  EXPECT_FALSE(device->prefs().HasKey(keys::Shadows));
  device->Frame(0.02f);
  EXPECT_EQ(device->shadowQuality(), ShadowQuality::HardOnly) << "holds while the menu stays";
  Load();
  EXPECT_EQ(device->shadowQuality(), ShadowQuality::Disable) << "the next load reads the stored setting";
  EXPECT_FALSE(ShadowsToggle().isOn);

  // The same press again, this time confirmed, so the stored 1 carries the shadows over the next
  // load.
  ShadowsToggle().Press();
  device->scene().FindObjectOfType<ToggleCarDamage>()->OnBtnOk();
  EXPECT_EQ(device->prefs().GetInt(keys::Shadows), 1);
  Load();
  EXPECT_EQ(device->shadowQuality(), ShadowQuality::HardOnly);
  EXPECT_TRUE(ShadowsToggle().isOn);
}

}  // namespace
}  // namespace chicane::test
