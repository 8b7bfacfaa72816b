/*
 * Plays the cars of the bare relay as plain ENet clients, one host with one peer each. The
 * constructor only starts the connections; the caller then has to call Pump over and over, since
 * ENet makes progress only while it is serviced. A pump takes each car through joining its room,
 * tallying stamped packets and sending a state whenever its schedule is due. Send and receive
 * times both come from the one LoadWindow, which must outlive this object.
 */
#include "BareCars.h"

#include <enet/enet.h>

#include <cstring>

#include "BareWire.h"
#include "CarState.h"
#include "rooms/Codec.h"
#include "rooms/EnetOptions.h"
#include "rooms/ViewIds.h"

namespace chicane::rooms::bench {

BareCars::BareCars(const LoadWindow& window, LoadSettings settings, int firstRoom, int rooms)
    : window_(window), settings_(settings) {
  ENetAddress server{};
  enet_address_set_host(&server, "127.0.0.1");
  server.port = settings.port;
  for (int r = firstRoom; r < firstRoom + rooms; ++r) {
    for (int i = 0; i < kClientsPerRoom; ++i) {
      Car car;
      car.room = static_cast<std::uint32_t>(r);
      car.actor = i + 1;
      car.host = enet_host_create(nullptr, 1, kBareChannels, 0, 0);
      // If the host or the connection cannot be made, peer stays null and each pump counts the car
      // as lost.
      if (car.host != nullptr) car.peer = enet_host_connect(car.host, &server, kBareChannels, 0);
      if (car.peer != nullptr) enet_host_flush(car.host);
      cars_.push_back(car);
    }
  }
}

BareCars::~BareCars() {
  for (Car& car : cars_) {
    if (car.connected) {
      // The relay is told without waiting for its answer, because the host is destroyed right
      // after.
      enet_peer_disconnect_now(car.peer, 0);
      enet_host_flush(car.host);
    }
    if (car.host != nullptr) enet_host_destroy(car.host);
  }
}

bool BareCars::Pump(ClientTally& tally) {
  tally.setUp = {};
  bool all = true;
  // PumpCar stands left of && so that every car is serviced even after one has returned false.
  for (Car& car : cars_) all = PumpCar(car, tally) && all;
  return all;
}

bool BareCars::PumpCar(Car& car, ClientTally& tally) {
  SetUpProgress& progress = tally.setUp;
  if (car.peer == nullptr) {
    ++progress.lost;
    return false;
  }
  ENetEvent event;
  while (enet_host_service(car.host, &event, 0) > 0) {
    if (event.type == ENET_EVENT_TYPE_CONNECT) {
      ConfigurePeer(*car.peer, EnetOptions{});
      std::uint8_t join[kBareJoinBytes];
      // Least significant byte first: room 258 goes out as 2, 1, 0, 0.
      for (std::size_t i = 0; i < kBareJoinBytes; ++i) join[i] = static_cast<std::uint8_t>(car.room >> (8 * i));
      enet_peer_send(car.peer, kBareJoinChannel, enet_packet_create(join, sizeof join, ENET_PACKET_FLAG_RELIABLE));
      enet_host_flush(car.host);
      car.connected = true;
      car.schedule.Start(window_.Now() + SendPhase(static_cast<int>(car.room), car.actor - 1, settings_.rate));
    } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
      if (event.packet->dataLength >= kStampBytes) {
        double sentAt = 0;
        // The stamp may lie at any alignment in the packet, so it is copied out rather than read
        // through a double pointer.
        std::memcpy(&sentAt, event.packet->data + event.packet->dataLength - kStampBytes, kStampBytes);
        tally.Delivered(window_, sentAt);
        car.heard = true;
      }
      enet_packet_destroy(event.packet);
    } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
      car.connected = false;
      // ENet may reuse the peer from here on; null makes the next pump count the car as lost.
      car.peer = nullptr;
      return false;
    }
  }
  const double now = window_.Now();
  if (car.connected && car.schedule.Due(now)) {
    SendState(car, now);
    tally.Sent(window_, now);
  }
  if (!car.connected) return false;
  // A bare client is in its room and streams from the moment it is connected.
  ++progress.connected;
  ++progress.inRoom;
  ++progress.streaming;
  progress.ready += car.heard ? 1 : 0;
  return car.heard;
}

void BareCars::SendState(Car& car, double now) {
  // The turn is used up before encoding, so a state that fails to encode is not retried on the
  // next pump.
  car.schedule.Sent(now, window_.IsOpen() ? settings_.rate : kSetUpRate);
  const States state{car.actor, ++car.sequence, {{car.actor * kViewIdsPerActor + 1, StampedCarState(now)}}};
  if (!Encode(state, scratch_)) return;
  // PumpCar reads the stamp from the packet's end without decoding, so it is written there over
  // the encoded message.
  std::memcpy(scratch_.data() + scratch_.size() - kStampBytes, &now, kStampBytes);
  enet_peer_send(car.peer, kBareStateChannel, enet_packet_create(scratch_.data(), scratch_.size(), 0));
  enet_host_flush(car.host);
}

}  // namespace chicane::rooms::bench
