/*
 * Builds one Device per player name over shared content, one registry and one room hub, then runs
 * them in a session that prints to a memory stream. Ride must come before StepUntil, which steps
 * the session Ride creates.
 */
#include "support/RideTable.h"

#include <cstdlib>

#include "app/GameSetup.h"
#include "engine/MemoryPreferences.h"
#include "platform/NetworkObjects.h"
#include "platform/PreferenceKeys.h"
#include "rooms/RoomClient.h"

namespace chicane::test {

RideTable::RideTable(const std::vector<std::string>& names, std::int32_t car)
    : content_(ContentLibrary::FromFolder(ContentLibrary::DefaultFolder())), hub_(rooms::LoopbackOptions{.seed = 7}) {
  app::RegisterGameComponents(registry_);
  std::uint64_t seed = 21;
  for (const std::string& name : names) {
    auto prefs = std::make_unique<MemoryPreferences>();
    prefs->SetString(keys::PlayerName, name);
    prefs->SetInt(keys::SelectedCarIndex, car);
    prefs->SetInt(keys::CarOpen(car), 1);
    app::PlayerDeviceOptions d;
    d.content = &content_;
    d.registry = &registry_;
    d.prefs = std::move(prefs);
    d.rooms = std::make_unique<rooms::RoomClient>(hub_.NewTransport(), name);
    // Each Device gets its own seed: three names get 21, 22 and 23.
    d.seed = seed++;
    devices_.push_back(app::MakePlayerDevice(std::move(d)));
  }
  out_ = open_memstream(&printed_, &printedSize_);
}

RideTable::~RideTable() {
  // The session was given raw Device pointers and the stream, so it goes first; fclose still uses
  // the buffer, so free comes last.
  session_.reset();
  devices_.clear();
  std::fclose(out_);
  std::free(printed_);
}

app::FreeRideSession& RideTable::Ride(app::FreeRideOptions options) {
  std::vector<Device*> devices;
  for (auto& d : devices_) devices.push_back(d.get());
  session_ = std::make_unique<app::FreeRideSession>(std::move(devices), &hub_, options, out_);
  session_->Begin();
  return *session_;
}

std::string RideTable::printed() {
  // Flushing updates printed_ and printedSize_; the buffer may move as it grows.
  std::fflush(out_);
  return {printed_, printedSize_};
}

RoomService& RideTable::rooms(Device& d) { return d.services().Get<NetworkObjects>().rooms(); }

}  // namespace chicane::test
