/*
 * Reports a fatal fault on standard error and aborts, and makes C++ type names readable for such
 * messages.
 */
#include "platform/ProgrammingError.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace chicane {

void ProgrammingError(std::string_view message) {
  std::fprintf(stderr, "Programming error: %.*s\n", static_cast<int>(message.size()), message.data());
  std::fflush(stderr);
  std::abort();
}

std::string TypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, hence free as the deleter; if it fails, the
  // raw name is returned.
  const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace chicane
