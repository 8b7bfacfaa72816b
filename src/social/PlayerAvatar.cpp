/*
 * Sets up and turns the plate over a car. InitAvatar sends one remote call, and NetInitAvatar
 * handles it on each device: it fills in the name, shows the default picture, may start a download
 * and stores the two transforms that Update reads each frame. Bot names come from a fixed list,
 * drawn so as to avoid names already on other plates.
 */
#include "social/PlayerAvatar.h"

#include <algorithm>
#include <memory>

#include "platform/ChaseCamera.h"
#include "platform/DeviceRandom.h"
#include "platform/NetworkView.h"
#include "platform/RemoteCallNames.h"
#include "platform/Runtime.h"
#include "platform/SocialBehaviour.h"
#include "platform/TextureDownloads.h"
#include "platform/Transform.h"
#include "race/CarGUI.h"
#include "race/CarRaceControl.h"

namespace chicane {

namespace {
constexpr int kNameDraws = 8;
}  // namespace

PlayerAvatar::PlayerAvatar() {
  // Arguments missing from the call fall back to a player's car with no bot name.
  HandleRemote(remote::NetInitAvatar, RemoteSender::Owner, [this](const Values& args) {
    NetInitAvatar(ArgOr<bool>(args, 0, false), ArgOr<std::string>(args, 1, {}));
  });
}

void PlayerAvatar::InitAvatar(bool bot) {
  // The view is looked up through the car's parents; without one no call goes out and the plate
  // stays uninitialised.
  if (NetworkView* view = gameObject().GetComponentInParent<NetworkView>()) {
    view->Rpc(remote::NetInitAvatar, TargetGroup::All, {bot, bot ? UnusedRandomName() : std::string()});
  }
}

bool PlayerAvatar::IsBotName(std::string_view name) {
  return std::find(kBotNames.begin(), kBotNames.end(), name) != kBotNames.end();
}

std::string PlayerAvatar::UnusedRandomName() {
  std::string name = RandomName();
  const auto taken = [&](const std::string& candidate) {
    // This plate is left out, so its own present text does not count as taken.
    for (const PlayerAvatar* other : runtime().scene().FindObjectsOfType<PlayerAvatar>()) {
      if (other != this && other->Name && other->Name->text == candidate) return true;
    }
    return false;
  };
  // The draw above counts as the first, so there are at most eight. The eighth is not checked, so
  // the result can still be a duplicate, but the loop ends even when every name is in use.
  for (int draw = 1; draw < kNameDraws && taken(name); ++draw) name = RandomName();
  return name;
}

void PlayerAvatar::NetInitAvatar(bool bot, const std::string& botName) {
  init = true;
  // Set before the early return below, so the tracker of this device's own car gets the flag too.
  if (CarRaceControl* tracker = GetComponent<CarRaceControl>()) tracker->bot = bot;
  carGui = GetComponent<CarGUI>();
  // A bot keeps its plate even when GetIsLocal holds for its car.
  if (!bot && carGui && carGui->GetIsLocal()) {
    // This device's own car: the driver does not read a plate over the car.
    if (avatar) avatar->gameObject().SetActive(false);
    if (Name) Name->gameObject().SetActive(false);
    SetEnabled(false);
    return;
  }
  const std::string url = carGui && !bot ? carGui->GetAvatarUrl() : std::string();
  // The default goes up first and stays when there is no address, no social service or no
  // successful download.
  if (avatar) avatar->material.SetMainTexture(texture);
  if (SocialBehaviour::Instance(runtime()) && !url.empty()) StartRoutine(DownloadPicture(url));
  if (Name) {
    if (bot) Name->text = IsBotName(botName) ? botName : RandomName();
    else Name->text = carGui ? carGui->GetPlayerName() : std::string();
  }
  // A camera that is already set is kept; the scene is searched only when there is none.
  if (!_camera) _camera = runtime().scene().FindObjectOfType<ChaseCamera>();
  avatarTransform = avatar ? &avatar->transform() : nullptr;
  cameraTransform = _camera ? &_camera->transform() : nullptr;
}

std::string PlayerAvatar::ShownName() const { return Name ? Name->text : std::string(); }

std::string PlayerAvatar::RandomName() {
  // The 81 names have indexes 0 to 80, so the upper end given to Range must be exclusive.
  const auto index = DeviceRandom::Of(runtime()).Range(0, static_cast<std::int32_t>(kBotNames.size()));
  return std::string(kBotNames[static_cast<std::size_t>(index)]);
}

// The address is taken by value because the routine can outlive the caller's string.
Routine PlayerAvatar::DownloadPicture(std::string url) {
  TextureDownloads* downloads = runtime().services().Find<TextureDownloads>();
  if (!downloads) co_return;
  // Held by this routine alone, so it is released however the routine ends.
  const std::shared_ptr<const TextureRequest> request = downloads->Start(url);
  if (!request) co_return;
  // Named, not a temporary of the co_await: GCC 12 destroys such a temporary twice.
  const WaitUntil arrived{[request] { return request->done; }};
  co_await arrived;
  if (request->failed) co_return;
  // Kept in the field as well, so a later NetInitAvatar shows this picture and not the default.
  texture = request->texture;
  if (avatar) avatar->material.SetMainTexture(texture);
}

void PlayerAvatar::Update() {
  // The transforms stay null until NetInitAvatar finds a picture surface and a camera, so a plate
  // without either is not turned.
  if (!init || !avatarTransform || !cameraTransform) return;
  // Parallel to the camera's image plane, facing the way the camera looks: turned as the
  // camera is.
  avatarTransform->SetRotation(cameraTransform->rotation());
}

}  // namespace chicane
