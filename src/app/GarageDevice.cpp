/*
 * Assembles the options for a Device from the parts of one GarageDevice, lets the caller adjust
 * them, then makes the Device.
 */
#include "app/GarageDevice.h"

#include "app/ProfileStore.h"
#include "rooms/RoomClient.h"

namespace chicane::app {

std::unique_ptr<GarageDevice> OpenGarageDevice(const std::string& data, const std::string& program,
                                               const std::function<void(PlayerDeviceOptions&)>& adjust) {
  auto g = std::make_unique<GarageDevice>();
  std::unique_ptr<Preferences> prefs = OpenProfile(data, program);
  g->content = ContentLibrary::FromFolder(ContentLibrary::DefaultFolder());
  RegisterGameComponents(g->registry);
  PlayerDeviceOptions d;
  // These pointers lead into *g, which stays at one heap address; its device member is declared
  // last, so it is destroyed before them.
  d.content = &g->content;
  d.registry = &g->registry;
  d.prefs = std::move(prefs);
  d.rooms = std::make_unique<rooms::RoomClient>(g->hub.NewTransport(), "Player");
  if (adjust) adjust(d);
  g->device = MakePlayerDevice(std::move(d));
  return g;
}

}  // namespace chicane::app
