#pragma once

#include <cstddef>
#include <cstdint>

struct _ENetPeer;

namespace chicane::rooms {

// Both ends open the same channels: reliable messages on one, state streams on the other.
inline constexpr std::size_t kEnetChannels = 2;

// Settings of both ENet ends.
struct EnetOptions {
  // A peer is timed out when no acknowledgement came for timeoutMinMs while retries ran, and
  // always after timeoutMaxMs.
  std::uint32_t timeoutMinMs = 5000;
  std::uint32_t timeoutMaxMs = 15000;
  // ENet pings a peer that has acknowledged nothing for this long, and each ping costs a
  // datagram both ways. A RoomClient's own Ping each second and the server's reliable Pong
  // keep both ends acknowledging, so longer than that, a connected client is never pinged by
  // ENet; a peer that sends nothing reliable still is, and is timed out as before.
  std::uint32_t pingIntervalMs = 1500;
  // ENet drops unreliable packets in proportion to its throttle, which it lowers whenever a
  // round trip comes in above the mean plus twice its variance. On a quiet link a burst of
  // reliable traffic is enough for that, and state streams would stall. With deceleration 0
  // the throttle never falls and every unreliable packet is handed to the socket; loss is left
  // to the network and to the receivers, which only want the newest state anyway.
  std::uint32_t throttleIntervalMs = 5000;
  std::uint32_t throttleAcceleration = 32;
  std::uint32_t throttleDeceleration = 0;
};

// Puts the time-outs, keep-alive and throttle of `options` on a connected peer. The throttle
// settings travel to the other end as a command, which only an established connection carries.
void ConfigurePeer(_ENetPeer& peer, const EnetOptions& options);

}  // namespace chicane::rooms
