#pragma once
// Whole games in one process: several players' Devices, each played by a RaceSession, over
// one in-process room server, stepped together on virtual time.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "app/RaceSession.h"
#include "engine/ContentLibrary.h"
#include "platform/ComponentRegistry.h"
#include "race/RaceManager.h"
#include "rooms/LoopbackHub.h"

namespace chicane::test {

// Game seconds a whole race may take: lobby, countdown and its laps.
inline constexpr double kRaceBound = 400;

struct Seat {
  std::unique_ptr<Device> device;
  std::unique_ptr<app::RaceSession> session;
  char* printed = nullptr;  // what the session printed, through `out`
  std::size_t printedSize = 0;
  std::FILE* out = nullptr;
  bool stalled = false;  // a machine that has stopped running frames for a while
  bool crashed = false;  // the program ended without a word: its Device is gone

  [[nodiscard]] std::string Printed();
  [[nodiscard]] RaceManager* manager() const;
  [[nodiscard]] RoomService& rooms() const;
};

// The stored tuning of a player's selected car, as the garage would have left it.
struct Garage {
  std::int32_t car = 0;
  std::string installedParts = "111111111";
  std::int32_t color = 0;
  std::int32_t rimColor = 0;
};

class GameTable {
 public:
  explicit GameTable(rooms::LoopbackOptions network = {});
  ~GameTable();

  Seat& Join(const std::string& name, app::RaceSessionOptions options, const Garage& garage = {});
  // A player whose profile is `prefs`, as earlier games have left it.
  Seat& Join(const std::string& name, app::RaceSessionOptions options, std::unique_ptr<Preferences> prefs);
  // One frame of every Device that is not stalled; seats whose session is over go on
  // running their Device, as a player who has seen the result still sits in the room.
  void Step();
  // Steps until `done` holds or `seconds` of game time have passed; false on the time-out.
  template <typename Done>
  bool StepUntil(Done done, double seconds) {
    for (double t = 0; t < seconds; t += kFrameSeconds) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  [[nodiscard]] bool AllOver() const;
  // Ends the seat's program at once, as a killed process: its connection simply closes.
  void Crash(Seat& seat);

  static constexpr float kFrameSeconds = 1.0f / 60.0f;
  std::vector<std::unique_ptr<Seat>> seats;

 private:
  ContentLibrary content_;
  ComponentRegistry registry_;
  rooms::LoopbackHub hub_;
  double now_ = 0;
  std::uint64_t nextSeed_ = 11;
};

}  // namespace chicane::test
