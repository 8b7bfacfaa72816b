/*
 * Offers the same operations as WireWriter, so a Serialize function can run against either, and
 * adds each encoded length to one running total. A false result means a value was over its limit;
 * the total then holds what was counted before it. The total is not reset, so each separate
 * measurement needs a new object.
 */
#pragma once
// Counts the bytes that WireWriter would append, without writing them.

#include <cstdint>
#include <string>
#include <vector>

#include "rooms/WireWriter.h"

namespace chicane::rooms {

class WireMeasurer {
 public:
  static constexpr bool kReading = false;

  [[nodiscard]] std::size_t Bytes() const { return bytes_; }

  bool U8(std::uint8_t&) { return Add(1); }
  bool Bool(bool&) { return Add(1); }
  bool VarU32(std::uint32_t& v) {
    std::uint32_t x = v;
    std::size_t n = 1;
    // Seven bits go in a byte: 300 shifts once to 2 and counts two bytes.
    while (x >= 0x80) {
      x >>= 7;
      ++n;
    }
    return Add(n);
  }
  bool VarI32(std::int32_t& v) {
    // Zigzag turns -1 into 1, one byte instead of five.
    std::uint32_t z = ZigZag(v);
    return VarU32(z);
  }
  bool F32(float&) { return Add(4); }
  bool F64(double&) { return Add(8); }
  bool String(std::string& v, std::size_t maxBytes) {
    if (v.size() > maxBytes) return false;
    std::uint32_t n = static_cast<std::uint32_t>(v.size());
    return VarU32(n) && Add(v.size());
  }
  bool Blob(std::vector<std::uint8_t>& v, std::size_t maxBytes) {
    if (v.size() > maxBytes) return false;
    std::uint32_t n = static_cast<std::uint32_t>(v.size());
    return VarU32(n) && Add(v.size());
  }
  bool Count(std::size_t& n, std::size_t max) {
    if (n > max) return false;
    std::uint32_t c = static_cast<std::uint32_t>(n);
    return VarU32(c);
  }
  template <typename E>
  bool Enum(E& v, E last) {
    return static_cast<std::uint32_t>(v) <= static_cast<std::uint32_t>(last) && Add(1);
  }

 private:
  bool Add(std::size_t n) {
    bytes_ += n;
    return true;
  }

  std::size_t bytes_ = 0;
};

}  // namespace chicane::rooms
