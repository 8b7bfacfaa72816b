#pragma once
// The text cipher of the progress store, and the form in which a car's tuning bonus travels
// between players: Base64 of AES-128-CBC over the value's bytes zero-filled to whole blocks,
// with a key derived from a password by PBKDF2-HMAC-SHA1 (1000 iterations) over a fixed
// salt, and a fixed IV. Zero fill instead of a padding scheme means an empty value is the
// empty text and trailing NUL characters do not survive the round trip.
//
// One per Device; a wrong password is not detected, it only deciphers to unrelated text.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace chicane {

class Runtime;

class AES {
 public:
  static constexpr std::int32_t KeyLength = 128;  // bits
  static constexpr std::size_t BlockSize = 16;    // bytes
  using Key = std::array<std::uint8_t, KeyLength / 8>;

  // `viKey` must be exactly one block of UTF-8 bytes.
  AES(std::string saltKey, std::string viKey, bool keepDerivedKeys);

  // The AES of the Device `runtime` belongs to.
  [[nodiscard]] static AES& Of(Runtime& runtime);

  [[nodiscard]] std::string Encrypt(std::string_view value, std::string_view password) const;
  [[nodiscard]] std::string Encrypt(std::span<const std::uint8_t> value, std::string_view password) const;
  // Nothing when `value` is not strict Base64 (no whitespace, '=' only as final padding) or
  // does not decode to whole blocks. Malformed UTF-8 in the result becomes U+FFFD.
  [[nodiscard]] std::optional<std::string> Decrypt(std::string_view value, std::string_view password) const;

  [[nodiscard]] Key DeriveKey(std::string_view password) const;

 private:
  [[nodiscard]] Key KeyFor(std::string_view password) const;

  std::string saltKey_;
  std::string viKey_;
  bool keepDerivedKeys_;
  mutable std::map<std::string, Key, std::less<>> keys_;
};

}  // namespace chicane
