#pragma once

#include <cstddef>

namespace chicane::rooms {

// What one server accepts beyond the per-message limits of the protocol.
struct ServerLimits {
  std::size_t maxRooms = 1000;
  // Token bucket per client: a sustained rate and the burst it may save up. A car at 20
  // states per second with its calls and pings stays far below.
  double messagesPerSecond = 200;
  double messageBurst = 400;
  std::size_t maxPropertiesPerPlayer = 64;
  std::size_t maxCachedCreationsPerRoom = 4096;
  // Networked objects one player may have alive in its room, and the creations it may make:
  // its car, the master's bots on the free places, the pickups the master spawns and the
  // projectiles in flight leave a race far below. A client past either bound is dropped.
  std::size_t maxLiveObjectsPerPlayer = 64;
  double creationsPerSecond = 20;
  double creationBurst = 40;
  // Bytes waiting in a client's connection, sent but not yet taken. A client past it cannot
  // keep up and is dropped, so that nothing is buffered for it without end.
  std::size_t maxQueuedBytesPerClient = 1 << 20;
  // Least time between two room list changes sent to the lobby, seconds: what changes faster
  // is sent together.
  double roomListInterval = 0.2;
  // Seconds between the sends of relayed car states. Every state that reaches the server in
  // one tick goes out at its end, so that ENet packs what one receiver gets into one datagram:
  // a datagram costs the kernel far more than the bytes in it. 0 relays each state at once, as
  // an in-process hub wants, where there are no datagrams to save.
  double stateTick = 0;
};

// The state tick of a server on a network: one datagram per receiver for the states its three
// rivals send at the game's 20 per second, for half a tick of added delay on average.
inline constexpr double kNetworkStateTick = 0.05;

}  // namespace chicane::rooms
