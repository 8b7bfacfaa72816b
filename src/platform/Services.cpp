#include "platform/Services.h"

#include "platform/ProgrammingError.h"

namespace chicane {

void* Services::Lookup(const void* key, const std::type_info& type) const {
  const auto it = services_.find(key);
  if (it == services_.end()) {
    ProgrammingError("the service " + TypeName(type) + " was never installed on this Device: " + setUp_ +
                     " must install it, or install it as none");
  }
  return it->second;
}

void Services::InstalledAsNone(const std::type_info& type) const {
  ProgrammingError("the service " + TypeName(type) + " is needed here, but " + setUp_ + " installed it as none");
}

}  // namespace chicane
