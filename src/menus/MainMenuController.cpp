/*
 * Moves the player between the menu's panels and on to the garage, which play, the nickname prompt
 * and the garage button reach through LoadGarage. Button events arrive by the names registered in
 * the constructor; the handlers share no state beyond which panels show and the stored player
 * name.
 */
#include "menus/MainMenuController.h"

#include "ads/AdsManager.h"
#include "network/Nickname.h"
#include "platform/InputField.h"
#include "platform/PreferenceKeys.h"
#include "platform/Runtime.h"
#include "platform/SetShown.h"
#include "platform/SocialBehaviour.h"

namespace chicane {

MainMenuController::MainMenuController() {
  Handle("OnBtnPlay", &MainMenuController::OnBtnPlay);
  Handle("EnteredNickname", &MainMenuController::EnteredNickname);
  Handle("OnBtnGarage", &MainMenuController::OnBtnGarage);
  Handle("OnBtnExit", &MainMenuController::OnBtnExit);
  Handle("OnBtnExitToMenu", &MainMenuController::OnBtnExitToMenu);
  Handle("OnBtnExitOk", &MainMenuController::OnBtnExitOk);
  Handle("OnBtnMore", &MainMenuController::OnBtnMore);
  Handle("OnBtnExitTryOurGames", &MainMenuController::OnBtnExitTryOurGames);
  Handle("OnBtnRate", &MainMenuController::OnBtnRate);
  Handle("OnBtnVk", &MainMenuController::OnBtnVk);
  Handle("OnBtnFb", &MainMenuController::OnBtnFb);
}

void MainMenuController::Awake() {
  // Rating and more games are the first market's store pages; without an ads scheduler the
  // buttons keep their scene state.
  if (const AdsManager* ads = AdsManager::Instance(runtime())) {
    const bool firstMarket = ads->market == Market::GooglePlay;
    SetShown(btnRate, firstMarket);
    SetShown(btnTryOurGames, firstMarket);
  }
  // Puts the menu and login panels in their starting state, however the scene left them.
  OnBtnExitToMenu();
}

void MainMenuController::OnBtnExitToMenu() {
  SetShown(menuPanel, true);
  SetShown(loginPanel, false);
}

void MainMenuController::LoadGarage() {
  SetShown(loadingPanel, true);
  runtime().LoadScene(garageLevel);
}

void MainMenuController::OnBtnPlay() {
  SetShown(menuPanel, false);
  const SocialBehaviour* social = SocialBehaviour::Instance(runtime());
  // Without a games service, or with an empty name from it, play stops at the login panel and
  // EnteredNickname goes on from there.
  if (social && !social->PlayerNickname().empty()) {
    SetShown(loginPanel, false);
    LoadGarage();
    return;
  }
  SetShown(loginPanel, true);
}

void MainMenuController::EnteredNickname() {
  // A missing input field gives an empty name, which is handled like an entry of blanks: nothing
  // is written and the garage still loads.
  const std::string name = edtNickname ? Nickname::Tidy(edtNickname->text) : std::string();
  if (!name.empty()) runtime().prefs().SetString(keys::PlayerName, name);
  LoadGarage();
}

void MainMenuController::OnBtnGarage() { LoadGarage(); }

void MainMenuController::OnBtnExit() { SetShown(exitPanel, true); }

void MainMenuController::OnBtnExitOk() {
  // Signing out comes before Quit, so it is requested while the application still runs.
  if (SocialBehaviour* social = SocialBehaviour::Instance(runtime())) social->SignOut();
  runtime().Quit();
}

void MainMenuController::OnBtnMore() { runtime().OpenURL(googlePlayLink); }

void MainMenuController::OnBtnExitTryOurGames() { runtime().OpenURL(googlePlayLink); }

void MainMenuController::OnBtnRate() { runtime().OpenURL(std::string(kStorePage) + runtime().app().packageIdentifier); }

void MainMenuController::OpenSocialLink(const std::string& link) {
  // An unset link ends in a log entry instead of an attempt to open an empty address.
  if (link.empty()) {
    runtime().log().Write(std::string(kNoSocialLink));
    return;
  }
  runtime().OpenURL(link);
}

void MainMenuController::OnBtnVk() { OpenSocialLink(vkLink); }

void MainMenuController::OnBtnFb() { OpenSocialLink(fbLink); }

}  // namespace chicane
