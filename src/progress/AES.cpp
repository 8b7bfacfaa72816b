/*
 * Turns values into Base64 text of AES-128-CBC blocks and back. Both directions work in the shared
 * buffer blocks_: Encrypt fills it, ciphers it in place and encodes it, while Decrypt decodes into
 * it, deciphers and trims the zero fill. KeyedFor supplies the cipher contexts for a password,
 * kept or freshly derived. Buffer, map and contexts all change inside const methods, so calls on
 * one object must not overlap.
 */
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

std::string ToBase64(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return {};
  // Four characters for each started group of three bytes, plus one for the NUL that
  // EVP_EncodeBlock appends: 16 bytes need 4 * 6 + 1 = 25, and the resize to the returned count
  // leaves 24.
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
bool FromBase64(std::string_view text, std::vector<std::uint8_t>& out) {
  if (text.size() % 4 != 0) return false;
  std::size_t padding = 0;
  if (!text.empty() && text.back() == '=') ++padding;
  if (text.size() >= 2 && text[text.size() - 2] == '=') ++padding;
  // A '=' before the final padding fails here: "ab=c" counts one padding character, so the loop
  // still reaches index 2 and refuses the text.
  for (std::size_t i = 0; i < text.size() - padding; ++i) {
    if (!IsBase64Letter(text[i])) return false;
  }
  out.resize(text.size() / 4 * 3);
  if (text.empty()) return true;
  const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<int>(text.size()));
  if (n < 0) return false;
  // The decoder counts padding as data: 24 characters ending in "==" return 18, of which 16 bytes
  // are real.
  out.resize(static_cast<std::size_t>(n) - padding);
  return true;
}

std::span<const std::uint8_t> TextBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

// Each direction's context is set up once with the key, so its key schedule is computed once;
// a call only restarts the chain at the IV.
class AES::Keyed {
 public:
  Keyed(const Key& key, std::string_view iv) : encrypt_(Make(key, iv, 1)), decrypt_(Make(key, iv, 0)) {}

  // AES-128-CBC without padding over whole blocks, in place.
  void Run(bool encrypt, std::string_view iv, std::span<std::uint8_t> blocks) const {
    assert(blocks.size() % BlockSize == 0);
    if (blocks.empty()) return;
    EVP_CIPHER_CTX* ctx = encrypt ? encrypt_.get() : decrypt_.get();
    int written = 0, last = 0;
    // Null cipher and key and a direction of -1 keep what Make set up. The IV must be given again
    // because the chain value moves on with every block.
    const bool ok =
        EVP_CipherInit_ex(ctx, nullptr, nullptr, nullptr, reinterpret_cast<const unsigned char*>(iv.data()), -1) == 1 &&
        EVP_CipherUpdate(ctx, blocks.data(), &written, blocks.data(), static_cast<int>(blocks.size())) == 1 &&
        EVP_CipherFinal_ex(ctx, blocks.data() + written, &last) == 1;
    // With whole blocks and no padding the cipher has no way to fail but running out of memory.
    if (!ok || static_cast<std::size_t>(written + last) != blocks.size()) {
      throw std::runtime_error("AES-128-CBC failed in the crypto library");
    }
  }

 private:
  static CipherContext Make(const Key& key, std::string_view iv, int encrypt) {
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    // The library pads by default; left on, encrypting 16 bytes would produce 32 and overrun the
    // in-place buffer.
    if (!ctx ||
        EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(),
                          reinterpret_cast<const unsigned char*>(iv.data()), encrypt) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1) {
      throw std::runtime_error("AES-128-CBC could not be set up in the crypto library");
    }
    return ctx;
  }

  CipherContext encrypt_;
  CipherContext decrypt_;
};

AES::AES(std::string saltKey, std::string viKey, bool keepDerivedKeys)
    : saltKey_(std::move(saltKey)), viKey_(std::move(viKey)), keepDerivedKeys_(keepDerivedKeys) {
  // The library reads the IV through a bare pointer without a length, so a shorter one would be
  // read past its end.
  if (viKey_.size() != BlockSize) throw std::invalid_argument("the cipher IV must be exactly 16 bytes");
}

// Defined here, where Keyed is a complete type, as the unique_ptr members need it to delete one.
AES::~AES() = default;
AES::AES(AES&&) noexcept = default;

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

// With kept keys the reference lasts as long as this object, since entries are never erased;
// otherwise the next call replaces what it refers to.
const AES::Keyed& AES::KeyedFor(std::string_view password) const {
  if (!keepDerivedKeys_) {
    fresh_ = std::make_unique<Keyed>(DeriveKey(password), viKey_);
    return *fresh_;
  }
  if (const auto it = keys_.find(password); it != keys_.end()) return *it->second;
  return *keys_.emplace(std::string(password), std::make_unique<Keyed>(DeriveKey(password), viKey_)).first->second;
}

std::string AES::Encrypt(std::string_view value, std::string_view password) const {
  return Encrypt(TextBytes(value), password);
}

std::string AES::Encrypt(std::span<const std::uint8_t> value, std::string_view password) const {
  blocks_.assign(value.begin(), value.end());
  // Rounds up to whole blocks: 17 bytes become 32, 16 stay 16, and 0 stay 0.
  blocks_.resize((blocks_.size() + BlockSize - 1) / BlockSize * BlockSize, 0);
  KeyedFor(password).Run(true, viKey_, blocks_);
  return ToBase64(blocks_);
}

std::optional<std::string> AES::Decrypt(std::string_view value, std::string_view password) const {
  // Refused before any key is derived: 4 characters without padding decode to 3 bytes, which is no
  // whole block.
  if (!FromBase64(value, blocks_) || blocks_.size() % BlockSize != 0) return std::nullopt;
  KeyedFor(password).Run(false, viKey_, blocks_);
  // NUL is a character of its own in UTF-8, so the zero fill can go before the check.
  std::string_view plain(reinterpret_cast<const char*>(blocks_.data()), blocks_.size());
  // When nothing but NULs is left, find_last_not_of returns npos, and adding 1 wraps to 0, which
  // gives the empty text.
  plain = plain.substr(0, plain.find_last_not_of('\0') + 1);
  return ReplaceMalformedUtf8(plain);
}

}  // namespace chicane
