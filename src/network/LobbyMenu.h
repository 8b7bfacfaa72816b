#pragma once
// The lobby of the scene "Menu": connects this device to the room service, lists the open
// rooms of the default lobby, creates a room named after the player or joins a listed one,
// shows the room's players with their cars, lets the room's creator choose the track, counts
// down and makes every device of the room load the race scene "RaceN" + track. On the local
// player it publishes the properties that the race scenes read: "spawn", "car", "tuning" and
// "avatar", with the car's paint ("carColor", "rimColor") for the room's car pictures.
//
// What a player's input calls, by operation name on the scene object "Lobby" that holds this
// component; the scene's buttons are bound to the same names:
//   CreateGame     creates a room named after the player, who becomes its master: button
//                  "Lobby/Canvas/RacesPanel/Create", usable once the lobby is joined (the
//                  status line "Lobby/Canvas/Messages" is hidden then)
//   Join           on an entry of the room list "Lobby/Canvas/RacesPanel/RoomList" (the
//                  entry's RoomJoiner and button), joins the room that the entry names
//   NextTrack,     the creator steps the room's track: buttons
//   PreviousTrack  "Lobby/Canvas/CarPanel/TrackNext" and ".../TrackPrevious"
//   CallLoadRace   starts the race for the whole room at once: button
//                  "Lobby/Canvas/CarPanel/Start", shown to the master
//   ResetToMenu    leaves the room and comes back to a fresh lobby: ".../CarPanel/Leave"
//   ResetToGarage  goes to the garage scene, staying in the room: ".../RacesPanel/Garage"
// Without a press the countdown starts the race: 60 s after this device became the room's
// master, 4 s once the room holds four players.
//
// The room's lap count travels as the master's player property "laps" (0 or absent: the
// track's own count), which the race manager reads when the race scene starts: the creator
// publishes `laps` with its properties, every device takes the master's value into its own
// `laps`, and a device that becomes master publishes it again, so that the count stays with
// the room whoever leaves.
//
// Guards beyond the lobby's rules, each against a fault: a track index or car index from
// another device that lies outside the lists is not used (the track stays, the slot shows the
// empty-slot picture); the master closes the room whenever "LoadRace" reaches it, since the
// device whose countdown ran out first need not be the master; the nickname is cleaned
// (valid UTF-8, no control characters, trimmed, cut between characters to what the service
// carries) and a suffix that tells players apart shortens the name rather than being cut off
// itself; and the scroll bar counts only the entries that stay, not those of the previous
// list that end with the frame.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Button.h"
#include "platform/CarPaint.h"
#include "platform/FieldSchema.h"
#include "platform/Image.h"
#include "platform/InputField.h"
#include "platform/Ref.h"
#include "platform/RoomComponent.h"
#include "platform/Sprite.h"
#include "platform/TextLabel.h"
#include "platform/rooms/PlayerProperties.h"
#include "platform/rooms/RoomInfo.h"
#include "platform/rooms/RoomPlayer.h"

namespace chicane {

class RoomJoiner;

class LobbyMenu : public RoomComponent {
 public:
  LobbyMenu();

  GameObject* btStart = nullptr;  // carries an Image, an Animator and a LayoutRect
  GameObject* carPanel = nullptr;
  GameObject* nickPanel = nullptr;
  GameObject* racesPanel = nullptr;
  Transform* scrollPanel = nullptr;
  GameObject* scroller = nullptr;
  std::vector<Sprite> carTextures;  // by car index
  Sprite noCar;
  std::vector<Ref<RoomJoiner>> rooms;
  std::vector<Transform*> playerMenus;  // children "Image", "Text", "arrow-left", "arrow-right"
  InputField* edtNickname = nullptr;
  TextLabel* messages = nullptr;
  TextLabel* timerText = nullptr;
  std::vector<Sprite> trackTextures;  // one per race scene, from RaceN0 on
  std::vector<GameObject*> trackButtons;
  Image* trackSprite = nullptr;
  GameObject* loadingGui = nullptr;  // optional
  Button* btnCreate = nullptr;
  std::int32_t carIndex = 0;
  std::int32_t trackIndex = 0;
  float time = 0;  // seconds left of the countdown; 0: none runs
  std::string savedName;
  std::int32_t laps = 0;  // the room's laps; 0: the track's own count

  static void Fields(auto& f) {
    f.Field("btStart", &LobbyMenu::btStart);
    f.Field("carPanel", &LobbyMenu::carPanel);
    f.Field("nickPanel", &LobbyMenu::nickPanel);
    f.Field("racesPanel", &LobbyMenu::racesPanel);
    f.Field("scrollPanel", &LobbyMenu::scrollPanel);
    f.Field("scroller", &LobbyMenu::scroller);
    f.Field("carTextures", &LobbyMenu::carTextures);
    f.Field("noCar", &LobbyMenu::noCar);
    f.Field("rooms", &LobbyMenu::rooms);
    f.Field("playerMenus", &LobbyMenu::playerMenus);
    f.Field("edtNickname", &LobbyMenu::edtNickname);
    f.Field("messages", &LobbyMenu::messages);
    f.Field("timerText", &LobbyMenu::timerText);
    f.Field("trackTextures", &LobbyMenu::trackTextures);
    f.Field("trackButtons", &LobbyMenu::trackButtons);
    f.Field("trackSprite", &LobbyMenu::trackSprite);
    f.Field("loadingGui", &LobbyMenu::loadingGui);
    f.Field("btnCreate", &LobbyMenu::btnCreate);
    f.Field("carIndex", &LobbyMenu::carIndex);
    f.Field("trackIndex", &LobbyMenu::trackIndex);
    f.Field("time", &LobbyMenu::time);
    f.Field("savedName", &LobbyMenu::savedName);
    f.Field("laps", &LobbyMenu::laps);
  }

  void CheckScroller();
  void EnteredNickname();
  void CreateGame();
  [[nodiscard]] bool checkSameNameOnPlayersList(const std::string& name) const;
  void UpdatePlayerList();
  void ClearPlayersGUI();
  void NextCar();
  void PreviousCar();
  void NextTrack();
  void PreviousTrack();
  void UpdateTrack(std::int32_t index);
  void CallLoadRace();
  void LoadRace();
  void SetCustomProperties(const RoomPlayer& player, std::int32_t car, std::int32_t position,
                           const std::string& tuning, const std::string& tuningBonus,
                           const std::string& avatarUrl, CarPaint paint);
  void ResetToMenu();
  void ResetToGarage();
  void Timer();

  // The countdown display for `seconds` left: two digits of the whole seconds within the
  // minute, "GO" when that is 0.
  [[nodiscard]] static std::string CountdownText(float seconds);
  // A room-list entry's label: the trimmed name, then the player count out of the maximum.
  [[nodiscard]] static std::string RoomEntryText(const RoomInfo& room);

 protected:
  void Start() override;
  void Update() override;

 private:
  void OnConnectedToMaster() override;
  void OnJoinedLobby() override;
  void OnRoomListUpdate(const std::vector<RoomInfo>& list) override;
  void OnCreatedRoom() override;
  void OnCreateRoomFailed(const Values& report) override;
  void OnJoinedRoom() override;
  void OnPlayerEnteredRoom(const RoomPlayer& player) override;
  void OnPlayerLeftRoom(const RoomPlayer& player) override;
  void OnMasterClientSwitched(const RoomPlayer& newMaster) override;
  void OnPlayerPropertiesUpdate(const RoomPlayer& player, const PlayerProperties& changed) override;
  void OnLeftRoom() override;

  // The local player's four properties, at start slot `position`.
  void PublishProperties(std::int32_t position);
  // The room's player count minus one: the start slot of the player who just came in.
  [[nodiscard]] std::int32_t LastSlot() const;
  void ShowStartAsMaster();

  // A room of the player's name is on its way: a failure to create another room, asked for
  // by name elsewhere, is not the lobby's to rename and retry.
  bool creatingOwnRoom_ = false;
};

}  // namespace chicane
