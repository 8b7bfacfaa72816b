#include "progress/AES.h"

#include <openssl/evp.h>

#include <cassert>
#include <memory>
#include <stdexcept>
#include <vector>

#include "progress/ProgressContext.h"
#include "progress/Utf8.h"

namespace chicane {

namespace {

constexpr int kIterations = 1000;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Runs AES-128-CBC without padding over whole blocks, in either direction.
std::vector<std::uint8_t> Cipher(bool encrypt, const AES::Key& key, std::string_view iv,
                                 std::span<const std::uint8_t> in) {
  assert(in.size() % AES::BlockSize == 0);
  if (in.empty()) return {};
  CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  std::vector<std::uint8_t> out(in.size());
  int written = 0, last = 0;
  const bool ok =
      ctx && EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(),
                               reinterpret_cast<const unsigned char*>(iv.data()), encrypt ? 1 : 0) == 1 &&
      EVP_CIPHER_CTX_set_padding(ctx.get(), 0) == 1 &&
      EVP_CipherUpdate(ctx.get(), out.data(), &written, in.data(), static_cast<int>(in.size())) == 1 &&
      EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) == 1;
  // With whole blocks and no padding the cipher has no way to fail but running out of memory.
  if (!ok) throw std::runtime_error("AES-128-CBC failed in the crypto library");
  out.resize(static_cast<std::size_t>(written + last));
  return out;
}

std::string ToBase64(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return {};
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

bool IsBase64Letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// The library's block decoder skips surrounding whitespace and returns padding as zero bytes;
// the stored form allows neither, so the text is checked here first.
std::optional<std::vector<std::uint8_t>> FromBase64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  if (!text.empty() && text.back() == '=') ++padding;
  if (text.size() >= 2 && text[text.size() - 2] == '=') ++padding;
  for (std::size_t i = 0; i < text.size() - padding; ++i) {
    if (!IsBase64Letter(text[i])) return std::nullopt;
  }
  if (text.empty()) return std::vector<std::uint8_t>{};
  std::vector<std::uint8_t> out(text.size() / 4 * 3);
  const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<int>(text.size()));
  if (n < 0) return std::nullopt;
  out.resize(static_cast<std::size_t>(n) - padding);
  return out;
}

std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

AES::AES(std::string saltKey, std::string viKey, bool keepDerivedKeys)
    : saltKey_(std::move(saltKey)), viKey_(std::move(viKey)), keepDerivedKeys_(keepDerivedKeys) {
  if (viKey_.size() != BlockSize) throw std::invalid_argument("the cipher IV must be exactly 16 bytes");
}

AES& AES::Of(Runtime& runtime) { return ProgressContext::Of(runtime).aes(); }

AES::Key AES::DeriveKey(std::string_view password) const {
  Key key{};
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                        reinterpret_cast<const unsigned char*>(saltKey_.data()), static_cast<int>(saltKey_.size()),
                        kIterations, EVP_sha1(), static_cast<int>(key.size()), key.data()) != 1) {
    throw std::runtime_error("PBKDF2-HMAC-SHA1 failed in the crypto library");
  }
  return key;
}

AES::Key AES::KeyFor(std::string_view password) const {
  if (!keepDerivedKeys_) return DeriveKey(password);
  if (const auto it = keys_.find(password); it != keys_.end()) return it->second;
  return keys_.emplace(std::string(password), DeriveKey(password)).first->second;
}

std::string AES::Encrypt(std::string_view value, std::string_view password) const {
  return Encrypt(Bytes(value), password);
}

std::string AES::Encrypt(std::span<const std::uint8_t> value, std::string_view password) const {
  std::vector<std::uint8_t> plain(value.begin(), value.end());
  plain.resize((plain.size() + BlockSize - 1) / BlockSize * BlockSize, 0);
  return ToBase64(Cipher(true, KeyFor(password), viKey_, plain));
}

std::optional<std::string> AES::Decrypt(std::string_view value, std::string_view password) const {
  const auto bytes = FromBase64(value);
  if (!bytes || bytes->size() % BlockSize != 0) return std::nullopt;
  const auto plain = Cipher(false, KeyFor(password), viKey_, *bytes);
  std::string text = ReplaceMalformedUtf8({reinterpret_cast<const char*>(plain.data()), plain.size()});
  text.erase(text.find_last_not_of('\0') + 1);
  return text;
}

}  // namespace chicane
