#pragma once
// Appends the wire form of values to a buffer. Shares its operations with WireReader and
// WireMeasurer so that one Serialize function per message serves all three; a value beyond its
// limit fails the write just as it would fail the read.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace chicane::rooms {

inline constexpr std::size_t kMaxVarIntBytes = 5;

// Zigzag keeps small negative numbers short.
[[nodiscard]] constexpr std::uint32_t ZigZag(std::int32_t v) {
  return (static_cast<std::uint32_t>(v) << 1) ^ static_cast<std::uint32_t>(v >> 31);
}

// Writes `v` seven bits a byte, least significant first; returns the bytes written.
inline std::size_t WriteVarU32(std::uint32_t v, std::uint8_t (&out)[kMaxVarIntBytes]) {
  std::size_t n = 0;
  while (v >= 0x80) {
    out[n++] = static_cast<std::uint8_t>(v | 0x80);
    v >>= 7;
  }
  out[n++] = static_cast<std::uint8_t>(v);
  return n;
}
inline std::size_t WriteVarI32(std::int32_t v, std::uint8_t (&out)[kMaxVarIntBytes]) { return WriteVarU32(ZigZag(v), out); }

class WireWriter {
 public:
  static constexpr bool kReading = false;

  explicit WireWriter(std::vector<std::uint8_t>& out) : out_(out) {}

  bool U8(std::uint8_t& v) {
    out_.push_back(v);
    return true;
  }
  bool Bool(bool& v) {
    out_.push_back(v ? 1 : 0);
    return true;
  }
  bool VarU32(std::uint32_t& v) {
    std::uint8_t bytes[kMaxVarIntBytes];
    out_.insert(out_.end(), bytes, bytes + WriteVarU32(v, bytes));
    return true;
  }
  bool VarI32(std::int32_t& v) {
    std::uint32_t z = ZigZag(v);
    return VarU32(z);
  }
  bool F32(float& v) { return Fixed(std::bit_cast<std::uint32_t>(v)); }
  bool F64(double& v) { return Fixed(std::bit_cast<std::uint64_t>(v)); }
  bool String(std::string& v, std::size_t maxBytes) {
    if (v.size() > maxBytes) return false;
    std::uint32_t n = static_cast<std::uint32_t>(v.size());
    VarU32(n);
    out_.insert(out_.end(), v.begin(), v.end());
    return true;
  }
  bool Blob(std::vector<std::uint8_t>& v, std::size_t maxBytes) {
    if (v.size() > maxBytes) return false;
    std::uint32_t n = static_cast<std::uint32_t>(v.size());
    VarU32(n);
    out_.insert(out_.end(), v.begin(), v.end());
    return true;
  }
  // Writes a container's size; the caller writes the elements.
  bool Count(std::size_t& n, std::size_t max) {
    if (n > max) return false;
    std::uint32_t c = static_cast<std::uint32_t>(n);
    return VarU32(c);
  }
  template <typename E>
  bool Enum(E& v, E last) {
    if (static_cast<std::uint32_t>(v) > static_cast<std::uint32_t>(last)) return false;
    std::uint8_t b = static_cast<std::uint8_t>(v);
    return U8(b);
  }

 private:
  template <typename T>
  bool Fixed(T bits) {
    for (std::size_t i = 0; i < sizeof(T); ++i) out_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    return true;
  }

  std::vector<std::uint8_t>& out_;
};

}  // namespace chicane::rooms
