/*
 * Makes the actions callable by name: the constructor registers each method under its own name,
 * and each method passes its argument straight on to the Runtime or to a service reached through
 * it. Nothing is kept between calls, so the actions need no order among themselves.
 */
#include "menus/Utils.h"

#include "platform/Runtime.h"
#include "platform/SocialBehaviour.h"
#include "progress/SecureValues.h"

namespace chicane {

Utils::Utils() {
  Handle("LoadScene", &Utils::LoadScene);
  Handle("OpenUrl", &Utils::OpenUrl);
  Handle("Analytics", &Utils::Analytics);
  Handle("Quit", &Utils::Quit);
  Handle("TimeScale", &Utils::TimeScale);
  Handle("SetStatus", &Utils::SetStatus);
  Handle("SignOut", &Utils::SignOut);
  Handle("OpenAchiv", &Utils::OpenAchiv);
  Handle("OpenLeadBoard", &Utils::OpenLeadBoard);
}

void Utils::LoadScene(std::string name) { runtime().LoadScene(name); }

void Utils::OpenUrl(std::string url) { runtime().OpenURL(url); }

void Utils::Analytics(std::string name) { runtime().analytics().Send(name); }

void Utils::Quit() { runtime().Quit(); }

void Utils::TimeScale(float scale) { runtime().SetTimeScale(scale); }

void Utils::SetStatus(std::string value) { SecureValues::Of(runtime()).SetStatus(value); }

// The client is looked up afresh on each call, so no pointer is held that could outlive it; a null
// result makes the call do nothing.
void Utils::SignOut() {
  if (SocialBehaviour* social = SocialBehaviour::Instance(runtime())) social->SignOut();
}

void Utils::OpenAchiv() {
  if (SocialBehaviour* social = SocialBehaviour::Instance(runtime())) social->ShowAchievements();
}

void Utils::OpenLeadBoard() {
  if (SocialBehaviour* social = SocialBehaviour::Instance(runtime())) social->ShowLeaderboards();
}

}  // namespace chicane
