/*
 * Drives the service's real clients through connecting, joining, making a car and streaming.
 * PumpCar takes a client as far as it can go in one turn and leaves the rest to later turns, while
 * the listener callbacks record what arrived. The creator's progress gates the other three of its
 * room.
 */
#include "RoomCars.h"

#include "CarState.h"
#include "rooms/EnetClientTransport.h"
#include "rooms/Text.h"

namespace chicane::rooms::bench {

void RoomCars::Car::OnViewCreated(const ViewCreation& creation) {
  if (creation.creator != client->LocalPlayer().actorNumber) ++othersSeen;
}

void RoomCars::Car::OnViewState(std::int32_t, std::int32_t, const Values& values) {
  tally->Delivered(*window, StampOf(values));
}

RoomCars::RoomCars(const LoadWindow& window, LoadSettings settings, std::uint16_t port, int firstRoom, int rooms)
    : window_(window), settings_(settings) {
  for (int r = firstRoom; r < firstRoom + rooms; ++r) {
    for (int i = 0; i < kClientsPerRoom; ++i) {
      auto car = std::make_unique<Car>();
      car->window = &window;
      car->client = std::make_unique<RoomClient>(std::make_unique<EnetClientTransport>("127.0.0.1", port),
                                                 Cat("Car", r, ".", i));
      car->client->AddListener(car.get());
      car->client->SetSendRate(settings.rate);
      car->room = Cat("Room", r);
      car->creator = i == 0;
      car->phase = SendPhase(r, i, settings.rate);
      car->client->Connect("load");
      cars_.push_back(std::move(car));
    }
  }
}

bool RoomCars::Pump(ClientTally& tally) {
  // PumpCar counts every client afresh on each turn; without the reset the progress would add up
  // over turns.
  tally.setUp = {};
  bool all = true;
  for (std::size_t i = 0; i < cars_.size(); ++i) {
    const Car& creator = *cars_[i - i % kClientsPerRoom];
    // PumpCar stands left of &&, so that a client is still serviced after an earlier one was not
    // ready.
    all = PumpCar(*cars_[i], creator, tally) && all;
  }
  return all;
}

bool RoomCars::PumpCar(Car& car, const Car& creator, ClientTally& tally) {
  RoomClient& client = *car.client;
  // Set before Service, because OnViewState counts through this pointer.
  car.tally = &tally;
  client.Service(window_.Now());
  SetUpProgress& progress = tally.setUp;
  if (!client.IsConnected()) {
    progress.lost += car.lost ? 1 : 0;
    return false;
  }
  ++progress.connected;
  if (!client.InRoom()) {
    // A joiner waits for the creator to be in the room. A refused join clears `asked`, so a later
    // turn asks again.
    if (!car.asked && (car.creator || creator.client->InRoom()))
      car.asked = car.creator ? client.CreateRoom(car.room, {}) : client.JoinRoom(car.room);
    return false;
  }
  ++progress.inRoom;
  const double now = window_.Now();
  if (car.view == 0) {
    car.view = client.Instantiate("Car0", {}, Quaternion::Identity(), 0, {});
    car.schedule.Start(now + car.phase);
  }
  if (car.view != 0 && car.schedule.Due(now)) {
    car.schedule.Sent(now, window_.IsOpen() ? settings_.rate : kSetUpRate);
    if (client.SendStates(now, {{car.view, StampedCarState(now)}})) tally.Sent(window_, now);
  }
  if (car.view == 0) return false;
  ++progress.streaming;
  const bool ready = car.othersSeen == kClientsPerRoom - 1;
  progress.ready += ready ? 1 : 0;
  return ready;
}

}  // namespace chicane::rooms::bench
