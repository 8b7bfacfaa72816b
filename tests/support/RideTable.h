#pragma once
// Players' Devices for whole free rides in one process: the game's content, one in-process
// room server, and each player's profile in memory, ridden together by a FreeRideSession
// that prints into memory.

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/FreeRideSession.h"
#include "engine/ContentLibrary.h"
#include "engine/Device.h"
#include "platform/ComponentRegistry.h"
#include "platform/rooms/RoomService.h"
#include "rooms/LoopbackHub.h"

namespace chicane::test {

// Whether `d` logged exactly `line`.
[[nodiscard]] inline bool Logged(Device& d, const std::string& line) {
  const auto& lines = d.log().Lines();
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class RideTable {
 public:
  static constexpr float kFrameSeconds = 1.0f / 60.0f;

  // One Device per name, each with the car `car` selected and open.
  explicit RideTable(const std::vector<std::string>& names, std::int32_t car = 0);
  ~RideTable();
  RideTable(const RideTable&) = delete;
  RideTable& operator=(const RideTable&) = delete;

  // The session over every Device, printing into printed().
  app::FreeRideSession& Ride(app::FreeRideOptions options);
  // Frames of the session until `done` holds or `seconds` of game time have passed.
  template <typename Done>
  bool StepUntil(Done done, double seconds) {
    for (double t = 0; t < seconds; t += kFrameSeconds) {
      if (done()) return true;
      session_->Frame(kFrameSeconds);
    }
    return done();
  }

  [[nodiscard]] Device& device(std::size_t i) { return *devices_[i]; }
  [[nodiscard]] std::size_t size() const { return devices_.size(); }
  [[nodiscard]] std::string printed();
  [[nodiscard]] static RoomService& rooms(Device& d);

 private:
  ContentLibrary content_;
  ComponentRegistry registry_;
  rooms::LoopbackHub hub_;
  std::vector<std::unique_ptr<Device>> devices_;
  std::unique_ptr<app::FreeRideSession> session_;
  char* printed_ = nullptr;
  std::size_t printedSize_ = 0;
  std::FILE* out_ = nullptr;
};

}  // namespace chicane::test
