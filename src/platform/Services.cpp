/*
 * Keeps one list entry per interface key, and ends the program with a message when a look-up
 * cannot be met.
 */
#include "platform/Services.h"

#include "platform/ProgrammingError.h"

namespace chicane {

void Services::Install(const void* key, void* service) {
  for (Installed& installed : services_) {
    if (installed.key == key) {
      // Overwriting in place keeps each key unique: Lookup returns the first match, so an appended
      // duplicate would never be found.
      installed.service = service;
      return;
    }
  }
  services_.push_back({key, service});
}

void Services::NeverInstalled(const std::type_info& type) const {
  ProgrammingError("the service " + TypeName(type) + " was never installed on this Device: " + setUp_ +
                   " must install it, or install it as none");
}

void Services::InstalledAsNone(const std::type_info& type) const {
  ProgrammingError("the service " + TypeName(type) + " is needed here, but " + setUp_ + " installed it as none");
}

}  // namespace chicane
