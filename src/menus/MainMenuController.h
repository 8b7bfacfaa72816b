#pragma once
// The main menu: play (asking for a nickname when the games service gives the player no
// name), the garage, exit with confirmation, rate, more games and two social-group links.
//
// Panels: menu → nickname prompt (play without a games-service name) → loading; menu → exit
// confirmation → quit, or back to the menu. The typed nickname is tidied as the room service
// carries names (blanks at the ends dropped, cut to its length limit) before it is stored;
// an entry of which nothing is left keeps the stored name and still proceeds.

#include <string>

#include "platform/Component.h"
#include "platform/FieldSchema.h"
#include "platform/InputField.h"
#include "platform/GameObject.h"

namespace chicane {

class MainMenuController : public Component {
 public:
  static constexpr std::string_view kNoSocialLink = "Social Group Link not defined";
  // The store page of an application: this host and path, the package identifier as `id`.
  static constexpr std::string_view kStorePage = "https://play.google.com/store/apps/details?id=";

  std::string garageLevel;
  std::string googlePlayLink;  // opened by the more-games controls
  std::string vkLink;          // may be empty
  std::string fbLink;          // may be empty
  GameObject* menuPanel = nullptr;
  GameObject* loadingPanel = nullptr;
  GameObject* loginPanel = nullptr;
  GameObject* exitPanel = nullptr;
  GameObject* btnRate = nullptr;
  GameObject* btnTryOurGames = nullptr;
  InputField* edtNickname = nullptr;

  static void Fields(auto& f) {
    f.Field("garageLevel", &MainMenuController::garageLevel);
    f.Field("googlePlayLink", &MainMenuController::googlePlayLink);
    f.Field("vkLink", &MainMenuController::vkLink);
    f.Field("fbLink", &MainMenuController::fbLink);
    f.Field("menuPanel", &MainMenuController::menuPanel);
    f.Field("loadingPanel", &MainMenuController::loadingPanel);
    f.Field("loginPanel", &MainMenuController::loginPanel);
    f.Field("exitPanel", &MainMenuController::exitPanel);
    f.Field("btnRate", &MainMenuController::btnRate);
    f.Field("btnTryOurGames", &MainMenuController::btnTryOurGames);
    f.Field("edtNickname", &MainMenuController::edtNickname);
  }

  MainMenuController();

  void OnBtnPlay();
  void EnteredNickname();
  void OnBtnGarage();
  void OnBtnExit();
  void OnBtnExitToMenu();
  void OnBtnExitOk();
  void OnBtnMore();
  void OnBtnExitTryOurGames();
  void OnBtnRate();
  void OnBtnVk();
  void OnBtnFb();

 protected:
  void Awake() override;

 private:
  void LoadGarage();
  void OpenSocialLink(const std::string& link);
};

}  // namespace chicane
