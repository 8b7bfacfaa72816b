/*
 * Checks AES in layers: derived keys and cipher texts against fixture tables, then the length and
 * fill rules, the reuse of kept contexts, and what Decrypt rejects or repairs. Salt and IV are
 * fixed when an AES is built, while the password comes with each call, so one instance serves
 * several passwords. Decrypt answers with an optional: nullopt means malformed input, and text
 * that deciphers badly is still a value.
 */
#include "progress/AES.h"

#include <gtest/gtest.h>

#include "ProgressTestSupport.h"
#include "progress/ProgressSettings.h"

namespace chicane {
namespace {

using test::FromHex;
using test::ReadFixture;

AES DefaultAES(bool keepKeys = true) {
  const ProgressSettings s;
  return AES(s.saltKey, s.viKey, keepKeys);
}

// Lower case with the high half first, so 0x3f gives "3f"; the fixture's keys are compared as text
// and must be spelled the same way.
std::string HexOf(const AES::Key& key) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (auto b : key) {
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

TEST(AESKnownAnswers, KeysMatchTheIndependentDerivation) {
  const auto rows = ReadFixture("kdf_vectors.tsv");
  // Pins the size of the table: a truncated fixture would otherwise pass with fewer checks, and an
  // empty one with none.
  ASSERT_EQ(rows.size(), 6u);
  const AES aes = DefaultAES();
  for (const auto& row : rows) EXPECT_EQ(HexOf(aes.DeriveKey(row[0])), row[1]) << row[0];
}

TEST(AESKnownAnswers, EncipherAndDecipherMatchTheIndependentCipher) {
  const auto rows = ReadFixture("cipher_vectors.tsv");
  ASSERT_EQ(rows.size(), 54u);
  // The same rows run in both modes, since keeping keys may change the cost of a call but not its
  // result.
  for (const bool keepKeys : {true, false}) {
    const AES aes = DefaultAES(keepKeys);
    for (const auto& row : rows) {
      const std::string plain = FromHex(row[1]);
      EXPECT_EQ(aes.Encrypt(plain, row[0]), row[2]) << row[0] << " " << row[1];
      EXPECT_EQ(aes.Decrypt(row[2], row[0]), plain) << row[0] << " " << row[2];
    }
  }
}

TEST(AESFormat, LengthFollowsWholeBlocks) {
  const AES aes = DefaultAES();
  EXPECT_EQ(aes.Encrypt("", "Tz7!pNa4"), "");
  EXPECT_EQ(aes.Decrypt("", "Tz7!pNa4"), "");
  const std::string bonus = aes.Encrypt("99999999", "Tz7!pNa4");
  // Eight bytes are filled up to one 16-byte block, and Base64 turns 16 bytes into six groups of
  // four characters, the last holding a single byte and so ending in "==".
  EXPECT_EQ(bonus.size(), 24u);
  EXPECT_EQ(bonus.substr(22), "==");
  // Exactly one block gets no extra block of padding.
  EXPECT_EQ(aes.Encrypt("0123456789abcdef", "Tz7!pNa4").size(), 24u);
  // One byte more needs a second block: 32 bytes make eleven Base64 groups, which is 44
  // characters.
  EXPECT_EQ(aes.Encrypt("0123456789abcdef0", "Tz7!pNa4").size(), 44u);
}

TEST(AESFormat, TrailingNulCharactersDoNotSurvive) {
  const AES aes = DefaultAES();
  // The explicit length keeps the two NULs, which a plain literal would lose. Since the fill is
  // NUL too, "42" and this text make the same block.
  const std::string withNuls("42\0\0", 4);
  const std::string enciphered = aes.Encrypt(withNuls, "Kc6*uPs3");
  EXPECT_EQ(enciphered, aes.Encrypt("42", "Kc6*uPs3"));
  EXPECT_EQ(aes.Decrypt(enciphered, "Kc6*uPs3"), "42");
  // A NUL inside the value is kept; only the trailing ones are fill.
  const std::string inner("4\0" "2", 3);
  EXPECT_EQ(aes.Decrypt(aes.Encrypt(inner, "Kc6*uPs3"), "Kc6*uPs3"), inner);
}

TEST(AESFormat, ByteAndTextFormsAgree) {
  const AES aes = DefaultAES();
  // The literal is split because "e" is a hex digit and would otherwise be read as part of the
  // \x9f escape.
  const std::string text = "Gr\xc3\xbc\xc3\x9f" "e";
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  EXPECT_EQ(aes.Encrypt(std::span<const std::uint8_t>(bytes), "Gv2$xQm8"), aes.Encrypt(text, "Gv2$xQm8"));
}

// Kept keys keep a cipher context per password and direction: every call must start its chain
// at the IV again, whatever ran on which context before it, and each password keep its own key.
TEST(AESKeptKeys, EveryCallStartsAfreshWhateverRanBefore) {
  const AES fresh = DefaultAES(false);
  const AES kept = DefaultAES(true);
  // At 50 bytes this spans more than one block, so a chain carried over from an earlier call would
  // show in the result of the next one.
  const std::string longer = "a value of three blocks, so that the chain runs on";
  struct Call {
    bool encrypt;
    std::string text;  // plain to encipher, or the enciphered text to decipher
    const char* password;
  };
  // The order is the test: a repeat, a change of direction and a change of password each follow
  // calls that used a context. One entry deciphers under a password other than its own, and there
  // both instances must agree on the garbled result.
  const std::vector<Call> calls = {
      {true, "41", "Bn8%eJt5"},
      {true, "41", "Bn8%eJt5"},
      {true, longer, "Bn8%eJt5"},
      {false, fresh.Encrypt(longer, "Bn8%eJt5"), "Bn8%eJt5"},
      {true, "41", "Tz7!pNa4"},
      {false, fresh.Encrypt("41", "Bn8%eJt5"), "Bn8%eJt5"},
      {false, fresh.Encrypt("41", "Bn8%eJt5"), "Tz7!pNa4"},
      {true, longer, "Tz7!pNa4"},
      {false, fresh.Encrypt(longer, "Tz7!pNa4"), "Tz7!pNa4"},
      {true, "41", "Bn8%eJt5"},
  };
  for (std::size_t i = 0; i < calls.size(); ++i) {
    const Call& c = calls[i];
    if (c.encrypt) {
      EXPECT_EQ(kept.Encrypt(c.text, c.password), fresh.Encrypt(c.text, c.password)) << "call " << i;
    } else {
      EXPECT_EQ(kept.Decrypt(c.text, c.password), fresh.Decrypt(c.text, c.password)) << "call " << i;
    }
  }
}

TEST(AESDecrypt, RejectsWhatIsNotWholeBlocksOfStrictBase64) {
  const AES aes = DefaultAES();
  const std::string good = aes.Encrypt("99999999", "Tz7!pNa4");
  // The last three cases are well-formed Base64 and fail only on block length: 20 characters
  // without padding, for example, decode to 15 bytes.
  const struct {
    const char* why;
    std::string text;
  } cases[] = {
      {"character outside the alphabet", "8QFTMKm4+JJmRpef*ukzwg=="},
      {"URL-safe alphabet", "8QFTMKm4-JJmRpef_ukzwg=="},
      {"length not a multiple of four", good.substr(0, 23)},
      {"padding inside the text", "8QFT=Km4+JJmRpefJukzwg=="},
      {"three padding characters", "8QFTMKm4+JJmRpefJukz===" "="},
      {"line break", good.substr(0, 12) + "\n" + good.substr(12)},
      {"surrounding space", " " + good + " "},
      {"decodes to 3 bytes", "AAAA"},
      {"decodes to 15 bytes", "AAAAAAAAAAAAAAAAAAAA"},
      {"decodes to 17 bytes", "AAAAAAAAAAAAAAAAAAAAAAA="},
  };
  for (const auto& c : cases) EXPECT_EQ(aes.Decrypt(c.text, "Tz7!pNa4"), std::nullopt) << c.why;
  // Run after the rejections on the same instance, so it also shows that a refused text leaves the
  // kept contexts usable.
  EXPECT_EQ(aes.Decrypt(good, "Tz7!pNa4"), "99999999");
}

TEST(AESDecrypt, WrongPasswordGivesUnrelatedTextNotFailure) {
  const AES aes = DefaultAES();
  const auto other = aes.Decrypt(aes.Encrypt("12", "Kc6*uPs3"), "Bn8%eJt5");
  ASSERT_TRUE(other.has_value());
  EXPECT_NE(*other, "12");
}

TEST(AESDecrypt, MalformedUtf8BecomesReplacementCharacters) {
  const AES aes = DefaultAES();
  // 0xFF can start no sequence. E6 opens a three-byte one and 97 continues it, but "c" does not,
  // so those two bytes count as one fault and "c" itself survives.
  const std::vector<std::uint8_t> bytes = {'a', 0xFF, 'b', 0xE6, 0x97, 'c', 0xC3, 0xBC};
  const auto text = aes.Decrypt(aes.Encrypt(std::span<const std::uint8_t>(bytes), "Gv2$xQm8"), "Gv2$xQm8");
  // One U+FFFD per maximal ill-formed subsequence: the lone 0xFF, and the cut-off E6 97.
  EXPECT_EQ(text, "a\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c\xC3\xBC");
}

TEST(AESSettings, AnotherSaltOrIvGivesAnotherCipherText) {
  const ProgressSettings s;
  const AES shipped(s.saltKey, s.viKey, true);
  const AES otherSalt("0000000000000000", s.viKey, true);
  const AES otherIv(s.saltKey, "0000000000000000", true);
  const std::string plain = "1234";
  EXPECT_NE(otherSalt.Encrypt(plain, "Wd4&yHr1"), shipped.Encrypt(plain, "Wd4&yHr1"));
  EXPECT_NE(otherIv.Encrypt(plain, "Wd4&yHr1"), shipped.Encrypt(plain, "Wd4&yHr1"));
  EXPECT_EQ(otherIv.Decrypt(otherIv.Encrypt(plain, "Wd4&yHr1"), "Wd4&yHr1"), plain);
  // The IV must fill a block; a five-character one is refused at construction, not padded.
  EXPECT_THROW(AES(s.saltKey, "short", true), std::invalid_argument);
}

}  // namespace
}  // namespace chicane
