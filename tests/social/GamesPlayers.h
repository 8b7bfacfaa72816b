#pragma once
// Players' Devices wired as the program wires them, each with its games-service client
// connected to one in-memory games service, in a scene that holds the ads scheduler (whose
// market decides whether the client starts), the client component and a race manager whose
// counter updates the tests call, as a finished race does.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "GamesHub.h"
#include "ads/AdsManager.h"
#include "app/GameSetup.h"
#include "engine/ContentLibrary.h"
#include "engine/Device.h"
#include "platform/GamesService.h"
#include "platform/PreferenceKeys.h"
#include "race/RaceManager.h"
#include "rooms/LoopbackHub.h"
#include "rooms/RoomClient.h"
#include "social/SocialInstance.h"

namespace chicane::test {

class GamesPlayers : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.02f;
  static constexpr const char* kAddress = "hub";

  ComponentRegistry registry;
  ContentLibrary content;
  GamesHub hub;
  rooms::LoopbackHub roomHub;  // never stepped: these players stay out of rooms
  std::vector<std::unique_ptr<Device>> devices;

  GamesPlayers() : GamesPlayers(games::GamesLimits{}) {}
  explicit GamesPlayers(games::GamesLimits limits) : hub(limits) {
    app::RegisterGameComponents(registry);
    content.AddScene("Menu", {"scenes/Menu.json", nlohmann::json{{"objects", nlohmann::json::array()}}});
    for (int i = 0; i < 4; ++i) {
      const std::string name = "RaceN" + std::to_string(i);
      content.AddScene(name, {"scenes/" + name + ".json", nlohmann::json::parse(R"({"objects": [{"name": "Race",
          "components": [{"type": "CheckExploredTracks"}]}]})")});
    }
  }

  // A player's Device named `name`, whose client signs in at its start unless `autoConnect`
  // is off; `token` is what its profile kept from an earlier run.
  Device& Add(const std::string& name, bool autoConnect = true, const std::string& token = {},
              std::unique_ptr<rooms::ClientTransport> games = nullptr,
              std::optional<Market> market = Market::GooglePlay) {
    app::PlayerDeviceOptions options;
    options.content = &content;
    options.registry = &registry;
    options.rooms = std::make_unique<rooms::RoomClient>(roomHub.NewTransport(), name);
    options.games = games ? std::move(games) : hub.NewTransport();
    options.gamesAddress = kAddress;
    options.seed = devices.size() + 1;
    devices.push_back(app::MakePlayerDevice(std::move(options)));
    Device& d = *devices.back();
    d.prefs().SetString(keys::PlayerName, name);
    if (!token.empty()) d.prefs().SetString(keys::GamesToken(kAddress), token);
    d.LoadSceneNow("Menu");
    if (market) d.scene().CreateObject("Ads").AddComponent<AdsManager>().market = *market;
    d.scene().CreateObject("Social").AddComponent<SocialInstance>().autoConnect = autoConnect;
    // Never started: only its counter updates run, as at the end of a race.
    d.scene().CreateObject("Race").AddComponent<RaceManager>().SetEnabled(false);
    return d;
  }

  [[nodiscard]] static SocialInstance* Social(Device& d) { return SocialInstance::Instance(d); }
  [[nodiscard]] static RaceManager* Race(Device& d) { return d.scene().FindObjectOfType<RaceManager>(true); }
  [[nodiscard]] static GamesService& Service(Device& d) { return d.services().Get<GamesService>(); }

  void Step() {
    hub.now += kFrame;
    for (auto& d : devices) d->Frame(kFrame);
  }
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 200) {
    for (int i = 0; i < maxFrames && !done(); ++i) Step();
    return done();
  }
  // Signed in, and the picture and name have come.
  bool SignedIn(Device& d) {
    return StepUntil([&] { return Social(d) && Social(d)->Settled() && Service(d).IsSignedIn(); });
  }

  // The account `d` is signed in as.
  [[nodiscard]] static std::uint32_t AccountOf(Device& d) {
    const std::string& user = Service(d).LocalUser().userName;
    return user.empty() ? 0 : static_cast<std::uint32_t>(std::stoul(user));
  }
  // What the service holds for `account`: its best score on `board` (-1: none), its progress.
  std::int64_t BestOf(std::uint32_t account, const std::string& board) {
    const auto best = hub.store.Best(board, account);
    return best ? best->score : -1;
  }
  games::ProgressInfo ProgressOf(std::uint32_t account, const std::string& achievement) {
    return hub.store.Progress(account, achievement);
  }
};

}  // namespace chicane::test
