/*
 * Applies one set of options to a single ENet peer.
 */
#include "rooms/EnetOptions.h"

#include <enet/enet.h>

namespace chicane::rooms {

void ConfigurePeer(ENetPeer& peer, const EnetOptions& options) {
  enet_peer_throttle_configure(&peer, options.throttleIntervalMs, options.throttleAcceleration,
                               options.throttleDeceleration);
  // The zero keeps ENet's default retry limit; a zero time-out would likewise select ENet's
  // default.
  enet_peer_timeout(&peer, 0, options.timeoutMinMs, options.timeoutMaxMs);
  enet_peer_ping_interval(&peer, options.pingIntervalMs);
}

}  // namespace chicane::rooms
