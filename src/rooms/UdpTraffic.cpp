/*
 * Copies ENet's running totals into UdpTraffic, in the order of its fields.
 */
#include "rooms/UdpTraffic.h"

#include <enet/enet.h>

namespace chicane::rooms {

UdpTraffic TrafficOf(const ENetHost& host) {
  return {host.totalSentData, host.totalSentPackets, host.totalReceivedData, host.totalReceivedPackets};
}

}  // namespace chicane::rooms
