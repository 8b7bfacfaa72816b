/*
 * Seats players at one in-process hub and runs their games in lockstep on a shared virtual clock.
 * Joining builds a Device with its own profile, room client and seed, and starts a RaceSession
 * that prints into memory. Each step serves the hub first, then gives every running seat one
 * frame. A session uses its Device and its output stream, so it is torn down before them.
 */
#include "support/GameTable.h"

#include "engine/MemoryPreferences.h"
#include "platform/NetworkObjects.h"
#include "platform/PreferenceKeys.h"
#include "progress/CarSelection.h"
#include "rooms/RoomClient.h"
#include "tuning/TuningManagerCar.h"

namespace chicane::test {

// The memory stream brings the buffer pointer and size up to date only on a flush or close, so it
// is flushed before they are read.
std::string Seat::Printed() {
  std::fflush(out);
  return {printed, printedSize};
}

RaceManager* Seat::manager() const { return device->scene().FindObjectOfType<RaceManager>(); }

RoomService& Seat::rooms() const { return device->services().Get<NetworkObjects>().rooms(); }

GameTable::GameTable(rooms::LoopbackOptions network)
    : content_(ContentLibrary::FromFolder(ContentLibrary::DefaultFolder())), hub_(network) {
  app::RegisterGameComponents(registry_);
}

GameTable::~GameTable() {
  for (auto& seat : seats) {
    seat->session.reset();
    seat->device.reset();
    // Closed before the buffer is freed, since closing still writes to it. A crashed seat also
    // gets here with its stream open, so its output stays readable until then.
    std::fclose(seat->out);
    std::free(seat->printed);
  }
}

Seat& GameTable::Join(const std::string& name, app::RaceSessionOptions options, const Garage& garage) {
  auto prefs = std::make_unique<MemoryPreferences>();
  prefs->SetString("PlayerName", name);
  prefs->SetInt("SelectedCarIndex", garage.car);
  prefs->SetInt(keys::CarOpen(garage.car), 1);  // bought in the garage
  prefs->SetString(keys::InstalledParts(garage.car), garage.installedParts);
  prefs->SetInt(keys::CarColor(garage.car), garage.color);
  prefs->SetInt(keys::RimColor(garage.car), garage.rimColor);
  return Join(name, std::move(options), std::move(prefs));
}

Seat& GameTable::Join(const std::string& name, app::RaceSessionOptions options, std::unique_ptr<Preferences> prefs) {
  auto seat = std::make_unique<Seat>();
  app::PlayerDeviceOptions d;
  d.content = &content_;
  d.registry = &registry_;
  d.prefs = std::move(prefs);
  d.rooms = std::make_unique<rooms::RoomClient>(hub_.NewTransport(), name);
  // Counts up from 11, so seats differ in their random numbers but a test repeats them in the same
  // joining order.
  d.seed = nextSeed_++;
  seat->device = app::MakePlayerDevice(std::move(d));
  // The stream keeps the addresses of these two fields. They stay valid because the Seat lives on
  // the heap and only its pointer moves into `seats`.
  seat->out = open_memstream(&seat->printed, &seat->printedSize);
  seat->session = std::make_unique<app::RaceSession>(*seat->device, nullptr, std::move(options), seat->out);
  seat->session->Begin();
  seats.push_back(std::move(seat));
  return *seats.back();
}

void GameTable::Step() {
  hub_.Step(now_);
  for (auto& seat : seats) {
    if (!seat->stalled && !seat->crashed) seat->session->Frame(kFrameSeconds);
  }
  now_ += kFrameSeconds;
}

bool GameTable::AllOver() const {
  for (const auto& seat : seats) {
    // The crashed flag is tested first because such a seat has no session; a stalled seat still
    // counts as unfinished.
    if (!seat->crashed && !seat->session->over()) return false;
  }
  return true;
}

void GameTable::Crash(Seat& seat) {
  seat.session.reset();
  seat.device.reset();
  seat.crashed = true;
}

}  // namespace chicane::test
