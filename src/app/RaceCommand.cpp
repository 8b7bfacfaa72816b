// `chicane race`: one race on this machine, played by the computer for the player. Offline
// the room server runs in this process over the loopback transport and bots take the free
// start slots; with --server the same race goes through a `chicane server` over UDP.
// --repeat races again from the lobby, on the same Device, as a player pressing the result
// panel's button and starting the next race does.

#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "app/AdsSettings.h"
#include "app/Commands.h"
#include "app/PlayerGame.h"
#include "app/RacePicture.h"
#include "app/RaceSession.h"
#include "app/StopSignals.h"
#include "engine/ContentError.h"
#include "engine/SqlitePreferences.h"
#include "progress/CarSelection.h"

namespace chicane::app {

namespace {

// Tracks are numbered from 0, so --track accepts 0 to 3.
constexpr std::int32_t kTracks = 4;

// The optional fields tell "not given" from a given value: a missing --server means offline while
// an empty one is refused, and a missing --players gets a default that depends on being online.
struct RaceOptions {
  std::optional<std::int32_t> track;
  std::optional<std::int32_t> laps;
  std::optional<std::int32_t> car;
  std::optional<std::string> name;
  std::optional<std::uint64_t> seed;
  std::string data;
  bool realtime = false;
  std::optional<std::string> server;
  std::string room;
  std::optional<std::int32_t> players;
  // Counted in game time; 1800 is half an hour.
  double timeLimit = 1800;
  double timeRate = 1;
  std::string picture;
  bool log = false;
  std::int32_t repeat = 1;
  std::string ads;
};

constexpr const char* kRaceProgram = "chicane race";

// Refuses contradictory options before touching the profile, then opens the game and runs the
// races one after another on its Device. Returns 0 when all races ended well, 2 for a car that is
// not open, 128 plus the signal number after a stop, and 1 for other failures.
int RunRace(const RaceOptions& options) {
  // PlayerGame takes an empty server as offline, so without this test an empty --server would
  // quietly race offline.
  if (options.server && options.server->empty()) return Fail(kRaceProgram, 1, "--server wants HOST:PORT; leave it out to race offline");
  // --players 1 passes offline, where it equals the default.
  if (!options.server && options.players.value_or(1) > 1) {
    return Fail(kRaceProgram, 1, "--players " + std::to_string(*options.players) +
                " is for online races (--server): offline there is no one else to wait for");
  }
  // PlayerGame reads an empty name as "not given" and would keep the stored one, so a name that is
  // empty or only white space is refused here. Leaving --name out is fine.
  if (options.name && options.name->find_first_not_of(" \t\n\r\f\v") == std::string::npos) {
    return Fail(kRaceProgram, 1, "--name must not be blank");
  }
  // Settled once here, so that the number printed below is the one the game really uses, and a
  // randomly seeded race can be given the same seed again.
  const std::uint64_t seed = options.seed.value_or(std::random_device{}());
  // Taken over before the profile opens, so that no stop lands in the middle of a write.
  StopSignals stop;
  if (!stop.ok()) return Fail(kRaceProgram, 1, stop.error());
  std::unique_ptr<PlayerGame> game;
  try {
    game = std::make_unique<PlayerGame>(PlayerGameOptions{
        .data = options.data, .server = options.server.value_or(""), .seed = seed, .car = options.car,
        .name = options.name.value_or(""),
        .program = "chicane race", .ads = options.ads});
  } catch (const GameStartError& e) {
    std::fprintf(stderr, "chicane race: %s\n", e.what());
    // Passes on the status that came with the error, which is 2 for a car that is not open.
    return e.exitStatus;
  }
  const bool online = game->online();
  // On standard error, so that what the player sees on standard output stays as it is.
  if (options.log)
    game->device().log().SetEcho([](std::string_view line) {
      // A string_view need not end in a zero byte, so the length is passed along with the pointer.
      std::fprintf(stderr, "log: %.*s\n", static_cast<int>(line.size()), line.data());
    });

  RaceSessionOptions session;
  session.track = options.track;
  session.laps = options.laps;
  session.room = options.room;
  session.joinOpenRoom = online;
  // Without --players, offline starts with the one player there is; online, 0 leaves the start to
  // the lobby's countdown.
  session.players = options.players.value_or(online ? 0 : 1);
  // Online races run in real time whether or not --realtime is given.
  session.realtime = options.realtime || online;
  session.timeLimit = options.timeLimit;
  session.timeRate = options.timeRate;
  RacePicture picture;
  // The hook is set only when a picture is wanted. It holds `picture` by reference, which works
  // because the sessions that call it live inside the loop below and end before it.
  if (!options.picture.empty()) session.afterFrame = [&picture](Device& device) { picture.Observe(device); };
  session.server = options.server.value_or("");
  // Being online implies a server that was given and is not empty, so the optional can be read
  // without a test.
  if (online) std::printf("Online through the room server at %s\n", options.server->c_str());
  std::printf("Race on track %d, seed %llu\n", options.track.value_or(0), static_cast<unsigned long long>(seed));
  PrintAdverts(game->device(), stdout);
  // Polled by the session, so a stop is noticed between its steps and the room can be left in
  // order.
  const auto stopped = [&stop] { return stop.Received().has_value(); };
  try {
    for (std::int32_t n = 1; n <= options.repeat; ++n) {
      if (options.repeat > 1) std::printf("Race %d of %d\n", n, options.repeat);
      // Every round gets a new session, while the Device, the hub and the picture carry over.
      RaceSession race(game->device(), game->hub(), session, stdout);
      // Close runs only after a Run that returned 0. Its first argument says whether another race
      // follows: with --repeat 3 it is true, true, then false.
      if (race.Run(stopped) != 0 || race.Close(n < options.repeat, stopped) != 0) {
        if (race.stopped()) {
          // A session counts as stopped only through the callback above, so a signal is present
          // here.
          const int signal = *stop.Received();
          std::fprintf(stderr, "chicane race: stopped by %s; left the room\n", StopSignals::Name(signal).c_str());
          // The shell's convention for a program ended by a signal: SIGINT, number 2, gives 130.
          return 128 + signal;
        }
        return Fail(kRaceProgram, 1, race.failure());
      }
    }
    // Written once, after the last race, so a run that failed or was stopped leaves no picture.
    if (!options.picture.empty()) {
      if (!picture.Write(options.picture)) return Fail(kRaceProgram, 1, options.picture + ": cannot write the race's picture");
      std::printf("Picture of the race: %s\n", options.picture.c_str());
    }
    return 0;
  } catch (const ContentError& e) {
    return Fail(kRaceProgram, 1, e.what());
  } catch (const StoreError& e) {
    return Fail(kRaceProgram, 1, e.what());
  }
}

}  // namespace

void AddRaceCommand(CLI::App& app, int& exitStatus) {
  // The callback shares ownership of the options, since parsing fills them after this function has
  // returned.
  auto o = std::make_shared<RaceOptions>();
  CLI::App* command = app.add_subcommand("race", "Race once: lobby, room, start, three bots or online rivals, result");
  command->add_option("--track", o->track, "track number (default 0; online, the room's creator chooses)")
      ->check(CLI::Range(0, kTracks - 1));
  command->add_option("--laps", o->laps, "laps instead of the track's own count (online, the room's creator chooses)")
      ->check(CLI::Range(1, 99));
  command->add_option("--car", o->car, "car number, stored as the selected car; it must be open (exit 2 if not)")->check(CLI::Range(0, kCarModels - 1));
  command->add_option("--name", o->name, "nickname, stored as the player's name");
  command->add_option("--seed", o->seed, "seed of the bots' looks and the in-process server (default: random)")
      ->check(NotNegative());
  command->add_option("--data", o->data,
                      "the profile's data folder (default: $XDG_DATA_HOME/chicane or ~/.local/share/chicane)");
  command->add_flag("--realtime", o->realtime, "run on the wall clock instead of as fast as possible");
  command->add_option("--server", o->server, "race online through the room server at HOST:PORT (runs in real time)");
  // --room without --server is refused while parsing. get_option throws for a name it does not
  // know, so --server has to be added before this.
  command->add_option("--room", o->room, "online: the room to join, or to create when there is none")
      ->needs(command->get_option("--server"));
  command->add_option("--players", o->players,
                      "press start once this many players are in (default: 1 offline; online, the lobby's countdown)")
      ->check(CLI::Range(1, 4));
  command->add_option("--picture", o->picture,
                      "write a PNG of the finished race: the track from above, each car's path, the result");
  command->add_option("--time-limit", o->timeLimit, "seconds of game time before giving up")
      ->check(MoreThanZero())->capture_default_str();
  command->add_option("--time-rate", o->timeRate,
                      "online: game seconds per second of the wall clock, for tests (the server and every player "
                      "of the room give the same)")
      ->check(CLI::Range(1, 10))
      ->capture_default_str();
  command->add_option("--repeat", o->repeat, "race this many times in a row, back to the lobby between races (--picture draws the last)")
      ->check(CLI::Range(1, 1000))
      ->capture_default_str();
  AddAdsOption(*command, o->ads);
  command->add_flag("--log", o->log, "print the game's log lines to standard error as they are written");
  // Runs when the parser meets the `race` command; the result goes to the caller's variable, which
  // must still exist then.
  command->callback([o, &exitStatus] { exitStatus = RunRace(*o); });
}

}  // namespace chicane::app
