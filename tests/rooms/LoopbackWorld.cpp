/*
 * Puts clients on one hub and walks them through connecting, the lobby and rooms. Each of these
 * helpers issues a request, then runs frames until the client reports the new state, so the next
 * request starts from there. Call Connect on a device before CreateRoom or JoinRoom.
 */
#include "LoopbackWorld.h"

namespace chicane::rooms::testing {

Device& LoopbackWorld::AddDevice(const std::string& nickname, double clockOffset) {
  auto d = std::make_unique<Device>();
  d->client = std::make_unique<RoomClient>(hub.NewTransport(), nickname);
  d->client->AddListener(&d->events);
  d->clockOffset = clockOffset;
  // The listener pointer and the returned reference both rely on the Device living on the heap:
  // the vector may reallocate, the Device stays put.
  devices.push_back(std::move(d));
  return *devices.back();
}

void LoopbackWorld::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    now += kFrame;
    hub.Step(now);
    for (auto& d : devices) d->client->Service(now + d->clockOffset);
  }
}

void LoopbackWorld::Connect(Device& d, const std::string& version) {
  ASSERT_TRUE(d.client->Connect(version));
  ASSERT_TRUE(StepUntil([&] { return d.client->IsConnected(); }));
  ASSERT_TRUE(d.client->JoinLobby());
  ASSERT_TRUE(StepUntil([&] { return d.client->InLobby(); }));
}

Device& LoopbackWorld::AddConnected(const std::string& nickname, double clockOffset) {
  Device& d = AddDevice(nickname, clockOffset);
  // A failed ASSERT_TRUE leaves only Connect, so the device is returned even when it never
  // connected.
  Connect(d);
  return d;
}

void LoopbackWorld::CreateRoom(Device& d, const std::string& name, int maxPlayers) {
  RoomOptions options;
  options.maxPlayers = maxPlayers;
  ASSERT_TRUE(d.client->CreateRoom(name, options));
  ASSERT_TRUE(StepUntil([&] { return d.client->InRoom(); }));
}

void LoopbackWorld::JoinRoom(Device& d, const std::string& name) {
  ASSERT_TRUE(d.client->JoinRoom(name));
  ASSERT_TRUE(StepUntil([&] { return d.client->InRoom(); }));
}

bool LoopbackWorld::ServerLogHas(const std::string& piece) const {
  for (const std::string& line : serverLog)
    if (line.find(piece) != std::string::npos) return true;
  return false;
}

}  // namespace chicane::rooms::testing
