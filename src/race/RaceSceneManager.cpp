/*
 * Counts loading confirmations and brings the device back to the lobby. A confirmation is noted by
 * sender and as a plain count, and EveryoneLoaded passes on both.
 */
#include "race/RaceSceneManager.h"

#include "platform/NetworkObjects.h"
#include "platform/NetworkView.h"
#include "platform/RemoteCallNames.h"
#include "race/RaceCars.h"

namespace chicane {

RaceSceneManager::RaceSceneManager() {
  HandleRemote(remote::ConfirmLoad, RemoteSender::Anyone, [this](const Values&) {
    if (const auto* view = GetComponent<NetworkView>()) confirmed_.Confirm(view->sender());
    ConfirmLoad();
  });
  Handle("ResetToMenu", &RaceSceneManager::ResetToMenu);
}

void RaceSceneManager::Arrive() {
  ListenToRoom();
  CreateCars();
  // Sent last, so that no device counts this one before its CreateCars has returned.
  SendToAll(remote::ConfirmLoad);
}

void RaceSceneManager::ConfirmLoad() { loadedPlayers += 1; }

bool RaceSceneManager::EveryoneLoaded() const { return confirmed_.Everyone(roomService(), loadedPlayers); }

void RaceSceneManager::ResetToMenu() { RaceCars::LeaveToLobby(runtime(), roomService(), network()); }

void RaceSceneManager::OnLeftRoom() {
  if (NetworkObjects* net = network()) net->LoadLevel("Menu");
}

}  // namespace chicane
