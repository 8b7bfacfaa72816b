#pragma once
// Game Devices for the race, network and social tests: each wired as the program wires a
// player's Device, joined in one room over the in-process transport, or left offline. The
// car template "Car" carries what a race car carries; the tests build the track in code.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "engine/ContentLibrary.h"
#include "engine/Device.h"
#include "platform/NetworkObjects.h"
#include "platform/NetworkView.h"
#include "rooms/LoopbackHub.h"
#include "rooms/RoomClient.h"

namespace chicane::test {

inline nlohmann::json WheelObject(const std::string& name, float x, float z) {
  return {{"name", name}, {"position", {x, 0, z}}, {"components", {{{"type", "WheelCollider"}}}}};
}

// A car: body, chassis, four wheels, vehicle controller, and the race, sync and plate
// components; the plate is a picture and a name over the car.
inline nlohmann::json CarTemplate() {
  using nlohmann::json;
  json controller = {{"type", "VehicleController"},
                     {"fields",
                      {{"frontLeftWheel", "FL"}, {"frontRightWheel", "FR"}, {"rearLeftWheel", "RL"},
                       {"rearRightWheel", "RR"}, {"frontLeftCollider", "FL"}, {"frontRightCollider", "FR"},
                       {"rearLeftCollider", "RL"}, {"rearRightCollider", "RR"}}}};
  json plate = {{"name", "Plate"},
                {"position", {0, 2, 0}},
                {"children",
                 {{{"name", "Picture"}, {"components", {{{"type", "Renderer"}}}}},
                  {{"name", "Name"}, {"components", {{{"type", "Text3D"}}}}}}}};
  return {{"object",
           {{"name", "Car"},
            {"components",
             {{{"type", "NetworkView"}},
              {{"type", "Rigidbody"}, {"fields", {{"mass", 1200}}}},
              {{"type", "Collider"}, {"fields", {{"size", {1.8, 0.7, 4.2}}, {"center", {0, 0.25, 0}}}}},
              controller,
              {{"type", "CarRaceControl"}},
              {{"type", "CarGUI"}},
              {{"type", "PlayerAvatar"},
               {"fields", {{"avatar", "Plate/Picture"}, {"Name", "Plate/Name"}, {"texture", "defaultAvatar"}}}},
              {{"type", "NetworkCar"}},
              {{"type", "Odometer"}}}},
            {"children",
             {WheelObject("FL", -0.8f, 1.3f), WheelObject("FR", 0.8f, 1.3f), WheelObject("RL", -0.8f, -1.3f),
              WheelObject("RR", 0.8f, -1.3f), plate}}}}};
}

class RoomDevices {
 public:
  static constexpr float kFrame = 0.02f;

  ComponentRegistry registry;
  ContentLibrary content;
  rooms::LoopbackHub hub;
  std::vector<std::unique_ptr<Device>> devices;
  // When set, each Device added has a games service over the connection this makes, named "hub".
  std::function<std::unique_ptr<rooms::ClientTransport>()> gamesConnection;

  // `serverLog` hears the room server's lines: refusals and dropped clients.
  explicit RoomDevices(rooms::LoopbackOptions network = {}, rooms::ServerLimits limits = {},
                       rooms::RoomServer::LogSink serverLog = [](std::string_view) {})
      : hub(network, limits, std::move(serverLog)) {
    app::RegisterGameComponents(registry);
    content.AddTemplate("Car", {"templates/Car.json", CarTemplate()});
    content.AddScene("Track", {"scenes/Track.json", nlohmann::json::parse(R"({"objects": [{"name": "Ground",
        "position": [0, -0.5, 0], "components": [{"type": "Collider", "fields": {"size": [400, 1, 400]}}]}]})")});
    for (int i = 0; i < 4; ++i) content.AddSprite("icon" + std::to_string(i));
  }

  // A Device of the player `name`, connected to nothing yet, in the scene "Track": flat ground.
  Device& Add(const std::string& name) {
    app::PlayerDeviceOptions options;
    options.content = &content;
    options.registry = &registry;
    options.rooms = std::make_unique<rooms::RoomClient>(hub.NewTransport(), name);
    options.seed = devices.size() + 1;
    if (gamesConnection) {
      options.games = gamesConnection();
      options.gamesAddress = "hub";
    }
    devices.push_back(app::MakePlayerDevice(std::move(options)));
    devices.back()->LoadSceneNow("Track");
    return *devices.back();
  }

  // Every Device added so far in one room; the first creates it and is the master client.
  void JoinRoom() {
    for (auto& d : devices) ASSERT_TRUE(rooms(*d).Connect("v1"));
    ASSERT_TRUE(StepUntil([&] { return All([&](Device& d) { return rooms(d).IsConnected(); }); }));
    for (auto& d : devices) rooms(*d).JoinLobby();
    ASSERT_TRUE(StepUntil([&] { return All([&](Device& d) { return rooms(d).InLobby(); }); }));
    rooms(*devices[0]).CreateRoom("R", {});
    ASSERT_TRUE(StepUntil([&] { return rooms(*devices[0]).InRoom(); }));
    for (std::size_t i = 1; i < devices.size(); ++i) rooms(*devices[i]).JoinRoom("R");
    ASSERT_TRUE(StepUntil([&] {
      return All([&](Device& d) { return rooms(d).InRoom() && rooms(d).PlayerList().size() == devices.size(); });
    }));
  }

  [[nodiscard]] static NetworkObjects& net(Device& d) { return d.services().Get<NetworkObjects>(); }
  [[nodiscard]] static RoomService& rooms(Device& d) { return net(d).rooms(); }

  void Step() {
    hub.Step(devices[0]->time().unscaledTime);
    for (auto& d : devices) d->Frame(kFrame);
  }
  void Steps(int count) {
    for (int i = 0; i < count; ++i) Step();
  }
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 500) {
    for (int i = 0; i < maxFrames && !done(); ++i) Step();
    return done();
  }

  // The object `creator` makes through the room and its copy on `other` once that has
  // arrived (nullptr when it did not). Without `stepCreator` only the hub and `other` run, so
  // the creator sends no state.
  std::pair<GameObject*, GameObject*> CreateWithCopy(Device& creator, Device& other, std::string_view templateName,
                                                     Vector3 at, Quaternion rotation, bool stepCreator = true) {
    GameObject* object = net(creator).Instantiate(templateName, at, rotation);
    if (!object) return {};
    const std::int32_t id = object->GetComponent<NetworkView>()->viewId;
    for (int i = 0; i < 100 && !Copy(other, id); ++i) {
      if (stepCreator) {
        Step();
      } else {
        hub.Step(other.time().unscaledTime);
        other.Frame(kFrame);
      }
    }
    return {object, Copy(other, id)};
  }

  // The copy on `d` of the object that another Device created with view id `viewId`.
  [[nodiscard]] static GameObject* Copy(Device& d, std::int32_t viewId) {
    NetworkView* view = net(d).Find(viewId);
    return view ? &view->gameObject() : nullptr;
  }

 private:
  bool All(const std::function<bool(Device&)>& f) {
    for (auto& d : devices) {
      if (!f(*d)) return false;
    }
    return true;
  }
};

// The master client and one more player in a room.
class TwoPlayers : public ::testing::Test {
 protected:
  RoomDevices room;
  Device* master = nullptr;
  Device* player = nullptr;

  void SetUp() override {
    master = &room.Add("Master");
    player = &room.Add("Player");
    ASSERT_NO_FATAL_FAILURE(room.JoinRoom());
  }
};

}  // namespace chicane::test
