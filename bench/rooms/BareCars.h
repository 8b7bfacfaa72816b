#pragma once

#include <cstdint>
#include <vector>

#include "Relay.h"
#include "rooms/StateSchedule.h"

struct _ENetHost;
struct _ENetPeer;

namespace chicane::rooms::bench {

// Plain ENet clients of the bare relay, one host each as a RoomClient has. Each names its room
// once connected, then sends at the rate the bytes a RoomClient would send for its car state,
// with the send time in the last eight.
class BareCars final : public CarGroup {
 public:
  BareCars(const LoadWindow& window, LoadSettings settings, int firstRoom, int rooms);
  ~BareCars() override;
  BareCars(const BareCars&) = delete;
  BareCars& operator=(const BareCars&) = delete;

  bool Pump(ClientTally& tally) override;

 private:
  struct Car {
    _ENetHost* host = nullptr;
    _ENetPeer* peer = nullptr;
    std::uint32_t room = 0;
    std::int32_t actor = 0;  // as the service would number it, for the same message bytes
    bool connected = false;
    bool heard = false;  // a state of another car came
    StateSchedule schedule;
    std::uint32_t sequence = 0;
  };

  // True once the car streams and has heard another.
  bool PumpCar(Car& car, ClientTally& tally);
  void SendState(Car& car, double now);

  const LoadWindow& window_;
  LoadSettings settings_;
  std::vector<Car> cars_;
  std::vector<std::uint8_t> scratch_;
};

}  // namespace chicane::rooms::bench
