#pragma once
// Log lines built from pieces; the standard library here has no std::format yet.

#include <sstream>
#include <string>

namespace chicane::rooms {

template <typename... Parts>
[[nodiscard]] std::string Cat(const Parts&... parts) {
  std::ostringstream out;
  (out << ... << parts);
  return out.str();
}

}  // namespace chicane::rooms
