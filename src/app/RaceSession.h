#pragma once
// Plays one race on one player's Device the way a player would: waits in the lobby until it
// is connected, creates or joins a room, picks the track and presses start as the room's
// master, lets the computer driver take the local car, and reports what the screens show —
// the lobby's status line, the race's message line, a HUD line per lap, the result lines,
// the result panel and the stored totals afterwards.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "engine/Device.h"
#include "platform/rooms/RoomListener.h"

namespace chicane::rooms {
class LoopbackHub;
}

namespace chicane::app {

struct RaceSessionOptions {
  std::int32_t track = 0;
  std::optional<std::int32_t> laps;  // instead of the track's own count
  std::string room;                  // online: the room to join or create; empty: any open one
  std::int32_t players = 1;          // the master presses start once this many are in; 0: wait for the countdown
  bool realtime = false;             // frames follow the wall clock instead of running flat out
  double timeLimit = 1800;           // seconds of game time before giving up
};

class RaceSession final : private RoomListener {
 public:
  // `hub` is the in-process room server of an offline game, stepped with every frame;
  // nullptr when the Device talks to a server of its own.
  RaceSession(Device& device, rooms::LoopbackHub* hub, RaceSessionOptions options, std::FILE* out);
  ~RaceSession() override;

  // Plays until the local car's result is in; 0 then, 1 with the reason in failure().
  int Run();
  [[nodiscard]] const std::string& failure() const { return failure_; }

 private:
  enum class Phase : std::uint8_t {
    Lobby = 0,    // connecting and choosing a room
    InRoom = 1,   // waiting to start
    Racing = 2,   // in the race scene until the local result is in
    Done = 3,     // result shown
    Failed = 4,   // gave up; failure_ says why
  };

  void Frame();
  void WatchLobby();
  void WatchRoom();
  void WatchRace();
  void Report();
  void Say(const std::string& line);
  void Fail(std::string reason);

  void OnJoinRoomFailed(const Values& report) override;
  void OnCreateRoomFailed(const Values& report) override;
  void OnDisconnected(std::string_view reason) override;

  Device& device_;
  rooms::LoopbackHub* hub_;
  RaceSessionOptions options_;
  std::FILE* out_;
  Phase phase_ = Phase::Lobby;
  std::string failure_;
  std::string lastLobbyMessage_;
  std::string lastRaceMessage_;
  std::int32_t lastLap_ = -1;
  double inLobbySince_ = -1;
  bool roomChosen_ = false;
  bool started_ = false;
  bool driverAdded_ = false;
  bool lapsApplied_ = false;
  std::int32_t resultFrames_ = 0;
};

}  // namespace chicane::app
