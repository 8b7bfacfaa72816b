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
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace chicane {

namespace services_detail {
// One address per interface: components look services up every frame, and hashing a
// type_index hashes the type's name each time.
template <typename Interface>
inline constexpr char kKey = 0;
}  // namespace services_detail

class Services {
 public:
  // `setUp` names the function that installs this Device's services, for the error message.
  explicit Services(std::string setUp) : setUp_(std::move(setUp)) {}

  // Installs `service` under `Interface`; nullptr installs none, which Find answers with nullptr.
  template <typename Interface>
  void Provide(Interface* service) {
    Install(&services_detail::kKey<Interface>, service);
    owned_.erase(&services_detail::kKey<Interface>);
  }
  // Installs a service that the Device owns for the rest of its life, replacing whatever
  // served the interface before.
  template <typename Interface>
  Interface& Keep(std::unique_ptr<Interface> service) {
    Interface& kept = *service;
    Install(&services_detail::kKey<Interface>, &kept);
    owned_[&services_detail::kKey<Interface>] = std::shared_ptr<Interface>(std::move(service));
    return kept;
  }

  // A service every Device of the game has.
  template <typename Interface>
  [[nodiscard]] Interface& Get() const {
    void* service = Lookup(&services_detail::kKey<Interface>, typeid(Interface));
    if (!service) InstalledAsNone(typeid(Interface));
    return *static_cast<Interface*>(service);
  }
  // A service the set-up may have installed as none; the caller then skips the feature.
  template <typename Interface>
  [[nodiscard]] Interface* Find() const {
    return static_cast<Interface*>(Lookup(&services_detail::kKey<Interface>, typeid(Interface)));
  }

  [[nodiscard]] const std::string& setUp() const { return setUp_; }

 private:
  struct Installed {
    const void* key;  // &services_detail::kKey<Interface>
    void* service;    // nullptr: installed as none
  };

  void Install(const void* key, void* service);
  // `type` names the interface in the error message.
  [[nodiscard]] void* Lookup(const void* key, const std::type_info& type) const {
    for (const Installed& installed : services_)
      if (installed.key == key) return installed.service;
    NeverInstalled(type);
  }
  [[noreturn]] void NeverInstalled(const std::type_info& type) const;
  [[noreturn]] void InstalledAsNone(const std::type_info& type) const;

  std::string setUp_;
  // A Device has a score of services, and components look them up every frame: a scan of
  // a short flat list is quicker than a hash and a chase through the buckets.
  std::vector<Installed> services_;
  std::unordered_map<const void*, std::shared_ptr<void>> owned_;
};

}  // namespace chicane
