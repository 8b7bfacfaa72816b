/*
 * Turns random bytes into hexadecimal text, and hashes or checks such text; the three functions
 * share no state.
 */
#include "services/GamesTokens.h"

#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace chicane::games {

std::string NewToken() {
  // kTokenBytes counts the characters of the text, two for each byte, so 64 characters need 32
  // random bytes.
  std::array<unsigned char, kTokenBytes / 2> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    throw std::runtime_error("the system's random source gave no bytes for a games token");
  }
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string token;
  for (unsigned char b : bytes) {
    // The high half goes first: 0x3f becomes "3f".
    token += kDigits[b >> 4];
    token += kDigits[b & 0x0f];
  }
  return token;
}

TokenHash HashToken(std::string_view token) {
  TokenHash hash{};
  // The text itself is hashed, not the bytes it spells.
  SHA256(reinterpret_cast<const unsigned char*>(token.data()), token.size(), hash.data());
  return hash;
}

bool IsWellFormedToken(std::string_view token) {
  return token.size() == kTokenBytes &&
         std::all_of(token.begin(), token.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace chicane::games
