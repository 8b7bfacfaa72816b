#pragma once
// Plays one race on one player's Device the way a player would: waits in the lobby until it
// is connected, creates or joins a room, picks the track and presses start as the room's
// creator and master, lets the computer driver take the local car, and prints what the
// screens show — the lobby's status line, the race's message line, a line per lap (and, on a
// terminal, a status line redrawn in place), the result lines, the result panel and the
// stored totals afterwards.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "engine/Device.h"
#include "platform/rooms/RoomListener.h"
#include "platform/rooms/RoomService.h"

namespace chicane {
class CarRaceControl;
class LobbyMenu;
class RaceManager;
namespace rooms {
class LoopbackHub;
}
}  // namespace chicane

namespace chicane::app {

struct RaceSessionOptions {
  std::optional<std::int32_t> track;  // the creator's choice; default track 0
  std::optional<std::int32_t> laps;   // the creator's choice instead of the track's own count
  std::string room;                  // the room to join, or to create when there is none
  bool joinOpenRoom = false;         // without `room`: join the first open room there is, if any
  std::int32_t players = 1;          // the master presses start once this many are in; 0: wait for the countdown
  bool realtime = false;             // frames follow the wall clock instead of running flat out
  double timeRate = 1;               // with `realtime`: game seconds per wall-clock second
  std::string server;                // HOST:PORT of the room server, for messages; empty offline
  double timeLimit = 1800;           // seconds of game time before giving up
  std::function<void(Device&)> afterFrame;  // called after every frame, to watch the game
};

class RaceSession final : private RoomListener {
 public:
  // `hub` is the in-process room server of an offline game, which Run steps with every
  // frame; nullptr when the Device talks to a server of its own or the owner steps it.
  RaceSession(Device& device, rooms::LoopbackHub* hub, RaceSessionOptions options, std::FILE* out);
  ~RaceSession() override;
  RaceSession(const RaceSession&) = delete;
  RaceSession& operator=(const RaceSession&) = delete;

  // Plays until the local car's result is in: 0 then, 1 with the reason in failure(). When
  // `stop` answers true (it is asked once a frame, between frames) the player leaves: the
  // room and the server are told goodbye at once, and Run returns 1 with stopped() set.
  int Run(const std::function<bool()>& stop = {});
  // After Run: plays on while the result panel's advert comes and goes, as a player waits
  // for it; then, with `leave`, leaves the room by the result panel's button and plays on
  // until the lobby is back, ready for the next race. 0, or 1 as Run.
  int Close(bool leave, const std::function<bool()>& stop = {});
  [[nodiscard]] bool stopped() const { return stopped_; }

  // For several Devices in one process, stepped together by their owner (who steps the
  // hub): loads the lobby, then one frame of virtual time per Frame.
  void Begin();
  void Frame(float seconds);
  [[nodiscard]] bool over() const { return phase_ == Phase::Done || phase_ == Phase::Failed; }
  [[nodiscard]] bool succeeded() const { return phase_ == Phase::Done; }
  [[nodiscard]] const std::string& failure() const { return failure_; }

 private:
  enum class Phase : std::uint8_t {
    Lobby,      // connecting and choosing a room
    InRoom,     // waiting to start
    Racing,     // in the race scene until the local result is in
    Finishing,  // result shown; waiting for the other cars' results
    Done,
    Failed,     // gave up; failure_ says why
  };

  [[nodiscard]] RoomService& rooms() const;
  // Frames, as Run plays them, until `done` answers true.
  int Play(const std::function<bool()>& stop, const std::function<bool()>& done);
  [[nodiscard]] bool AdvertShowing() const;
  void WatchLobby();
  void ChooseRoom(LobbyMenu& lobby);
  // The named room is listed and racing, so it takes no one until its race has ended.
  [[nodiscard]] bool NamedRoomBusy() const;
  void WaitForNamedRoom();
  void WatchRoom();
  void WatchRace();
  void WatchFinish();
  void RoomChoiceLine(const RaceManager& manager);
  void LapLines(const RaceManager& manager, const CarRaceControl& local);
  void StatusLine(const RaceManager& manager, const CarRaceControl& local);
  void Report(const RaceManager& manager);
  // Whether the player is signed in to the games service, as whom, with which picture.
  void SignInLine();
  void Say(const std::string& line);
  void Fail(std::string reason);

  void OnJoinRoomFailed(const Values& report) override;
  void OnCreateRoomFailed(const Values& report) override;
  void OnRoomListUpdate(const std::vector<RoomInfo>& rooms) override;
  void OnDisconnected(std::string_view reason) override;
  void OnPlayerEnteredRoom(const RoomPlayer& player) override;
  void OnPlayerLeftRoom(const RoomPlayer& player) override;

  Device& device_;
  rooms::LoopbackHub* hub_;
  RaceSessionOptions options_;
  std::FILE* out_;
  Phase phase_ = Phase::Lobby;
  std::string failure_;
  std::string lastLobbyMessage_;
  std::string lastRaceMessage_;
  std::size_t lapsShown_ = 0;
  bool terminal_ = false;      // the output is a terminal: a status line is redrawn in place
  bool statusShown_ = false;   // the status line is on the screen and must be cleared first
  double lastStatusAt_ = -1;
  std::int32_t lastPlayerCount_ = 0;
  int lastCountdown_ = 0;
  double inLobbySince_ = -1;
  bool roomChosen_ = false;
  bool createdRoom_ = false;
  bool waitingForRoom_ = false;  // for the named room's race to end
  bool listChanged_ = false;     // since the last look at the named room
  bool toldRoomBusy_ = false;
  bool started_ = false;
  bool driverAdded_ = false;
  bool choiceShown_ = false;
  bool stopped_ = false;
  int settledFrames_ = 0;
  double finishedAt_ = 0;
  double startedAt_ = 0;  // game time when Begin ran: the time limit counts from there
};

}  // namespace chicane::app
