// `chicane play`: the game in a desktop window for a person. One Device runs on the wall
// clock from the first scene of the game's road that the content holds, offline through the
// room server inside this process or online through --server; the window draws whatever
// scene is up and feeds the keyboard and mouse into it.

#include <chrono>
#include <ctime>
#include <filesystem>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "app/ClockOption.h"
#include "app/Commands.h"
#include "app/PlayLoop.h"
#include "app/PlayerGame.h"
#include "app/PngImage.h"
#include "app/RacePicture.h"
#include "app/SpriteArt.h"
#include "engine/ContentError.h"
#include "engine/SqlitePreferences.h"
#include "progress/CarSelection.h"
#include "front/GameWindow.h"
#include "front/WindowError.h"

namespace chicane::app {

namespace {

// Defaults describe a plain offline game: an empty server keeps play inside this process, and an
// unset car or seed differs from 0, which is a valid value for both.
struct PlayOptions {
  std::string server;
  std::string data;
  std::string size = "1280x720";
  bool fullscreen = false;
  std::optional<std::int32_t> car;
  std::string name;
  std::optional<std::uint64_t> seed;
  // 0 lifts the limit, so Play tests for it before dividing.
  double maxFps = 60;
  // 0 means no limit: the loop then runs until the window closes or the game quits.
  std::int64_t frames = 0;
  std::string screenshot;
  std::string ads;
  std::string clock;
};

constexpr const char* kPlayProgram = "chicane play";

// Takes exactly WIDTHxHEIGHT. The trailing %c is there to catch leftovers: "1280x720" fills three
// fields and passes, while "1280x720p" fills four and is refused. %c does not skip blanks, so
// "1280 x720" stops after two. Both bounds are inclusive: 160x120 and 16384x16384 pass.
std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
  int w = 0, h = 0;
  char x = 0, rest = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || x != 'x' || w < 160 || h < 120 || w > 16384 ||
      h > 16384) {
    return std::nullopt;
  }
  return std::pair{w, h};
}

// Each finished race leaves its picture in the data folder's "races", named by the time it
// was written.
void SavePicture(RacePicture& picture, const std::filesystem::path& dataFolder) {
  // The stamp is local time, 15 characters plus the terminator for a four-digit year, which fits
  // the 32 bytes.
  const std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  const std::filesystem::path folder = dataFolder / "races";
  std::error_code error;
  // The error_code form does not throw, and a folder that already exists is no error. A real
  // failure skips the drawing and takes the message branch below, so a picture that cannot be
  // saved does not end the game.
  std::filesystem::create_directories(folder, error);
  const std::filesystem::path file = folder / (std::string("race-") + stamp + ".png");
  if (!error && picture.Write(file)) {
    std::printf("Picture of the race: %s\n", file.c_str());
  } else {
    std::fprintf(stderr, "chicane play: %s: cannot write the race's picture\n", file.c_str());
  }
  // The game may run on for a long time after this, so the line is pushed out now even when
  // standard output is a pipe.
  std::fflush(stdout);
  // Reset also follows a failed write. Play keeps one RacePicture for all races and tests
  // finished() again after its loop, so the picture must be cleared here or the same race would be
  // saved twice.
  picture.Reset();
}

// Checks the size before the profile is opened, builds the game, then runs frames until the window
// closes, the game quits or --frames is used up. Returns the exit status: 0 after a normal end,
// otherwise that of the failure.
int Play(const PlayOptions& options) {
  const auto size = ParseSize(options.size);
  if (!size) return Fail(kPlayProgram, 1, "--size wants WIDTHxHEIGHT (at least 160x120), not \"" + options.size + "\"");
  std::unique_ptr<PlayerGame> game;
  try {
    game = std::make_unique<PlayerGame>(PlayerGameOptions{.data = options.data,
                                                          .server = options.server,
                                                          .seed = options.seed.value_or(std::random_device{}()),
                                                          .car = options.car,
                                                          .name = options.name,
                                                          .program = "chicane play",
                                                          .ads = options.ads,
                                                          .clock = ClockTime(options.clock)});
  } catch (const GameStartError& e) {
    Fail(kPlayProgram, 1, e.what());
    // The status comes from the exception rather than from Fail, since a car that is not open must
    // end the program with 2 and not 1.
    return e.exitStatus;
  }
  try {
    // Order matters here: the window keeps a pointer to the sprites and the loop holds references
    // to the game and the window. Locals die in reverse order, so each one outlives what uses it,
    // and the game is declared outside the try block to outlive them all.
    SpriteArt sprites(game->content(), game->registry());
    front::GameWindow window(
        {.width = size->first, .height = size->second, .fullscreen = options.fullscreen, .sprites = &sprites});
    PlayLoop loop(*game, window);
    RacePicture picture;
    using Clock = std::chrono::steady_clock;
    // The least time between frame starts: 60 frames per second gives about 16.7 ms. A limit of 0
    // gives a zero duration, and sleep_until then returns at once.
    const auto frameTime = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(options.maxFps > 0 ? 1.0 / options.maxFps : 0));
    auto last = Clock::now();
    for (std::int64_t frame = 1;; ++frame) {
      // Without a display that paces the swaps, frames wait for their share of a second.
      std::this_thread::sleep_until(last + frameTime);
      // The clock is read after the sleep, so `seconds` covers the wait as well as the previous
      // frame's work. Setting `last` to the real time, not to the planned one, means that a slow
      // frame is not followed by a burst of short ones.
      const auto now = Clock::now();
      const float seconds = std::chrono::duration<float>(now - last).count();
      last = now;
      const bool open = loop.Frame(seconds);
      // Observed even when the frame reported the end, so that the test below sees the latest
      // state.
      picture.Observe(game->device());
      // A finished race is saved once the player has left it, or at the latest when the window
      // closes while it is still up.
      if (picture.finished() && (picture.left() || !open)) SavePicture(picture, game->dataFolder());
      if (!open || (options.frames > 0 && frame >= options.frames)) break;
    }
    // Reached with a finished picture when --frames ends the loop while the player is still in the
    // race, a case that the test inside the loop lets pass.
    if (picture.finished()) SavePicture(picture, game->dataFolder());
    // The size is asked of the window rather than taken from --size, so that it matches the pixels
    // that Picture returns.
    if (!options.screenshot.empty() &&
        !WritePng(options.screenshot, window.width(), window.height(), window.Picture(game->device().scene(), game->device().shadowQuality()))) {
      return Fail(kPlayProgram, 1, options.screenshot + ": cannot write the picture");
    }
  } catch (const front::WindowError& e) {
    return Fail(kPlayProgram, 1, e.what());
  } catch (const ContentError& e) {
    return Fail(kPlayProgram, 1, e.what());
  } catch (const StoreError& e) {
    return Fail(kPlayProgram, 1, e.what());
  }
  return 0;
}

}  // namespace

void AddPlayCommand(CLI::App& app, int& exitStatus) {
  // Parsing happens after this function has returned. The callback's copy of the shared pointer
  // keeps the options alive until then; `exitStatus` is held by reference, so the caller's
  // variable must last as long.
  auto o = std::make_shared<PlayOptions>();
  CLI::App* command = app.add_subcommand("play", "Play the game in a window, with the keyboard and the mouse");
  command->add_option("--server", o->server, "play online through the room server at HOST:PORT");
  command->add_option("--data", o->data,
                      "the profile's data folder (default: $XDG_DATA_HOME/chicane or ~/.local/share/chicane)");
  command->add_option("--size", o->size, "the window's size in pixels, WIDTHxHEIGHT")->capture_default_str();
  command->add_flag("--fullscreen", o->fullscreen, "fill the screen");
  // The range only rules out numbers that no car has; whether the car is open depends on the
  // profile, and PlayerGame checks that.
  command->add_option("--car", o->car, "car number, stored as the selected car; it must be open (exit 2 if not)")
      ->check(CLI::Range(0, kCarModels - 1));
  command->add_option("--name", o->name, "nickname, stored as the player's name");
  command->add_option("--seed", o->seed, "seed of the bots' looks and the in-process server (default: random)");
  command->add_option("--max-fps", o->maxFps, "frames per second at most; 0: as many as the machine draws")
      ->check(NotNegative())->capture_default_str();
  command->add_option("--frames", o->frames, "quit after this many frames (0: when the window is closed)")
      ->check(NotNegative());
  AddClockOption(*command, o->clock);
  command->add_option("--screenshot", o->screenshot, "on quitting, write the window's last picture to this PNG file");
  AddAdsOption(*command, o->ads);
  command->callback([o, &exitStatus] { exitStatus = Play(*o); });
}

}  // namespace chicane::app
