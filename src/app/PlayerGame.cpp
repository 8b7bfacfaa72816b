/*
 * Builds a player's whole game from the start options and turns the failures it expects into
 * GameStartError. The constructor checks the server address, opens the profile and the content,
 * stores the chosen car and name, and only then makes the Device. Offline it creates a room server
 * in this process; online it keeps the host and port instead, and the presence of that hub is what
 * later decides how a Device connects. MakeDevice serves both the main player and those added by
 * AddPlayer, who share the content, registry, adverts and clock.
 */
#include "app/PlayerGame.h"

#include <netdb.h>
#include <sys/socket.h>

#include <charconv>

#include "app/AdsSettings.h"
#include "app/DataFolder.h"
#include "app/GameSetup.h"
#include "app/ProfileStore.h"
#include "engine/ContentError.h"
#include "engine/MemoryPreferences.h"
#include "engine/SqlitePreferences.h"
#include "platform/PreferenceKeys.h"
#include "progress/CarSelection.h"
#include "progress/FixedLocalClock.h"
#include "rooms/EnetClientTransport.h"
#include "rooms/LoopbackHub.h"
#include "rooms/RoomClient.h"
#include "services/LocalGamesTransport.h"

namespace chicane::app {

namespace {

struct Endpoint {
  std::string host;
  std::uint16_t port = 0;
};

// Splits at the last colon: "localhost:7000" gives host "localhost" and port 7000. from_chars
// reads into 16 bits, so 70000 is out of range; a sign, a blank, an empty port or trailing text
// fails too, and port 0 is refused separately.
std::optional<Endpoint> ParseEndpoint(const std::string& text) {
  const std::size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return std::nullopt;
  Endpoint e{text.substr(0, colon), 0};
  const char* first = text.data() + colon + 1;
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(first, last, e.port);
  if (error != std::errc() || end != last || e.port == 0) return std::nullopt;
  return e;
}

// Looked up before the connection starts, so that a mistyped name says so at once rather
// than as a connection that never comes.
bool HostResolves(const std::string& host) {
  addrinfo hints{};
  // IPv4 only: a name that has nothing but IPv6 addresses counts as unknown.
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  const int error = getaddrinfo(host.c_str(), nullptr, &hints, &found);
  if (found) freeaddrinfo(found);
  return error == 0;
}

}  // namespace

PlayerGame::PlayerGame(const PlayerGameOptions& options) {
  std::optional<Endpoint> server;
  if (!options.server.empty()) {
    server = ParseEndpoint(options.server);
    if (!server) throw GameStartError("--server wants HOST:PORT, not \"" + options.server + "\"");
    if (!HostResolves(server->host)) throw GameStartError("--server: unknown host \"" + server->host + "\"");
    // MakeDevice adds 1 to the port in 16 bits, where 65535 would wrap to 0.
    if (server->port == 65535) throw GameStartError("--server: the games service takes PORT + 1, so PORT is at most 65534");
  }
  std::unique_ptr<Preferences> prefs;
  try {
    prefs = OpenProfile(options.data, options.program);
    dataFolder_ = *ResolveDataFolder(options.data);  // OpenProfile has found it
    content_ = ContentLibrary::FromFolder(ContentLibrary::DefaultFolder());
  } catch (const StoreError& e) {
    throw GameStartError(e.what());
  } catch (const ContentError& e) {
    throw GameStartError(e.what());
  }
  try {
    ads_ = AdSettingsFor(dataFolder_, options.ads);
  } catch (const std::invalid_argument& e) {
    throw GameStartError(e.what());
  }
  // Tested before anything is stored, so a refused car leaves both the selected car and the name
  // in the profile as they were.
  if (options.car && !IsCarOpen(*prefs, *options.car)) {
    throw GameStartError("car " + std::to_string(*options.car) + " is not open: buy it first (chicane garage buy " +
                             std::to_string(*options.car) + ")",
                         2);
  }
  if (options.car) prefs->SetInt(keys::SelectedCarIndex, *options.car);
  if (!options.name.empty()) prefs->SetString(keys::PlayerName, options.name);
  // Read back from the store, so without --name the player keeps the stored name, or is "Player"
  // when there is none.
  const std::string nickname = prefs->GetString(keys::PlayerName, "Player");
  RegisterGameComponents(registry_);
  clock_ = options.clock;

  if (server) {
    serverHost_ = server->host;
    serverPort_ = server->port;
  } else {
    hub_ = std::make_unique<rooms::LoopbackHub>(rooms::LoopbackOptions{.seed = options.seed});
  }
  // Last, because MakeDevice reads the members set above and takes the profile over; `prefs` is
  // empty afterwards.
  device_ = MakeDevice(std::move(prefs), nickname, options.seed, true);
}

std::unique_ptr<Device> PlayerGame::MakeDevice(std::unique_ptr<Preferences> prefs, const std::string& nickname,
                                               std::uint64_t seed, bool signsIn) {
  std::unique_ptr<RoomService> client;
  PlayerDeviceOptions device;
  if (hub_) {
    // Each Device gets a transport of its own to the one shared hub.
    client = std::make_unique<rooms::RoomClient>(hub_->NewTransport(), nickname);
    if (signsIn) {
      try {
        device.games = std::make_unique<games::LocalGamesTransport>(GamesFile(dataFolder_));
      } catch (const games::GamesStoreError& e) {
        throw GameStartError(e.what());
      }
      device.gamesAddress = "local";
    }
  } else {
    client = std::make_unique<rooms::RoomClient>(std::make_unique<rooms::EnetClientTransport>(serverHost_, serverPort_),
                                                 nickname);
    if (signsIn) {
      // The games service sits one port above the room server: rooms on 7000 means games on 7001.
      const auto gamesPort = static_cast<std::uint16_t>(serverPort_ + 1);
      device.games = std::make_unique<rooms::EnetClientTransport>(serverHost_, gamesPort);
      device.gamesAddress = serverHost_ + ":" + std::to_string(gamesPort);
    }
  }
  // The Device gets plain pointers to this object's members, so no Device may outlive the game.
  device.content = &content_;
  device.registry = &registry_;
  device.prefs = std::move(prefs);
  device.rooms = std::move(client);
  device.seed = seed;
  device.ads = ads_;
  if (clock_) device.clock = std::make_unique<FixedLocalClock>(*clock_);
  return MakePlayerDevice(std::move(device));
}

std::unique_ptr<Device> PlayerGame::AddPlayer(const std::string& nickname, std::uint64_t seed) {
  auto prefs = std::make_unique<MemoryPreferences>();
  prefs->SetString(keys::PlayerName, nickname);
  return MakeDevice(std::move(prefs), nickname, seed, false);
}

// Defined here because the header only declares LoopbackHub, and unique_ptr needs the full type to
// delete it. `device_` is the last member, so it is destroyed first, while the hub and content
// still exist.
PlayerGame::~PlayerGame() = default;

}  // namespace chicane::app
