#pragma once
// The text cipher of the progress store, and the form in which a car's tuning bonus travels
// between players: Base64 of AES-128-CBC over the value's bytes zero-filled to whole blocks,
// with a key derived from a password by PBKDF2-HMAC-SHA1 (1000 iterations) over a fixed
// salt, and a fixed IV. Zero fill instead of a padding scheme means an empty value is the
// empty text and trailing NUL characters do not survive the round trip.
//
// One per Device, used from its main thread only; a wrong password is not detected, it only
// deciphers to unrelated text. With kept keys each password's key is derived once and its
// key schedules stay in a cipher context per direction, so a call costs the blocks alone.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace chicane {

class Runtime;

class AES {
 public:
  static constexpr std::int32_t KeyLength = 128;  // bits
  static constexpr std::size_t BlockSize = 16;    // bytes
  using Key = std::array<std::uint8_t, KeyLength / 8>;

  // `viKey` must be exactly one block of UTF-8 bytes.
  AES(std::string saltKey, std::string viKey, bool keepDerivedKeys);
  ~AES();
  AES(AES&&) noexcept;
  AES& operator=(AES&&) = delete;

  // The AES of the Device `runtime` belongs to.
  [[nodiscard]] static AES& Of(Runtime& runtime);

  [[nodiscard]] std::string Encrypt(std::string_view value, std::string_view password) const;
  [[nodiscard]] std::string Encrypt(std::span<const std::uint8_t> value, std::string_view password) const;
  // Nothing when `value` is not strict Base64 (no whitespace, '=' only as final padding) or
  // does not decode to whole blocks. Malformed UTF-8 in the result becomes U+FFFD.
  [[nodiscard]] std::optional<std::string> Decrypt(std::string_view value, std::string_view password) const;

  [[nodiscard]] Key DeriveKey(std::string_view password) const;

 private:
  class Keyed;  // a derived key and its cipher contexts
  [[nodiscard]] const Keyed& KeyedFor(std::string_view password) const;

  std::string saltKey_;
  std::string viKey_;
  bool keepDerivedKeys_;
  mutable std::map<std::string, std::unique_ptr<Keyed>, std::less<>> keys_;
  mutable std::unique_ptr<Keyed> fresh_;  // the last call's, when keys are not kept
  mutable std::vector<std::uint8_t> blocks_;  // cipher text and plain text of the call
};

}  // namespace chicane
