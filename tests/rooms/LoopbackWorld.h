#pragma once
// Several clients and one in-process server on virtual time: every Step advances the clock
// by one frame, steps the hub, then services each client on its own clock.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Recorder.h"
#include "rooms/LoopbackHub.h"
#include "rooms/RoomClient.h"

namespace chicane::rooms::testing {

struct Device {
  Recorder events;
  std::unique_ptr<RoomClient> client;
  double clockOffset = 0;  // this device's clock minus the network's
};

class LoopbackWorld : public ::testing::Test {
 protected:
  static constexpr double kFrame = 0.02;
  static constexpr const char* kVersion = "v1.0";

  explicit LoopbackWorld(LoopbackOptions options = {}, ServerLimits limits = {})
      : hub(options, limits, [this](std::string_view line) { serverLog.emplace_back(line); }) {}

  Device& AddDevice(const std::string& nickname, double clockOffset = 0);
  void Step(int frames = 1);
  // Steps until `done` holds, at most `maxFrames`; the result says whether it did.
  template <typename F>
  bool StepUntil(F done, int maxFrames = 500) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  // Connects and joins the lobby.
  void Connect(Device& d, const std::string& version = kVersion);
  void CreateRoom(Device& d, const std::string& name, int maxPlayers = 4);
  void JoinRoom(Device& d, const std::string& name);
  // A new device, connected and in the lobby.
  Device& AddConnected(const std::string& nickname, double clockOffset = 0);
  [[nodiscard]] bool ServerLogHas(const std::string& piece) const;

  std::vector<std::string> serverLog;
  LoopbackHub hub;
  std::vector<std::unique_ptr<Device>> devices;
  double now = 0;
};

}  // namespace chicane::rooms::testing
