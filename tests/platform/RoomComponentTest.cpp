// The room plumbing that the lobby and the race managers share: notifications from
// ListenToRoom until the component ends, calls to every device's copy, and a Device whose
// set-up gave it no room service.

#include "platform/RoomComponent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/NetworkBridge.h"
#include "platform/NetworkView.h"
#include "rooms/LoopbackHub.h"
#include "rooms/RoomClient.h"
#include "support/TestDevice.h"

namespace chicane::test {
namespace {

// Writes what reaches it to a journal that outlives it.
class Follower : public RoomComponent {
 public:
  Journal* heard = nullptr;
  Follower() {
    HandleRemote("Wave", RemoteSender::Anyone, [this](const Values&) { heard->push_back("Wave"); });
  }
  bool Wave() { return SendToAll("Wave"); }
  [[nodiscard]] bool HasRoomService() const { return roomService() != nullptr; }

 protected:
  void Start() override { ListenToRoom(); }
  void OnJoinedLobby() override { heard->push_back("OnJoinedLobby"); }
  void OnJoinedRoom() override { heard->push_back("OnJoinedRoom"); }
};

class RoomComponents : public ::testing::Test {
 protected:
  rooms::LoopbackHub hub;
  TestDevice t;
  Journal heard;

  Follower& Add(Device& device, bool withView) {
    GameObject& o = device.scene().CreateObject("Follower");
    if (withView) o.AddComponent<NetworkView>();
    auto& f = o.AddComponent<Follower>();
    f.heard = &heard;
    return f;
  }
  template <typename F>
  bool StepUntil(F done) {
    for (int i = 0; i < 300 && !done(); ++i) {
      hub.Step(t.device->time().unscaledTime);
      t.device->Frame(0.02f);
    }
    return done();
  }
};

TEST_F(RoomComponents, HearTheRoomFromStartUntilTheyEnd) {
  NetworkBridge& net = NetworkBridge::Install(t.Start(), std::make_unique<rooms::RoomClient>(hub.NewTransport(), "A"));
  Follower& follower = Add(*t.device, true);
  t.device->Frame(0.02f);  // Start
  ASSERT_TRUE(net.rooms().Connect("v1"));
  ASSERT_TRUE(StepUntil([&] { return net.rooms().IsConnected(); }));
  net.rooms().JoinLobby();
  ASSERT_TRUE(StepUntil([&] { return net.rooms().InLobby(); }));
  EXPECT_EQ(heard, (Journal{"OnJoinedLobby"}));

  t.device->scene().Destroy(follower.gameObject());
  t.device->Frame(0.02f);
  net.rooms().CreateRoom("R", {});
  ASSERT_TRUE(StepUntil([&] { return net.rooms().InRoom(); }));
  EXPECT_EQ(heard, (Journal{"OnJoinedLobby"}));  // a listener left behind would be a dangling one
}

TEST_F(RoomComponents, SendToAllRunsHereOfflineAndNeedsANetworkedIdentity) {
  Device& device = t.Start();
  device.services().Provide<NetworkObjects>(nullptr);
  device.services().Provide<RoomService>(nullptr);
  Follower& bare = Add(device, false);
  Follower& viewed = Add(device, true);
  device.Frame(0.02f);  // both listen: without a room service, to nothing
  EXPECT_FALSE(bare.HasRoomService());
  EXPECT_FALSE(bare.Wave());
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(viewed.Wave());
  EXPECT_EQ(heard, (Journal{"Wave"}));
}

}  // namespace
}  // namespace chicane::test
