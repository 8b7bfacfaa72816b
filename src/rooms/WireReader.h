#pragma once
// Reads values back from untrusted bytes. Every read checks the bytes left and the value's
// limit, and fails instead of trusting the input.

#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace chicane::rooms {

class WireReader {
 public:
  static constexpr bool kReading = true;

  explicit WireReader(std::span<const std::uint8_t> in) : in_(in) {}

  [[nodiscard]] bool AtEnd() const { return pos_ == in_.size(); }
  [[nodiscard]] std::size_t Position() const { return pos_; }

  // Passes over `n` bytes, or fails when fewer are left.
  bool Skip(std::size_t n) {
    if (n > in_.size() - pos_) return false;
    pos_ += n;
    return true;
  }
  // Passes over what String would read.
  bool SkipString(std::size_t maxBytes) {
    std::uint32_t n = 0;
    return VarU32(n) && n <= maxBytes && Skip(n);
  }

  bool U8(std::uint8_t& v) {
    if (pos_ >= in_.size()) return false;
    v = in_[pos_++];
    return true;
  }
  bool Bool(bool& v) {
    std::uint8_t b = 0;
    if (!U8(b) || b > 1) return false;
    v = b == 1;
    return true;
  }
  bool VarU32(std::uint32_t& v) {
    std::uint32_t x = 0;
    for (int shift = 0; shift < 35; shift += 7) {
      std::uint8_t b = 0;
      if (!U8(b)) return false;
      // The fifth byte may carry only the top four bits; anything else is not a 32-bit number.
      if (shift == 28 && b > 0x0f) return false;
      x |= static_cast<std::uint32_t>(b & 0x7f) << shift;
      // A zero last byte is padding that no writer produces; one value has one encoding.
      if ((b & 0x80) == 0 && b == 0 && shift > 0) return false;
      if ((b & 0x80) == 0) {
        v = x;
        return true;
      }
    }
    return false;
  }
  bool VarI32(std::int32_t& v) {
    std::uint32_t z = 0;
    if (!VarU32(z)) return false;
    v = static_cast<std::int32_t>((z >> 1) ^ (~(z & 1) + 1));
    return true;
  }
  bool F32(float& v) {
    std::uint32_t bits = 0;
    if (!Fixed(bits)) return false;
    v = std::bit_cast<float>(bits);
    return true;
  }
  bool F64(double& v) {
    std::uint64_t bits = 0;
    if (!Fixed(bits)) return false;
    v = std::bit_cast<double>(bits);
    return true;
  }
  bool String(std::string& v, std::size_t maxBytes) {
    std::uint32_t n = 0;
    if (!VarU32(n) || n > maxBytes || n > in_.size() - pos_) return false;
    v.assign(reinterpret_cast<const char*>(in_.data() + pos_), n);
    pos_ += n;
    return true;
  }
  bool Blob(std::vector<std::uint8_t>& v, std::size_t maxBytes) {
    std::uint32_t n = 0;
    if (!VarU32(n) || n > maxBytes || n > in_.size() - pos_) return false;
    v.assign(in_.begin() + static_cast<std::ptrdiff_t>(pos_), in_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
    pos_ += n;
    return true;
  }
  // Reads a container's size. Each element takes at least one byte, so a count beyond the
  // bytes left is refused before anything is allocated for it.
  bool Count(std::size_t& n, std::size_t max) {
    std::uint32_t c = 0;
    if (!VarU32(c) || c > max || c > in_.size() - pos_) return false;
    n = c;
    return true;
  }
  template <typename E>
  bool Enum(E& v, E last) {
    std::uint8_t b = 0;
    if (!U8(b) || b > static_cast<std::uint32_t>(last)) return false;
    v = static_cast<E>(b);
    return true;
  }

 private:
  template <typename T>
  bool Fixed(T& bits) {
    if (in_.size() - pos_ < sizeof(T)) return false;
    T x = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) x |= static_cast<T>(in_[pos_ + i]) << (8 * i);
    pos_ += sizeof(T);
    bits = x;
    return true;
  }

  std::span<const std::uint8_t> in_;
  std::size_t pos_ = 0;
};

}  // namespace chicane::rooms
