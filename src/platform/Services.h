#pragma once
// The engine services of one Device that game code reaches by interface: the physics world,
// the room networking client, the random source, the progress store, the ad networks. The
// Device's set-up installs every one of them, in one place; a service that a Device goes
// without is installed as none, so that "this Device has no network" is a decision of the
// set-up and never an accident.
//
// A look-up of a service that was never installed is a programming error: it stops the
// program with a message naming the service and the set-up that forgot it.

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace chicane {

class Services {
 public:
  // `setUp` names the function that installs this Device's services, for the error message.
  explicit Services(std::string setUp) : setUp_(std::move(setUp)) {}

  // Installs `service` under `Interface`; nullptr installs none, which Find answers with nullptr.
  template <typename Interface>
  void Provide(Interface* service) {
    services_[typeid(Interface)] = service;
    owned_.erase(typeid(Interface));
  }
  // Installs a service that the Device owns for the rest of its life, replacing whatever
  // served the interface before.
  template <typename Interface>
  Interface& Keep(std::unique_ptr<Interface> service) {
    Interface& kept = *service;
    services_[typeid(Interface)] = &kept;
    owned_[typeid(Interface)] = std::shared_ptr<Interface>(std::move(service));
    return kept;
  }

  // A service every Device of the game has.
  template <typename Interface>
  [[nodiscard]] Interface& Get() const {
    void* service = Lookup(typeid(Interface));
    if (!service) InstalledAsNone(typeid(Interface));
    return *static_cast<Interface*>(service);
  }
  // A service the set-up may have installed as none; the caller then skips the feature.
  template <typename Interface>
  [[nodiscard]] Interface* Find() const {
    return static_cast<Interface*>(Lookup(typeid(Interface)));
  }

  [[nodiscard]] const std::string& setUp() const { return setUp_; }

 private:
  [[nodiscard]] void* Lookup(const std::type_info& type) const;
  [[noreturn]] void InstalledAsNone(const std::type_info& type) const;

  std::string setUp_;
  std::unordered_map<std::type_index, void*> services_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> owned_;
};

}  // namespace chicane
