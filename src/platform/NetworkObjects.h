#pragma once
// Networked objects of one Device: created from templates for the whole room, destroyed for
// the whole room, and scenes loaded with the room's messages held until the new scene runs.
// Reached as runtime().services().Find<NetworkObjects>(); none on a Device whose set-up gave
// it no room networking service.

#include <cstdint>
#include <string_view>

#include "platform/Math.h"
#include "platform/Value.h"

namespace chicane {

class GameObject;
class NetworkView;
class RoomService;

class NetworkObjects {
 public:
  virtual ~NetworkObjects() = default;

  [[nodiscard]] virtual RoomService& rooms() = 0;
  // A copy of the template on every device of the room, owned by this one; nullptr when not
  // in a room or when the content has no such template.
  virtual GameObject* Instantiate(std::string_view templateName, Vector3 position, Quaternion rotation,
                                  std::int32_t group = 0, const Values& data = {}) = 0;
  // Ends the object on every device; only its owner may.
  virtual bool Destroy(GameObject& object) = 0;
  // Loads the scene on this device; the room's messages wait until the scene has started.
  virtual void LoadLevel(std::string_view sceneName) = 0;
  [[nodiscard]] virtual NetworkView* Find(std::int32_t viewId) const = 0;
  // The room's shared clock, seconds.
  [[nodiscard]] virtual double ServerTime() const = 0;

  // Called by NetworkView as it comes and goes.
  virtual void Register(NetworkView& view) = 0;
  virtual void Unregister(NetworkView& view) = 0;
};

}  // namespace chicane
