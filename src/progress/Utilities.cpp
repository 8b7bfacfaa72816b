/*
 * Appends a fixed salt to a text and returns the MD5 digest as lowercase hex, with the salt and
 * storage key set at construction and the instance reached through ProgressContext.
 */
#include "progress/Utilities.h"

#include <openssl/evp.h>

#include <stdexcept>

#include "progress/ProgressContext.h"

namespace chicane {

Utilities::Utilities(std::string randomString, std::string moneyVerifyField)
    : randomString_(std::move(randomString)), moneyVerifyField_(std::move(moneyVerifyField)) {}

Utilities& Utilities::Of(Runtime& runtime) { return ProgressContext::Of(runtime).utilities(); }

std::string Utilities::Md5Sum(std::string_view strToEncrypt) const {
  const std::string salted = std::string(strToEncrypt) + randomString_;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(salted.data(), salted.size(), digest, &length, EVP_md5(), nullptr) != 1) {
    throw std::runtime_error("MD5 failed in the crypto library");
  }
  constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * length);
  // The high nibble goes first, so byte 0x3A becomes "3a" and MD5's 16 bytes give 32 digits.
  for (unsigned int i = 0; i < length; ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0x0F];
  }
  return hex;
}

}  // namespace chicane
