// Devices joined through the room service: copies of networked objects, remote calls by
// name, state streams, and scene loads that hold the room's messages.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/NetworkBridge.h"
#include "platform/NetworkCreationObserver.h"
#include "platform/NetworkView.h"
#include "platform/StreamObserver.h"
#include "platform/ViewStream.h"
#include "rooms/LoopbackHub.h"
#include "rooms/RoomClient.h"
#include "support/TestDevice.h"

namespace chicane::test {
namespace {

// Streams its node's position; counts the calls that reach it by name.
class Mover : public Component, public StreamObserver, public NetworkCreationObserver {
 public:
  std::vector<std::string> calls;
  std::int32_t createdBy = -1;
  Mover() { HandleRemote("Honk", RemoteSender::Anyone, &Mover::Honk); }
  void Honk(std::string who) { calls.push_back(who); }
  void OnNetworkInstantiate(std::int32_t creator) override { createdBy = creator; }
  void OnSerializeView(ViewStream& stream) override {
    Vector3 p = transform().position();
    stream.Serialize(p);
    if (stream.isReading()) transform().SetPosition(p);
  }
};

// Counts what reaches it: a message handler that no remote call may run, and one remote
// operation for each kind of sender, and a marker that tells a test the calls before it are in.
class Guarded : public Component {
 public:
  std::vector<std::string> ran;
  Guarded() {
    Handle("Paint", [this](const Values&) { ran.emplace_back("Paint"); });
    for (const auto& [name, from] : {std::pair{"ByAnyone", RemoteSender::Anyone}, std::pair{"ByMaster", RemoteSender::Master},
                                     std::pair{"ByOwner", RemoteSender::Owner}, std::pair{"Marker", RemoteSender::Anyone}}) {
      HandleRemote(name, from, [this, op = std::string(name)](const Values&) { ran.push_back(op); });
    }
  }
};

// The lobby's part: loads the race for the room when told to.
class Loader : public Component {
 public:
  Loader() {
    HandleRemote("LoadRace", RemoteSender::Anyone,
                 [this](const Values&) { runtime().services().Get<NetworkObjects>().LoadLevel("Race"); });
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
      t->registry.Register<Guarded>("Guarded");
      t->content.AddTemplate("Car0", Doc("templates/Car0.json", R"({"object": {"name": "Car0",
          "components": [{"type": "NetworkView"}, {"type": "Mover"}, {"type": "Guarded"}]}})"));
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
  RoomService& rooms(TestDevice& t) const { return &t == &a ? netA->rooms() : netB->rooms(); }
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

// B plays the hostile peer: it calls, through its copy, what A's car has but never declared
// remote. Each call is dropped on A with a line naming it and B, and changes nothing.
TEST_F(Bridged, ACallToAnOperationNotDeclaredRemoteIsDroppedAndLogged) {
  GameObject* car = netA->Instantiate("Car0", {}, Quaternion::Identity(), 0, {});
  ASSERT_NE(car, nullptr);
  const std::int32_t viewId = car->GetComponent<NetworkView>()->viewId;
  const std::int32_t actorA = netA->rooms().LocalPlayer().actorNumber;
  const std::int32_t actorB = netB->rooms().LocalPlayer().actorNumber;
  ASSERT_TRUE(StepUntil([&] { return Find<Mover>(b) != nullptr; }));
  a.Take();

  const char* forged[] = {"OnNetworkInstantiate", "Paint", "Start", "NobodyHasThis"};
  for (const char* operation : forged) {
    ASSERT_TRUE(netB->rooms().RemoteCall(viewId, operation, TargetGroup::Others, {actorB}));
  }
  ASSERT_TRUE(netB->rooms().RemoteCall(viewId, "Honk", TargetGroup::Others, {std::string("b")}));
  ASSERT_TRUE(StepUntil([&] { return !car->GetComponent<Mover>()->calls.empty(); }));

  EXPECT_EQ(car->GetComponent<Mover>()->createdBy, actorA) << "the creation notice is the engine's alone";
  EXPECT_TRUE(car->GetComponent<Guarded>()->ran.empty()) << "a message handler is not a remote operation";
  EXPECT_EQ(car->GetComponent<Mover>()->calls, std::vector<std::string>{"b"}) << "a declared one still runs";
  const auto lines = a.Take();
  for (const char* operation : forged) {
    EXPECT_THAT(lines, ::testing::Contains("Dropped remote call '" + std::string(operation) + "' from actor " +
                                           std::to_string(actorB) + ": 'Car0' has no such remote operation"));
  }
  EXPECT_EQ(car->SendMessage("Paint"), 1) << "messages on the device itself still reach it";
}

// A is the master client; the car is B's. Each declared sender rule runs the call from the
// allowed player alone and refuses it, with a log line, from the other.
TEST_F(Bridged, ARemoteOperationRunsOnlyFromTheSenderItIsDeclaredFor) {
  GameObject* car = netB->Instantiate("Car0", {}, Quaternion::Identity(), 0, {});
  ASSERT_NE(car, nullptr);
  const std::int32_t viewId = car->GetComponent<NetworkView>()->viewId;
  ASSERT_TRUE(StepUntil([&] { return Find<Guarded>(a) != nullptr; }));
  Guarded& onA = *Find<Guarded>(a);
  Guarded& onB = *car->GetComponent<Guarded>();
  ASSERT_TRUE(netA->rooms().IsMasterClient());

  struct Case {
    const char* operation;
    bool fromMaster;  // sent by A, else by B
    bool runs;
    const char* refusal;  // the receiver's log line after "Refused remote call ... from actor N: "
  };
  const Case cases[] = {
      {"ByAnyone", true, true, nullptr},
      {"ByAnyone", false, true, nullptr},
      {"ByMaster", true, true, nullptr},
      {"ByMaster", false, false, "only the master client may send it"},
      {"ByOwner", false, true, nullptr},
      {"ByOwner", true, false, "only the owner of 'Car0' may send it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.operation) + (c.fromMaster ? " from the master" : " from the owner"));
    TestDevice& sender = c.fromMaster ? a : b;
    TestDevice& receiver = c.fromMaster ? b : a;
    Guarded& there = c.fromMaster ? onB : onA;
    there.ran.clear();
    receiver.Take();
    ASSERT_TRUE(rooms(sender).RemoteCall(viewId, c.operation, TargetGroup::Others, {}));
    // A marker call after it: once the marker is in, the call before it has been handled.
    ASSERT_TRUE(rooms(sender).RemoteCall(viewId, "Marker", TargetGroup::Others, {}));
    ASSERT_TRUE(StepUntil([&] { return !there.ran.empty() && there.ran.back() == "Marker"; }));
    const bool ran = there.ran.size() == 2;
    EXPECT_EQ(ran, c.runs);
    if (c.refusal) {
      const std::int32_t actor = rooms(sender).LocalPlayer().actorNumber;
      EXPECT_THAT(receiver.Take(), ::testing::Contains("Refused remote call '" + std::string(c.operation) +
                                                       "' from actor " + std::to_string(actor) + ": " + c.refusal));
    }
  }
}

}  // namespace
}  // namespace chicane::test
