#pragma once
// Several players' Devices in one process riding one free-ride scene together, the way
// players would: the first creates a room in the lobby, chooses the mode's scene from the
// track list and presses start once every other player has joined through the room list;
// the computer driver takes each local car. It prints each player's message line as it
// changes, a line per event (the start, a finish, coins earned, a shot, a hit, a pickup and
// what it did) and, at the end, a table of every player's coins, mileage and place, and one
// of every car's shots, hits and pickups.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/CombatTally.h"
#include "engine/Device.h"

namespace chicane::rooms {
class LoopbackHub;
}

namespace chicane::app {

// The scenes a free ride can take place in, by the lobby's track number.
enum class RideMode : std::uint8_t {
  Arena,  // driving together in the arena, no race: FreeRideManager
  Race,   // a race on checkpoints without bots, paid by place: FreeRideManager2
  Tuned,  // driving the component-tuned cars together in the arena: RaceManager2
};

struct FreeRideOptions {
  RideMode mode = RideMode::Arena;
  // Game seconds of riding once every player has started; a race ends sooner once every
  // player has been paid.
  double seconds = 30;
  double timeLimit = 600;   // game seconds before giving up on the lobby or the scene
  bool realtime = false;    // frames follow the wall clock (online)
  bool autoFire = false;    // the computer drivers fire at the cars in their sights
};

// The lobby's track number of the mode's scene.
[[nodiscard]] std::int32_t TrackOf(RideMode mode);

class FreeRideSession {
 public:
  // `hub` is the in-process room server, stepped with every frame; nullptr online.
  FreeRideSession(std::vector<Device*> devices, rooms::LoopbackHub* hub, FreeRideOptions options, std::FILE* out);

  // Plays until the ride is over: 0 then, 1 with the reason in failure(). When `stop`
  // answers true (asked once a frame, between frames) every player leaves at once, telling
  // the server, and Run returns 1 with stopped() set.
  int Run(const std::function<bool()>& stop = {});
  [[nodiscard]] bool stopped() const { return stopped_; }
  // For tests that step on their own: the lobby, then one frame of every Device per Frame.
  void Begin();
  void Frame(float seconds);
  [[nodiscard]] bool over() const { return phase_ == Phase::Done || phase_ == Phase::Failed; }
  [[nodiscard]] bool succeeded() const { return phase_ == Phase::Done; }
  [[nodiscard]] const std::string& failure() const { return failure_; }

 private:
  enum class Phase : std::uint8_t { Lobby, Room, Riding, Done, Failed };

  struct Rider {
    Device* device = nullptr;
    std::string message;         // the message line as last printed
    std::int32_t coins = -1;     // the balance as last seen; -1 before the scene
    bool started = false;
    bool finished = false;
    bool paid = false;
    bool joining = false;
    bool driven = false;
    std::size_t logSeen = 0;     // log lines already looked at for combat
  };

  void WatchLobby();
  void WatchRoom();
  void WatchRide(Rider& rider);
  // Prints the rider's new combat lines and counts them.
  void WatchCombat(Rider& rider);
  void Report();
  void Say(const Rider& rider, const std::string& line);
  void Fail(std::string reason);

  std::vector<Rider> riders_;
  rooms::LoopbackHub* hub_;
  FreeRideOptions options_;
  std::FILE* out_;
  Phase phase_ = Phase::Lobby;
  std::string failure_;
  bool startPressed_ = false;
  bool stopped_ = false;
  double startedAt_ = -1;  // game time once every rider has started
  CombatTally combat_;
};

}  // namespace chicane::app
