#pragma once
// Players' Devices over one in-process room server on virtual time, each starting in the
// lobby scene "Menu" of the game's content folder, and bare room clients that fill the room
// list or a room without a lobby of their own.
//
// The race scenes are replaced by empty stand-ins: these tests end where a race scene takes
// over, and what that scene receives is the room, its players and their properties.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "engine/MemoryPreferences.h"
#include "network/LobbyMenu.h"
#include "network/RoomJoiner.h"
#include "platform/Button.h"
#include "platform/rooms/RoomService.h"
#include "rooms/LoopbackHub.h"
#include "rooms/RoomClient.h"

namespace chicane::test {

inline ContentLibrary GameContent() {
  const char* root = std::getenv("CHICANE_SOURCE_DIR");
  ContentLibrary content = ContentLibrary::FromFolder(std::filesystem::path(root ? root : ".") / "content");
  for (int track = 0; content.Scene("RaceN" + std::to_string(track)); ++track) {
    const std::string name = "RaceN" + std::to_string(track);
    content.AddScene(name, {name + " (stand-in)", nlohmann::json::parse(R"({"objects": [{"name": "Race"}]})")});
  }
  return content;
}

class LobbyWorld : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.02f;
  static constexpr const char* kGameVersion = "v1.0";  // "v" + the default application version

  explicit LobbyWorld(rooms::ServerLimits limits = {}) : hub({.seed = 3, .minDelay = 0.01, .maxDelay = 0.01}, limits) {
    app::RegisterGameComponents(registry);
  }

  // A player's Device in the lobby scene, with "PlayerName" (when not empty),
  // "SelectedCarIndex" and "InstalledParts" + car (when not empty) saved, and its random
  // source seeded by `seed`.
  Device& AddPlayer(const std::string& savedName, std::int32_t car = 0, const std::string& tuning = "",
                    std::uint64_t seed = 1) {
    auto prefs = std::make_unique<MemoryPreferences>();
    if (!savedName.empty()) prefs->SetString("PlayerName", savedName);
    // A player who selected a car in the garage has it: bought, or the starter car.
    prefs->SetInt("SelectedCarIndex", car);
    prefs->SetInt("Car" + std::to_string(car) + "Open", 1);
    if (!tuning.empty()) prefs->SetString("InstalledParts" + std::to_string(car), tuning);
    app::PlayerDeviceOptions options;
    options.content = &content;
    options.registry = &registry;
    options.prefs = std::move(prefs);
    options.rooms = std::make_unique<rooms::RoomClient>(hub.NewTransport());
    options.seed = seed;
    players.push_back(app::MakePlayerDevice(std::move(options)));
    players.back()->LoadSceneNow("Menu");
    return *players.back();
  }

  // A client without a Device, connected to the default lobby.
  rooms::RoomClient& AddBareClient(const std::string& nickname) {
    bare.push_back(std::make_unique<rooms::RoomClient>(hub.NewTransport(), nickname));
    rooms::RoomClient& client = *bare.back();
    EXPECT_TRUE(client.Connect(kGameVersion));
    EXPECT_TRUE(StepUntil([&] { return client.IsConnected(); }));
    EXPECT_TRUE(client.JoinLobby());
    EXPECT_TRUE(StepUntil([&] { return client.InLobby(); }));
    return client;
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      hub.Step(now);
      for (const auto& d : players) d->Frame(kFrame);
      for (const auto& c : bare) c->Service(now);
      now += kFrame;
    }
  }
  void RunFor(double seconds) { Step(static_cast<int>(seconds / kFrame + 0.5)); }
  template <typename F>
  bool StepUntil(F done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames && !done(); ++i) Step();
    return done();
  }

  // The Device's lobby; fails the test when its scene has none.
  static LobbyMenu& Lobby(Device& d) {
    auto* lobby = d.scene().FindObjectOfType<LobbyMenu>(true);
    if (!lobby) throw std::runtime_error("no lobby in scene " + d.sceneName());
    return *lobby;
  }
  static RoomService& Rooms(Device& d) { return d.services().Get<RoomService>(); }
  // A node of the lobby's scene object, shown or hidden.
  static GameObject& Node(Device& d, const std::string& path) {
    Transform* t = Lobby(d).transform().Find(path);
    if (!t) throw std::runtime_error("no node " + path);
    return t->gameObject();
  }
  template <typename T>
  static T& Part(Device& d, const std::string& path) {
    T* part = Node(d, path).GetComponent<T>();
    if (!part) throw std::runtime_error("nothing of that kind at " + path);
    return *part;
  }
  static void Press(Device& d, const std::string& path) { Part<Button>(d, path).Press(); }
  static bool Shown(Device& d, const std::string& path) { return Node(d, path).activeInHierarchy(); }

  // Steps until the Device's lobby shows the room list.
  bool ReachLobby(Device& d) { return StepUntil([&] { return Shown(d, "Canvas/RacesPanel"); }); }
  // Creates a room through the lobby's button and waits until the creator is in it.
  bool CreateThroughLobby(Device& d) {
    if (!ReachLobby(d)) return false;
    Press(d, "Canvas/RacesPanel/Create");
    return StepUntil([&] { return Rooms(d).InRoom() && Shown(d, "Canvas/CarPanel"); });
  }
  // Joins `room` by pressing its entry in the Device's room list.
  bool JoinThroughList(Device& d, const std::string& room) {
    if (!ReachLobby(d)) return false;
    if (!StepUntil([&] { return Entry(d, room) != nullptr; })) return false;
    Entry(d, room)->GetComponent<Button>()->Press();
    return StepUntil([&] { return Rooms(d).InRoom() && Shown(d, "Canvas/CarPanel"); });
  }
  // The entry of the Device's room list that stands for `room`, or nullptr.
  static GameObject* Entry(Device& d, const std::string& room) {
    for (const Ref<RoomJoiner>& entry : Lobby(d).rooms) {
      if (entry && entry->RoomName == room) return &entry->gameObject();
    }
    return nullptr;
  }
  // Steps until every Device in a room sees `count` players holding the start slots 0 to
  // count - 1 in list order, as a room settles once its players have come and gone.
  bool Settle(std::size_t count) {
    return StepUntil([&] {
      for (const auto& d : players) {
        if (!Rooms(*d).InRoom()) continue;
        const auto list = Rooms(*d).PlayerList();
        if (list.size() != count) return false;
        for (std::size_t i = 0; i < list.size(); ++i) {
          const auto spawn = list[i].properties.find("spawn");
          if (spawn == list[i].properties.end() || ValueOr<std::int32_t>(spawn->second, -1) != static_cast<std::int32_t>(i)) {
            return false;
          }
        }
      }
      return true;
    });
  }

  ComponentRegistry registry;
  ContentLibrary content = GameContent();
  rooms::LoopbackHub hub;
  std::vector<std::unique_ptr<Device>> players;
  std::vector<std::unique_ptr<rooms::RoomClient>> bare;
  double now = 0;
};

}  // namespace chicane::test
