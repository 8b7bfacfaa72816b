#pragma once
// One player's game as the programs start it: the game's content and every component type,
// the player's profile in the data folder, the room networking client — through the room
// server inside this process, or through a `chicane server` at HOST:PORT — and the Device
// wired over them.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/ContentLibrary.h"
#include "engine/Device.h"
#include "platform/ComponentRegistry.h"
#include "progress/LocalClock.h"
#include "services/AdSimulationSettings.h"

namespace chicane::rooms {
class LoopbackHub;
}

namespace chicane::app {

// What keeps a game from starting, said for the person who started it, with the exit status
// the program ends with: 2 for a car that is not open, 1 otherwise.
class GameStartError : public std::runtime_error {
 public:
  explicit GameStartError(const std::string& what, int status = 1) : std::runtime_error(what), exitStatus(status) {}
  int exitStatus;
};

struct PlayerGameOptions {
  std::string data;                // the data folder; empty: the default one
  std::string server;              // HOST:PORT online; empty: offline
  std::uint64_t seed = 1;          // bots' looks and the in-process server
  std::optional<std::int32_t> car = std::nullopt;  // stored as the selected car, as the garage does: open cars only
  std::string name = {};           // stored as the player's name, as the main menu does
  std::string program = "chicane"; // names the program in the store's repair lines on stderr
  std::string ads = {};            // the --ads option over the data folder's ads.json; empty: the file alone
  std::optional<LocalDateTime> clock = std::nullopt;  // the local time the game sees; the system's when empty
};

class PlayerGame {
 public:
  // Throws GameStartError.
  explicit PlayerGame(const PlayerGameOptions& options);
  ~PlayerGame();
  PlayerGame(const PlayerGame&) = delete;
  PlayerGame& operator=(const PlayerGame&) = delete;

  [[nodiscard]] Device& device() { return *device_; }
  // Another player's Device in this process, through the same room server, with a profile
  // kept in memory only; it must end before this game.
  [[nodiscard]] std::unique_ptr<Device> AddPlayer(const std::string& nickname, std::uint64_t seed);
  // The in-process room server, stepped by whoever runs the frames; nullptr online.
  [[nodiscard]] rooms::LoopbackHub* hub() const { return hub_.get(); }
  [[nodiscard]] bool online() const { return hub_ == nullptr; }
  [[nodiscard]] const std::filesystem::path& dataFolder() const { return dataFolder_; }
  [[nodiscard]] const ContentLibrary& content() const { return content_; }
  [[nodiscard]] const ComponentRegistry& registry() const { return registry_; }

 private:
  // `signsIn`: the Device has the games service of this game, over the profile folder offline;
  // the in-memory players that AddPlayer makes go without, so they leave no accounts behind.
  [[nodiscard]] std::unique_ptr<Device> MakeDevice(std::unique_ptr<Preferences> prefs, const std::string& nickname,
                                                   std::uint64_t seed, bool signsIn);

  ContentLibrary content_;
  ComponentRegistry registry_;
  std::filesystem::path dataFolder_;
  std::unique_ptr<rooms::LoopbackHub> hub_;
  std::optional<LocalDateTime> clock_;  // the local time of every Device; the system's when empty
  std::string serverHost_;  // online
  std::uint16_t serverPort_ = 0;
  services::AdSimulationSettings ads_;  // the same for every Device of this game
  std::unique_ptr<Device> device_;
};

}  // namespace chicane::app
