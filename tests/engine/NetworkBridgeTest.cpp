// Devices joined through the room service: copies of networked objects, remote calls by
// name, state streams, and scene loads that hold the room's messages.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TestDevice.h"
#include "engine/NetworkBridge.h"
#include "platform/NetworkView.h"
#include "platform/StreamObserver.h"
#include "platform/ViewStream.h"
#include "rooms/LoopbackHub.h"
#include "rooms/RoomClient.h"

namespace chicane::test {
namespace {

// Streams its node's position; counts the calls that reach it by name.
class Mover : public Component, public StreamObserver {
 public:
  std::vector<std::string> calls;
  std::int32_t createdBy = -1;
  Mover() {
    Handle("Honk", &Mover::Honk);
    Handle("OnNetworkInstantiate", [this](const Values& a) { createdBy = ArgOr<std::int32_t>(a, 0, -2); });
  }
  void Honk(std::string who) { calls.push_back(who); }
  void OnSerializeView(ViewStream& stream) override {
    Vector3 p = transform().position();
    stream.Serialize(p);
    if (stream.isReading()) transform().SetPosition(p);
  }
};

// The lobby's part: loads the race for the room when told to.
class Loader : public Component {
 public:
  Loader() {
    Handle("LoadRace", [this](const Values&) { runtime().services().Get<NetworkObjects>()->LoadLevel("Race"); });
  }
};

class Bridged : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.02f;
  rooms::LoopbackHub hub{rooms::LoopbackOptions{.seed = 7, .minDelay = 0.03, .maxDelay = 0.06}};
  TestDevice a, b;
  NetworkBridge* netA = nullptr;
  NetworkBridge* netB = nullptr;

  void SetUp() override {
    for (TestDevice* t : {&a, &b}) {
      t->registry.Register<Mover>("Mover");
      t->registry.Register<Loader>("Loader");
      t->content.AddTemplate("Car0", Doc("templates/Car0.json", R"({"object": {"name": "Car0",
          "components": [{"type": "NetworkView"}, {"type": "Mover"}]}})"));
      t->content.AddScene("Race", Doc("scenes/Race.json", R"({"objects": [{"name": "Manager",
          "components": [{"type": "NetworkView", "fields": {"viewId": 5}}, {"type": "Mover"}]}]})"));
      t->content.AddScene("Menu", Doc("scenes/Menu.json", R"({"objects": [{"name": "Lobby",
          "components": [{"type": "NetworkView", "fields": {"viewId": 3}}, {"type": "Loader"}]}]})"));
    }
    netA = &NetworkBridge::Install(a.Start(), std::make_unique<rooms::RoomClient>(hub.NewTransport(), "A"));
    netB = &NetworkBridge::Install(b.Start(), std::make_unique<rooms::RoomClient>(hub.NewTransport(), "B"));
    a.device->LoadSceneNow("Menu");
    b.device->LoadSceneNow("Menu");
    for (NetworkBridge* n : {netA, netB}) {
      ASSERT_TRUE(n->rooms().Connect("v1"));
    }
    ASSERT_TRUE(StepUntil([&] { return netA->rooms().IsConnected() && netB->rooms().IsConnected(); }));
    netA->rooms().JoinLobby();
    netB->rooms().JoinLobby();
    ASSERT_TRUE(StepUntil([&] { return netA->rooms().InLobby() && netB->rooms().InLobby(); }));
    netA->rooms().CreateRoom("R", {});
    ASSERT_TRUE(StepUntil([&] { return netA->rooms().InRoom(); }));
    netB->rooms().JoinRoom("R");
    ASSERT_TRUE(StepUntil([&] { return netB->rooms().InRoom() && netA->rooms().PlayerList().size() == 2; }));
  }

  void Step() {
    hub.Step(a.device->time().unscaledTime);
    a.device->Frame(kFrame);
    b.device->Frame(kFrame);
  }
  template <typename F>
  bool StepUntil(F done, int maxFrames = 300) {
    for (int i = 0; i < maxFrames && !done(); ++i) Step();
    return done();
  }
  template <typename T>
  static T* Find(TestDevice& t) {
    return t.device->scene().FindObjectOfType<T>();
  }
};

TEST_F(Bridged, CreationsCopyToTheRoomWithTheirOwnerAndStreamTheirState) {
  GameObject* car = netA->Instantiate("Car0", {1, 0, 0}, Quaternion::Identity(), 0, {});
  ASSERT_NE(car, nullptr);
  EXPECT_TRUE(car->GetComponent<NetworkView>()->IsMine());
  const std::int32_t actorA = netA->rooms().LocalPlayer().actorNumber;
  EXPECT_EQ(car->GetComponent<Mover>()->createdBy, actorA);

  ASSERT_TRUE(StepUntil([&] { return Find<Mover>(b) != nullptr; }));
  Mover& copy = *Find<Mover>(b);
  EXPECT_FALSE(copy.GetComponent<NetworkView>()->IsMine());
  EXPECT_EQ(copy.createdBy, actorA);
  EXPECT_EQ(copy.transform().position(), (Vector3{1, 0, 0})) << "a copy starts at its creation pose";

  car->transform().SetPosition({4, 0, 2});
  ASSERT_TRUE(StepUntil([&] { return copy.transform().position() == Vector3{4, 0, 2}; }));

  ASSERT_TRUE(netA->Destroy(*car));
  ASSERT_TRUE(StepUntil([&] { return Find<Mover>(b) == nullptr; }));
}

TEST_F(Bridged, CallsThroughAViewReachTheSameObjectEverywhereAndTheSenderAtOnce) {
  GameObject* car = netA->Instantiate("Car0", {}, Quaternion::Identity(), 0, {});
  ASSERT_NE(car, nullptr);
  // Sent in the same frame as the creation: the copy must exist before the call arrives.
  ASSERT_TRUE(car->GetComponent<NetworkView>()->Rpc("Honk", TargetGroup::All, {std::string("a")}));
  EXPECT_EQ(car->GetComponent<Mover>()->calls, std::vector<std::string>{"a"});
  ASSERT_TRUE(StepUntil([&] { return Find<Mover>(b) && !Find<Mover>(b)->calls.empty(); }));
  EXPECT_EQ(Find<Mover>(b)->calls, std::vector<std::string>{"a"});

  Find<Mover>(b)->GetComponent<NetworkView>()->Rpc("Honk", TargetGroup::Others, {std::string("b")});
  ASSERT_TRUE(StepUntil([&] { return car->GetComponent<Mover>()->calls.size() == 2; }));
  EXPECT_EQ(Find<Mover>(b)->calls.size(), 1u) << "Others leaves out the sender";
}

TEST_F(Bridged, ADeviceThatLoadsLateStillGetsEveryCallSentAfterItsLoadWasRequested) {
  // A tells the room to load and loads at once; its first call in the new scene reaches B
  // in the same delivery as the load request, before B has the scene.
  a.device->scene().Find("Lobby")->GetComponent<NetworkView>()->Rpc("LoadRace", TargetGroup::All);
  Step();
  ASSERT_EQ(a.device->sceneName(), "Race");
  ASSERT_EQ(b.device->sceneName(), "Menu");
  Find<Mover>(a)->GetComponent<NetworkView>()->Rpc("Honk", TargetGroup::All, {std::string("go")});
  ASSERT_TRUE(StepUntil([&] { return b.device->sceneName() == "Race" && Find<Mover>(b) &&
                                     !Find<Mover>(b)->calls.empty(); }));
  EXPECT_EQ(Find<Mover>(b)->calls, std::vector<std::string>{"go"});
  EXPECT_FALSE(netB->rooms().HoldsMessages());
}

TEST_F(Bridged, ACreationInTheFirstFrameOfALoadedSceneIsMadeAtOnce) {
  // A race scene's first frame creates the player's car while the room's messages are still
  // held for the load: the creator gets its object back all the same.
  a.device->scene().Find("Lobby")->GetComponent<NetworkView>()->Rpc("LoadRace", TargetGroup::All);
  Step();
  ASSERT_EQ(a.device->sceneName(), "Race");
  ASSERT_TRUE(netA->rooms().HoldsMessages());
  GameObject* car = netA->Instantiate("Car0", {2, 0, 0}, Quaternion::Identity(), 0, {});
  ASSERT_NE(car, nullptr);
  EXPECT_TRUE(car->GetComponent<NetworkView>()->IsMine());
  EXPECT_TRUE(StepUntil([&] { return b.device->scene().Find("Car0") != nullptr; }));
}

TEST_F(Bridged, ALoadOfASceneThatIsNotThereHoldsNothingBack) {
  netB->LoadLevel("Nowhere");
  Step();
  EXPECT_EQ(b.device->sceneName(), "Menu");
  EXPECT_FALSE(netB->rooms().HoldsMessages());
  EXPECT_THAT(b.Take(), ::testing::Contains(::testing::HasSubstr("'Nowhere'")));
  ASSERT_NE(netA->Instantiate("Car0", {}, Quaternion::Identity(), 0, {}), nullptr);
  EXPECT_TRUE(StepUntil([&] { return b.device->scene().Find("Car0") != nullptr; }));
}

}  // namespace
}  // namespace chicane::test
