// `chicane race`: one race on this machine, played by the computer for the player. Offline
// the room server runs in this process over the loopback transport and bots take the free
// start slots; with --server the same race goes through a `chicane server` over UDP.

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <system_error>

#include "app/Commands.h"
#include "app/DataFolder.h"
#include "app/GameSetup.h"
#include "app/ProfileStore.h"
#include "app/RaceSession.h"
#include "engine/ContentError.h"
#include "engine/SqlitePreferences.h"
#include "progress/CarSelection.h"
#include "rooms/EnetClientTransport.h"
#include "rooms/LoopbackHub.h"
#include "rooms/RoomClient.h"

namespace chicane::app {

namespace {

constexpr std::int32_t kTracks = 4;

struct RaceOptions {
  std::int32_t track = 0;
  std::optional<std::int32_t> laps;
  std::optional<std::int32_t> car;
  std::string name;
  std::optional<std::uint64_t> seed;
  std::string data;
  bool realtime = false;
  std::string server;
  std::string room;
  std::optional<std::int32_t> players;
  double timeLimit = 1800;
};

struct Endpoint {
  std::string host;
  std::uint16_t port = 0;
};

int Fail(const std::string& message) {
  std::fprintf(stderr, "chicane race: %s\n", message.c_str());
  return 1;
}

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

int RunRace(const RaceOptions& options) {
  std::optional<Endpoint> server;
  if (!options.server.empty()) {
    server = ParseEndpoint(options.server);
    if (!server) return Fail("--server wants HOST:PORT, not \"" + options.server + "\"");
  }
  const std::uint64_t seed = options.seed.value_or(std::random_device{}());

  std::unique_ptr<Preferences> prefs;
  try {
    prefs = OpenProfile(options.data, "chicane race");
  } catch (const StoreError& e) {
    return Fail(e.what());
  }
  // What the garage and the main menu would have stored; the garage selects open cars only.
  if (options.car && !IsCarOpen(*prefs, *options.car)) {
    std::fprintf(stderr, "chicane race: car %d is not open: buy it first (chicane garage buy %d)\n", *options.car,
                 *options.car);
    return 2;
  }
  if (options.car) prefs->SetInt(kSelectedCarKey, *options.car);
  if (!options.name.empty()) prefs->SetString("PlayerName", options.name);
  const std::string nickname = prefs->GetString("PlayerName", "Player");

  ContentLibrary content;
  try {
    content = ContentLibrary::FromFolder(ContentLibrary::DefaultFolder());
  } catch (const ContentError& e) {
    return Fail(e.what());
  }
  ComponentRegistry registry;
  RegisterGameComponents(registry);

  std::unique_ptr<rooms::LoopbackHub> hub;
  std::unique_ptr<RoomService> client;
  if (server) {
    client = std::make_unique<rooms::RoomClient>(
        std::make_unique<rooms::EnetClientTransport>(server->host, server->port), nickname);
  } else {
    hub = std::make_unique<rooms::LoopbackHub>(rooms::LoopbackOptions{.seed = seed});
    client = std::make_unique<rooms::RoomClient>(hub->NewTransport(), nickname);
  }

  PlayerDeviceOptions device;
  device.content = &content;
  device.registry = &registry;
  device.prefs = std::move(prefs);
  device.rooms = std::move(client);
  device.seed = seed;
  std::unique_ptr<Device> player = MakePlayerDevice(std::move(device));

  RaceSessionOptions session;
  session.track = options.track;
  session.laps = options.laps;
  session.room = options.room;
  session.joinOpenRoom = server.has_value();
  session.players = options.players.value_or(server ? 0 : 1);
  session.realtime = options.realtime || server.has_value();
  session.timeLimit = options.timeLimit;
  std::printf("Race on track %d, seed %llu\n", options.track, static_cast<unsigned long long>(seed));
  try {
    RaceSession race(*player, hub.get(), session, stdout);
    if (race.Run() == 0) return 0;
    return Fail(race.failure());
  } catch (const ContentError& e) {
    return Fail(e.what());
  } catch (const StoreError& e) {
    return Fail(e.what());
  }
}

}  // namespace

void AddRaceCommand(CLI::App& app, int& exitStatus) {
  auto o = std::make_shared<RaceOptions>();
  CLI::App* command = app.add_subcommand("race", "Race once: lobby, room, start, three bots or online rivals, result");
  command->add_option("--track", o->track, "track number")->check(CLI::Range(0, kTracks - 1))->capture_default_str();
  command->add_option("--laps", o->laps, "laps instead of the track's own count (every online player gives the same)")
      ->check(CLI::Range(1, 99));
  command->add_option("--car", o->car, "car number, stored as the selected car; it must be open (exit 2 if not)")->check(CLI::Range(0, kCarModels - 1));
  command->add_option("--name", o->name, "nickname, stored as the player's name");
  command->add_option("--seed", o->seed, "seed of the bots' looks and the in-process server (default: random)");
  command->add_option("--data", o->data,
                      "the profile's data folder (default: $XDG_DATA_HOME/chicane or ~/.local/share/chicane)");
  command->add_flag("--realtime", o->realtime, "run on the wall clock instead of as fast as possible");
  command->add_option("--server", o->server, "race online through the room server at HOST:PORT (runs in real time)");
  command->add_option("--room", o->room, "online: the room to join, or to create when there is none")
      ->needs(command->get_option("--server"));
  command->add_option("--players", o->players,
                      "press start once this many players are in (default: 1 offline; online, the lobby's countdown)")
      ->check(CLI::Range(1, 4));
  command->add_option("--time-limit", o->timeLimit, "seconds of game time before giving up")
      ->check(CLI::PositiveNumber)->capture_default_str();
  command->callback([o, &exitStatus] { exitStatus = RunRace(*o); });
}

}  // namespace chicane::app
