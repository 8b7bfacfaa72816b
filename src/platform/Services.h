#pragma once
// The engine services of one Device that game code reaches by interface: the physics world,
// the room networking client, the ad networks. A service registers under the interface it
// implements; a Device without it answers nullptr, and the caller skips the feature.

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace chicane {

class Services {
 public:
  template <typename Interface>
  void Provide(Interface* service) {
    if (service) services_[typeid(Interface)] = service;
    else services_.erase(typeid(Interface));
  }
  template <typename Interface>
  [[nodiscard]] Interface* Get() const {
    const auto it = services_.find(typeid(Interface));
    return it == services_.end() ? nullptr : static_cast<Interface*>(it->second);
  }
  // A service that the Device owns for the rest of its life: for game-side services that
  // come into being on first use instead of from the program that builds the Device.
  // Replaces whatever served the interface before.
  template <typename Interface>
  Interface& Keep(std::unique_ptr<Interface> service) {
    Interface& kept = *service;
    services_[typeid(Interface)] = &kept;
    owned_[typeid(Interface)] = std::shared_ptr<Interface>(std::move(service));
    return kept;
  }

 private:
  std::unordered_map<std::type_index, void*> services_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> owned_;
};

}  // namespace chicane
