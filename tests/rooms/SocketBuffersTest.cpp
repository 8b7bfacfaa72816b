/*
 * Raises the socket buffers of a real ENet host on the loopback address three times and compares
 * the sizes reported back. An ask of 0 reads the starting sizes, 1 MiB should grow them, and 64
 * KiB must then change nothing.
 */
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "rooms/SocketBuffers.h"

namespace chicane::rooms {
namespace {

struct Host {
  Host() {
    ENetAddress address{};
    enet_address_set_host(&address, "127.0.0.1");
    // Port 0 lets the system choose a free port, so runs side by side do not collide.
    address.port = 0;
    host = enet_host_create(&address, 1, 2, 0, 0);
  }
  ~Host() {
    if (host != nullptr) enet_host_destroy(host);
  }
  ENetHost* host = nullptr;
};

TEST(SocketBuffers, GrowToWhatIsAskedOrTheSystemsCapAndNeverShrink) {
  ASSERT_EQ(enet_initialize(), 0);
  Host fresh;
  ASSERT_NE(fresh.host, nullptr);
  const SocketBuffers before = RaiseSocketBuffers(*fresh.host, 0);
  ASSERT_GT(before.receiveBytes, 0u) << "ENet's own buffers are read back";

  constexpr std::size_t kAsked = 1024 * 1024;
  const SocketBuffers after = RaiseSocketBuffers(*fresh.host, kAsked);
  EXPECT_GE(after.receiveBytes, before.receiveBytes);
  EXPECT_GE(after.sendBytes, before.sendBytes);
  // The kernel keeps twice what it grants; it grants up to its cap.
  if (after.receiveCap > 0) {
    // With a cap of 212992 bytes the cap is the smaller value, so at least 425984 must be read
    // back.
    EXPECT_GE(after.receiveBytes, 2 * std::min(kAsked, after.receiveCap));
  }
  if (after.sendCap > 0) {
    EXPECT_GE(after.sendBytes, 2 * std::min(kAsked, after.sendCap));
  }

  const SocketBuffers again = RaiseSocketBuffers(*fresh.host, 64 * 1024);
  EXPECT_EQ(again.receiveBytes, after.receiveBytes) << "a smaller ask leaves the buffer as it is";
  EXPECT_EQ(again.sendBytes, after.sendBytes);
}

}  // namespace
}  // namespace chicane::rooms
