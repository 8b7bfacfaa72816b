#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Relay.h"
#include "platform/rooms/RoomListener.h"
#include "rooms/RoomClient.h"
#include "rooms/StateSchedule.h"

namespace chicane::rooms::bench {

// The RoomClients of some rooms. The first client of each room creates it, the other three
// join once it is there; then each creates its car and streams it at the rate.
class RoomCars final : public CarGroup {
 public:
  RoomCars(const LoadWindow& window, LoadSettings settings, std::uint16_t port, int firstRoom, int rooms);
  bool Pump(ClientTally& tally) override;

 private:
  struct Car final : RoomListener {
    void OnJoinRoomFailed(const Values&) override { asked = false; }
    void OnDisconnected(std::string_view) override { lost = true; }
    void OnViewCreated(const ViewCreation& creation) override;
    void OnViewState(std::int32_t viewId, std::int32_t sender, const Values& values) override;

    const LoadWindow* window = nullptr;
    ClientTally* tally = nullptr;  // of the current Pump
    std::unique_ptr<RoomClient> client;
    std::string room;
    bool creator = false;
    bool asked = false;  // CreateRoom or JoinRoom is on its way
    bool lost = false;   // the connection ended
    std::int32_t view = 0;
    int othersSeen = 0;  // cars of the other players
    double phase = 0;    // see SendPhase
    StateSchedule schedule;
  };

  // True once the car streams and has seen the cars of the three others.
  bool PumpCar(Car& car, const Car& creator, ClientTally& tally);

  const LoadWindow& window_;
  LoadSettings settings_;
  std::vector<std::unique_ptr<Car>> cars_;  // room by room, the creator first
};

}  // namespace chicane::rooms::bench
