#include "network/LobbyMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

#include "network/Nickname.h"
#include "network/RoomJoiner.h"
#include "platform/Animator.h"
#include "platform/DeviceRandom.h"
#include "platform/NetworkObjects.h"
#include "platform/NetworkView.h"
#include "platform/PlayerPropertyNames.h"
#include "platform/PreferenceKeys.h"
#include "platform/RemoteCallNames.h"
#include "platform/Runtime.h"
#include "platform/SocialBehaviour.h"
#include "platform/Trim.h"
#include "platform/rooms/RoomErrorCode.h"
#include "platform/rooms/RoomOptions.h"
#include "platform/rooms/RoomService.h"
#include "progress/CarSelection.h"
#include "progress/SecureValues.h"

namespace chicane {
namespace {
constexpr float kMasterCountdown = 60;    // seconds, from creating the room or becoming master
constexpr float kFullRoomCountdown = 4;   // seconds, once the room holds kFullRoom players
constexpr std::size_t kFullRoom = 4;
constexpr std::int32_t kRoomSize = 4;
constexpr int kListedWithoutScroller = 4;
constexpr Color kGreen{0, 1, 0, 1};
constexpr const char* kRoomEntryTemplate = "GUI/RoomGUI";
constexpr const char* kDefaultTuning = "000000000";

void Show(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

template <typename T>
T* SlotPart(Transform* slot, std::string_view child) {
  Transform* part = slot ? slot->Find(child) : nullptr;
  return part ? part->gameObject().GetComponent<T>() : nullptr;
}

GameObject* SlotNode(Transform* slot, std::string_view child) {
  Transform* part = slot ? slot->Find(child) : nullptr;
  return part ? &part->gameObject() : nullptr;
}

// The paint a player published with their car; none from a player who published none (the
// car's picture then shows the model's own).
std::optional<CarPaint> PublishedPaint(const PlayerProperties& properties) {
  const auto body = properties.find(property::CarColor);
  const auto rims = properties.find(property::RimColor);
  if (body == properties.end() || rims == properties.end()) return std::nullopt;
  return CarPaint{ValueOr<std::int32_t>(body->second, 0), ValueOr<std::int32_t>(rims->second, 0)};
}

}  // namespace

LobbyMenu::LobbyMenu() {
  Handle("EnteredNickname", &LobbyMenu::EnteredNickname);
  Handle("CreateGame", &LobbyMenu::CreateGame);
  Handle("NextCar", &LobbyMenu::NextCar);
  Handle("PreviousCar", &LobbyMenu::PreviousCar);
  Handle("NextTrack", &LobbyMenu::NextTrack);
  Handle("PreviousTrack", &LobbyMenu::PreviousTrack);
  Handle("CallLoadRace", &LobbyMenu::CallLoadRace);
  Handle("ResetToMenu", &LobbyMenu::ResetToMenu);
  Handle("ResetToGarage", &LobbyMenu::ResetToGarage);
  // The track is the master's to choose (the creator's arrows, the newcomer's refresh);
  // whichever device's countdown runs out first starts the race for all.
  HandleRemote(remote::UpdateTrack, RemoteSender::Master, &LobbyMenu::UpdateTrack);
  HandleRemote(remote::LoadRace, RemoteSender::Anyone, &LobbyMenu::LoadRace);
}

void LobbyMenu::Start() {
  ListenToRoom();
  RoomService* r = roomService();
  if (btnCreate) btnCreate->interactable = false;
  // A connection left over from an earlier visit is dropped, so that this visit starts in
  // the lobby whatever room the device was in.
  if (r && r->IsConnected()) r->Disconnect();
  if (messages) messages->text = "";
  Show(nickPanel, false);
  EnteredNickname();
  if (r) PublishProperties(static_cast<std::int32_t>(r->PlayerList().size()) - 1);
}

void LobbyMenu::Update() {
  CheckScroller();
  Timer();
}

void LobbyMenu::CheckScroller() {
  if (!scroller || !scrollPanel) return;
  // Entries of the previous list are still children until the end of the frame.
  int listed = 0;
  for (const Transform* child : scrollPanel->children()) listed += child->gameObject().IsDestroyed() ? 0 : 1;
  scroller->SetActive(listed > kListedWithoutScroller);
}

void LobbyMenu::EnteredNickname() {
  const SocialBehaviour* social = SocialBehaviour::Instance(runtime());
  const std::string serviceName = social ? social->PlayerNickname() : std::string();
  std::string name = serviceName;
  if (name.empty()) {
    savedName = runtime().prefs().GetString(keys::PlayerName, "Player");
    if (edtNickname) edtNickname->text = savedName;
    name = savedName;
  }
  if (RoomService* r = roomService()) {
    r->SetNickName(Nickname::Clean(name));
    r->Connect("v" + runtime().app().version);
  }
  if (messages) messages->text = "Connecting...";
}

void LobbyMenu::OnConnectedToMaster() {
  roomService()->JoinLobby();
  if (messages) messages->text = "Entering lobby...";
}

void LobbyMenu::OnJoinedLobby() {
  Show(nickPanel, false);
  if (messages) messages->gameObject().SetActive(false);
  Show(racesPanel, true);
  if (btnCreate) btnCreate->interactable = true;
}

void LobbyMenu::OnRoomListUpdate(const std::vector<RoomInfo>& list) {
  for (const Ref<RoomJoiner>& entry : rooms) {
    if (RoomJoiner* joiner = entry.get()) runtime().scene().Destroy(joiner->gameObject());
  }
  rooms.clear();
  for (const RoomInfo& room : list) {
    if (!room.open) continue;
    GameObject* entry = runtime().Instantiate(kRoomEntryTemplate, Vector3{}, Quaternion::Identity());
    if (!entry) continue;
    auto* joiner = entry->GetComponent<RoomJoiner>();
    if (!joiner) {
      runtime().scene().Destroy(*entry);
      continue;
    }
    joiner->RoomName = room.name;
    if (auto* label = entry->GetComponentInChildren<TextLabel>()) label->text = RoomEntryText(room);
    rooms.emplace_back(joiner);
    if (scrollPanel) entry->transform().SetParent(scrollPanel, false);
  }
}

void LobbyMenu::CreateGame() {
  RoomService* r = roomService();
  if (!r) return;
  RoomOptions options;
  options.maxPlayers = kRoomSize;
  creatingOwnRoom_ = r->CreateRoom(r->NickName(), options);
  for (GameObject* button : trackButtons) Show(button, true);
}

void LobbyMenu::OnCreateRoomFailed(const Values& report) {
  const auto code = static_cast<std::int16_t>(ArgOr<std::int32_t>(report, 0, 0));
  if (!std::exchange(creatingOwnRoom_, false) || code != static_cast<std::int16_t>(RoomErrorCode::NameTaken)) return;
  RoomService* r = roomService();
  // Shortened first when it must be, so the suffix is never what the service cuts off.
  r->SetNickName(
      Nickname::WithSuffix(r->NickName(), "-" + std::to_string(DeviceRandom::Of(runtime()).Range(2, 99))));
  CreateGame();
}

void LobbyMenu::ShowStartAsMaster() {
  Show(btStart, true);
  time = kMasterCountdown;
}

void LobbyMenu::OnCreatedRoom() {
  creatingOwnRoom_ = false;
  ShowStartAsMaster();
  PublishProperties(LastSlot());
}

void LobbyMenu::OnMasterClientSwitched(const RoomPlayer& /*newMaster*/) {
  RoomService* r = roomService();
  if (!r->IsMasterClient()) return;
  ShowStartAsMaster();
  r->SetPlayerProperties(r->LocalPlayer().actorNumber, {{property::Laps, laps}});
}

bool LobbyMenu::checkSameNameOnPlayersList(const std::string& name) const {
  RoomService* r = roomService();
  if (!r) return false;
  for (const RoomPlayer& other : r->OtherPlayers()) {
    if (other.nickname == name) return true;
  }
  return false;
}

void LobbyMenu::OnJoinedRoom() {
  RoomService* r = roomService();
  const std::string entered = r->NickName();
  std::string name = entered;
  // Each round lengthens the suffix on the entered name, so a name that had to be shortened
  // for it still gives a new candidate; a room holds few players.
  std::string suffix;
  for (std::int32_t round = 0; round <= kRoomSize && checkSameNameOnPlayersList(name); ++round) {
    suffix += "-2";
    name = Nickname::WithSuffix(entered, suffix);
  }
  r->SetNickName(name);
  Show(racesPanel, false);
  Show(carPanel, true);
  PublishProperties(LastSlot());
}

std::int32_t LobbyMenu::LastSlot() const {
  RoomService* r = roomService();
  const auto room = r->CurrentRoom();
  return (room ? room->playerCount : static_cast<std::int32_t>(r->PlayerList().size())) - 1;
}

void LobbyMenu::OnPlayerEnteredRoom(const RoomPlayer& /*player*/) {
  if (roomService()->IsMasterClient()) SendToAll(remote::UpdateTrack, {trackIndex});
}

void LobbyMenu::OnPlayerLeftRoom(const RoomPlayer& /*player*/) {
  RoomService* r = roomService();
  if (!r->IsMasterClient()) return;
  const std::vector<RoomPlayer> players = r->PlayerList();
  for (std::size_t i = 0; i < players.size(); ++i) {
    PlayerProperties update{{property::Spawn, static_cast<std::int32_t>(i)}};
    if (const auto car = players[i].properties.find(property::Car); car != players[i].properties.end()) {
      update.emplace(property::Car, car->second);
    }
    r->SetPlayerProperties(players[i].actorNumber, update);
  }
}

void LobbyMenu::OnPlayerPropertiesUpdate(const RoomPlayer& player, const PlayerProperties& changed) {
  if (const auto it = changed.find(property::Laps); it != changed.end() && player.actorNumber == roomService()->MasterClientActor()) {
    laps = std::max(ValueOr<std::int32_t>(it->second, 0), 0);
  }
  UpdatePlayerList();
}

void LobbyMenu::ClearPlayersGUI() {
  for (Transform* slot : playerMenus) {
    if (auto* image = SlotPart<Image>(slot, "Image")) image->sprite = noCar;
    if (auto* text = SlotPart<TextLabel>(slot, "Text")) text->text = "";
    Show(SlotNode(slot, "arrow-left"), false);
    Show(SlotNode(slot, "arrow-right"), false);
  }
}

void LobbyMenu::UpdatePlayerList() {
  ClearPlayersGUI();
  RoomService* r = roomService();
  if (!r) return;
  const std::vector<RoomPlayer> players = r->PlayerList();
  for (std::size_t i = 0; i < players.size() && i < playerMenus.size(); ++i) {
    const RoomPlayer& player = players[i];
    Transform* slot = playerMenus[i];
    if (player.isLocal) {
      Show(SlotNode(slot, "arrow-left"), true);
      Show(SlotNode(slot, "arrow-right"), true);
    }
    const auto car = player.properties.find(property::Car);
    if (car == player.properties.end()) continue;
    const std::int32_t index = ValueOr<std::int32_t>(car->second, -1);
    const bool known = index >= 0 && index < static_cast<std::int32_t>(carTextures.size());
    if (auto* image = SlotPart<Image>(slot, "Image")) {
      image->sprite = known ? carTextures[index] : noCar;
      if (known) image->sprite.paint = PublishedPaint(player.properties);
    }
    if (auto* text = SlotPart<TextLabel>(slot, "Text")) text->text = std::string(Trim(player.nickname));
  }
  if (btStart) {
    auto* image = btStart->GetComponent<Image>();
    auto* pulse = btStart->GetComponent<Animator>();
    const bool startable = players.size() >= 2;
    if (image) image->color = startable ? kGreen : Color::White();
    if (pulse) pulse->SetEnabled(startable);
    if (!startable) btStart->transform().SetLocalScale(Vector3::One());
  }
  if (players.size() == kFullRoom) time = kFullRoomCountdown;
}

// The car is the one chosen in the garage; the lobby's car arrows change nothing.
void LobbyMenu::NextCar() {}
void LobbyMenu::PreviousCar() {}

void LobbyMenu::NextTrack() {
  const auto tracks = static_cast<std::int32_t>(trackTextures.size());
  if (tracks == 0) return;
  trackIndex = (trackIndex + 1) % tracks;
  SendToAll(remote::UpdateTrack, {trackIndex});
}

void LobbyMenu::PreviousTrack() {
  const auto tracks = static_cast<std::int32_t>(trackTextures.size());
  if (tracks == 0) return;
  trackIndex = trackIndex - 1;
  if (trackIndex < 0) trackIndex = tracks - 1;
  SendToAll(remote::UpdateTrack, {trackIndex});
}

void LobbyMenu::UpdateTrack(std::int32_t index) {
  // The index comes from another device: one that names no track of ours is not taken.
  if (index < 0 || index >= static_cast<std::int32_t>(trackTextures.size())) return;
  trackIndex = index;
  if (trackSprite) trackSprite->sprite = trackTextures[static_cast<std::size_t>(index)];
}

void LobbyMenu::Timer() {
  if (time == 0) return;
  time -= runtime().time().deltaTime;
  if (time <= 0) {
    time = 0;
    CallLoadRace();
  }
  if (timerText) {
    timerText->gameObject().SetActive(true);
    timerText->text = CountdownText(time);
  }
}

void LobbyMenu::CallLoadRace() {
  Show(loadingGui, true);
  SendToAll(remote::LoadRace);
}

void LobbyMenu::LoadRace() {
  // The race is loading: this device's own countdown must not start it a second time.
  time = 0;
  const std::string scene = keys::RaceScene(trackIndex);
  runtime().analytics().Send(scene + "_loaded");
  // Whichever device's countdown ran out first sent the call; only the master may close
  // the room, so it does so here, where every start of the race reaches it.
  if (RoomService* r = roomService(); r && r->InRoom() && r->IsMasterClient()) r->SetRoomOpen(false);
  if (NetworkObjects* net = network()) net->LoadLevel(scene);
  else runtime().LoadScene(scene);
}

void LobbyMenu::PublishProperties(std::int32_t position) {
  Preferences& prefs = runtime().prefs();
  // A selection of a car the player does not have falls back to the starter car.
  carIndex = LoadCarSelection(prefs);
  const std::string tuningBonus = SecureValues::Of(runtime()).GetInstalledPartsStr2(carIndex);
  const SocialBehaviour* social = SocialBehaviour::Instance(runtime());
  const std::string avatarUrl = social ? social->PlayerAvatarUrl() : std::string();
  const std::string tuning = prefs.GetString(keys::InstalledParts(carIndex), kDefaultTuning);
  // The colours the race will send for this car, so that the room shows it as it will race.
  const CarPaint paint{prefs.GetInt(keys::CarColor(carIndex), 0), prefs.GetInt(keys::RimColor(carIndex), 0)};
  SetCustomProperties(roomService()->LocalPlayer(), carIndex, position, tuning, tuningBonus, avatarUrl, paint);
}

void LobbyMenu::SetCustomProperties(const RoomPlayer& player, std::int32_t car, std::int32_t position,
                                    const std::string& tuning, const std::string& /*tuningBonus*/,
                                    const std::string& avatarUrl, CarPaint paint) {
  // The tuning bonus travels by remote call in the race, not as a property.
  PlayerProperties update{{property::Spawn, position},      {property::Car, car},
                          {property::Tuning, tuning},       {property::Avatar, avatarUrl},
                          {property::CarColor, paint.body}, {property::RimColor, paint.rims}};
  if (RoomService* r = roomService(); r->InRoom() && r->IsMasterClient()) update.emplace(property::Laps, laps);
  roomService()->SetPlayerProperties(player.actorNumber, update);
}

void LobbyMenu::ResetToMenu() {
  if (RoomService* r = roomService()) r->LeaveRoom();
}

void LobbyMenu::OnLeftRoom() {
  if (NetworkObjects* net = network()) net->LoadLevel("Menu");
}

void LobbyMenu::ResetToGarage() {
  if (NetworkObjects* net = network()) net->LoadLevel("Garage");
}

std::string LobbyMenu::CountdownText(float seconds) {
  const auto whole = static_cast<int>(std::floor(std::fmod(seconds, 60.0f)));
  if (whole == 0) return "GO";
  char text[8];
  std::snprintf(text, sizeof text, "%02d", whole);
  return text;
}

std::string LobbyMenu::RoomEntryText(const RoomInfo& room) {
  return std::string(Trim(room.name)) + "   (  " + std::to_string(room.playerCount) + "  /  " + std::to_string(room.maxPlayers) +
         "  )  ";
}

}  // namespace chicane
