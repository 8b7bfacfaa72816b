// `chicane freeride`: several players riding one free-ride scene together in this process,
// each car driven by the computer. Offline the room server runs in this process too; with
// --server every player goes through a `chicane server` over UDP.

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/FreeRideSession.h"
#include "app/PlayerGame.h"
#include "app/StopSignals.h"
#include "engine/ContentError.h"
#include "engine/SqlitePreferences.h"

namespace chicane::app {

namespace {

// The optional fields tell an option left out from one given: the default of `seconds` depends on
// the mode, and an empty `server` is refused rather than taken as offline.
struct FreeRideCommandOptions {
  std::string mode = "arena";
  std::int32_t devices = 2;
  std::optional<double> seconds;
  std::optional<std::uint64_t> seed;
  std::string data;
  std::optional<std::string> server;
  bool log = false;
  std::string fire = "off";
};

// The one list of mode names: the option's check and the lookup in RunFreeRide both use it, so a
// new mode is entered here once.
const std::map<std::string, RideMode>& Modes() {
  static const std::map<std::string, RideMode> modes = {
      {"arena", RideMode::Arena}, {"race", RideMode::Race}, {"tuned", RideMode::Tuned}};
  return modes;
}

constexpr const char* kFreeRideProgram = "chicane freeride";

// Opens the first player's game, adds the other riders to it, then hands all devices to a
// FreeRideSession and turns its outcome into the exit status.
int RunFreeRide(const FreeRideCommandOptions& options) {
  // Further down a missing server becomes an empty string, so an empty one has to be caught here
  // or it would look the same as riding offline.
  if (options.server && options.server->empty()) return Fail(kFreeRideProgram, 1, "--server wants HOST:PORT; leave it out to ride offline");
  const std::uint64_t seed = options.seed.value_or(std::random_device{}());
  // Taken over before the profile opens, so that no stop lands in the middle of a write.
  StopSignals stop;
  if (!stop.ok()) return Fail(kFreeRideProgram, 1, stop.error());
  // Declared after `stop` and before `others`, so on return the added players go first, then the
  // game, and the signal handling last.
  std::unique_ptr<PlayerGame> game;
  try {
    PlayerGameOptions start;
    start.data = options.data;
    start.server = options.server.value_or("");
    start.seed = seed;
    start.program = "chicane freeride";
    game = std::make_unique<PlayerGame>(start);
  } catch (const GameStartError& e) {
    std::fprintf(stderr, "chicane freeride: %s\n", e.what());
    return e.exitStatus;
  }
  // The first player is the profile's; the others ride on profiles kept in memory.
  std::vector<std::unique_ptr<Device>> others;
  // Borrowed pointers, owned by `game` and `others`. The order matters: the session makes the
  // first device the one that creates the room.
  std::vector<Device*> devices{&game->device()};
  // Numbering starts at 2 because the profile's player is the first. With seed 100 and three
  // players, Rider2 gets 102 and Rider3 gets 103, so their random sources differ.
  for (std::int32_t i = 2; i <= options.devices; ++i) {
    others.push_back(game->AddPlayer("Rider" + std::to_string(i), seed + static_cast<std::uint64_t>(i)));
    devices.push_back(others.back().get());
  }
  if (options.log) {
    for (Device* d : devices) {
      // A string_view need not end in a null character, so the length is passed along with the
      // data.
      d->log().SetEcho([](std::string_view line) {
        std::fprintf(stderr, "log: %.*s\n", static_cast<int>(line.size()), line.data());
      });
    }
  }
  FreeRideOptions ride;
  // The option's check has already limited the text to the map's names, so `at` does not throw
  // here.
  ride.mode = Modes().at(options.mode);
  // A race ends once everyone is paid; the time is only its bound.
  ride.seconds = options.seconds.value_or(ride.mode == RideMode::Race ? 300 : 30);
  // A separate server runs on its own clock, so online the frames follow real time; offline they
  // run on virtual time, as fast as the machine allows.
  ride.realtime = game->online();
  ride.autoFire = options.fire == "auto";
  if (game->online()) std::printf("Online through the room server at %s\n", options.server->c_str());
  std::printf("Free ride, mode %s, %d %s, seed %llu\n", options.mode.c_str(), options.devices,
              options.devices == 1 ? "player" : "players", static_cast<unsigned long long>(seed));
  try {
    FreeRideSession session(devices, game->hub(), ride, stdout);
    // The signal is only polled, once before each frame, so a stop takes effect between frames and
    // not inside one.
    if (session.Run([&stop] { return stop.Received().has_value(); }) == 0) return 0;
    if (session.stopped()) {
      const int signal = *stop.Received();
      std::fprintf(stderr, "chicane freeride: stopped by %s; left the room\n", StopSignals::Name(signal).c_str());
      // The shell's convention for a process ended by a signal: an interrupt, signal 2, gives 130.
      return 128 + signal;
    }
    return Fail(kFreeRideProgram, 1, session.failure());
  } catch (const ContentError& e) {
    return Fail(kFreeRideProgram, 1, e.what());
  } catch (const StoreError& e) {
    return Fail(kFreeRideProgram, 1, e.what());
  }
}

}  // namespace

void AddFreeRideCommand(CLI::App& app, int& exitStatus) {
  // The options bind to fields of this object and the callback runs after this function has
  // returned, so the callback's shared pointer keeps it alive. `exitStatus` is held by reference
  // and must outlive the parsing.
  auto o = std::make_shared<FreeRideCommandOptions>();
  CLI::App* command =
      app.add_subcommand("freeride", "Ride a free-ride scene with several players in this process, the computer driving");
  std::vector<std::string> modes;
  for (const auto& [name, mode] : Modes()) modes.push_back(name);
  command->add_option("--mode", o->mode,
                      "arena: drive together, no race; race: a race on checkpoints without bots, paid by place; "
                      "tuned: drive the component-tuned cars together")
      ->check(CLI::IsMember(modes))
      ->capture_default_str();
  command->add_option("--devices", o->devices, "players, each a Device of its own")
      ->check(CLI::Range(1, 4))
      ->capture_default_str();
  // There is no captured default, since the value used when this is left out depends on the mode.
  command->add_option("--seconds", o->seconds,
                      "game seconds to ride once every player has started (default 30; a race ends when everyone is "
                      "paid, at most after this, default 300)")
      ->check(MoreThanZero());
  command->add_option("--seed", o->seed, "seed of the players' random sources and the in-process server (default: random)")
      ->check(NotNegative());
  command->add_option("--data", o->data,
                      "the first player's data folder (default: $XDG_DATA_HOME/chicane or ~/.local/share/chicane)");
  command->add_option("--server", o->server, "ride online through the room server at HOST:PORT (runs in real time)");
  command->add_option("--fire", o->fire, "auto: the computer drivers fire at a car in their sights; off: nobody fires")
      ->check(CLI::IsMember({"auto", "off"}))
      ->capture_default_str();
  command->add_flag("--log", o->log, "print the game's log lines to standard error as they are written");
  command->callback([o, &exitStatus] { exitStatus = RunFreeRide(*o); });
}

}  // namespace chicane::app
