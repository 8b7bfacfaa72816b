/*
 * Holds the enciphered player values to one contract: an absent key reads as the default and
 * writes nothing, while text that cannot be deciphered or parsed is overwritten by the enciphered
 * default and reported as one analytics event. Values() describes each value by accessors that
 * speak text, so the loops run the same steps for numbers, times and free text. The fixture works
 * on a ProgressContext over in-memory preferences; the SecureValuesPerDevice tests at the end go
 * through whole Devices instead.
 */
#include "progress/SecureValues.h"

#include <gtest/gtest.h>

#include <functional>

#include "ProgressTestSupport.h"
#include "engine/MemoryPreferences.h"
#include "progress/SystemLocalClock.h"
#include "progress/ValueText.h"

namespace chicane {
namespace {

using test::At;
using test::FixedClock;

// One enciphered value, read and written through text so that one table covers them all.
struct ValueCase {
  const char* name;
  std::string key;
  std::string password;
  std::function<std::string(SecureValues&)> get;
  std::function<void(SecureValues&, std::string_view)> set;
  std::string plainDefault;  // also what a read gives when nothing is stored
  // Must be spelled just as the getter formats it, because the text read back is compared with it
  // exactly.
  std::string sample;        // a valid plain value other than the default
  const char* decryptEvent;
  const char* parseEvent;  // nullptr: not parsed
};

// The fixture's clock starts here, so this is also the default of the last play time in Values().
const LocalDateTime kNow = At(2026, 12, 23, 2, 47, 5);

// The passwords come from default settings, as in the fixture's context, so Encrypt with a row's
// password gives the text its setter stores. TextCopiedFromAnotherKeyIsRepairedOrPassedOn picks
// the wins by index 5, so the order of the rows matters.
std::vector<ValueCase> Values() {
  const ProgressSettings s;
  return {
      {"day", "Day", s.dayPassword, [](SecureValues& v) { return FormatInt32(v.GetCurDay()); },
       [](SecureValues& v, std::string_view t) { v.SetCurDay(t); }, "1", "7", "curDayDecrypt failed",
       "curDayParse failed"},
      {"last play time", "LastPlayTime", s.lastPlayTimePassword,
       [](SecureValues& v) { return FormatDateTime(v.GetDateLate()); },
       [](SecureValues& v, std::string_view t) { v.SetDateLate(t); }, FormatDateTime(kNow), "2026-12-20 18:00:00",
       "dateLateDecrypt failed", "dateLateParse failed"},
      {"tuning bonus", "InstalledParts23", s.tuningBonusPassword,
       [](SecureValues& v) { return v.GetInstalledPartsStr2(3); },
       [](SecureValues& v, std::string_view t) { v.SetInstalledPartsStr2(t, 3); }, "99999999", "01990299",
       "installedPartsStr2Decrypt failed", nullptr},
      {"status", "Status", s.statusPassword, [](SecureValues& v) { return v.GetStatus(); },
       [](SecureValues& v, std::string_view t) { v.SetStatus(t); }, "", "veteran", "statusDecrypt failed", nullptr},
      {"mileage", "Mileage", s.mileagePassword, [](SecureValues& v) { return FormatFloat(v.GetMileage()); },
       [](SecureValues& v, std::string_view t) { v.SetMileage(t); }, "0", "1234.5677", "mileageDecrypt failed",
       "mileageParse failed"},
      {"wins", "Win", s.winPassword, [](SecureValues& v) { return FormatInt32(v.GetWinCount()); },
       [](SecureValues& v, std::string_view t) { v.SetWinCount(t); }, "0", "12", "curWinDecrypt failed",
       "curWinParse failed"},
      {"races", "Race", s.racePassword, [](SecureValues& v) { return FormatInt32(v.GetRaceCount()); },
       [](SecureValues& v, std::string_view t) { v.SetRaceCount(t); }, "0", "40", "curRaceDecrypt failed",
       "curRaceParse failed"},
  };
}

class SecureValuesTest : public ::testing::Test {
 protected:
  SecureValuesTest() {
    auto fixed = std::make_unique<FixedClock>(kNow);
    clock = fixed.get();
    context = std::make_unique<ProgressContext>(prefs, analytics, ProgressSettings{}, std::move(fixed));
  }
  SecureValues& values() { return context->secureValues(); }
  std::string Encrypt(std::string_view plain, const std::string& password) {
    return context->aes().Encrypt(plain, password);
  }

  // Declared before context, which is built on prefs and analytics, so that both outlive it.
  MemoryPreferences prefs;
  Analytics analytics;
  FixedClock* clock = nullptr;
  std::unique_ptr<ProgressContext> context;
};

TEST_F(SecureValuesTest, AbsentKeyGivesTheDefaultWithoutWriteOrEvent) {
  for (const auto& v : Values()) {
    EXPECT_EQ(v.get(values()), v.plainDefault) << v.name;
    EXPECT_FALSE(prefs.HasKey(v.key)) << v.name;
  }
  EXPECT_TRUE(analytics.Events().empty());
}

TEST_F(SecureValuesTest, WrittenValuesReadBackAndAreStoredEnciphered) {
  for (const auto& v : Values()) {
    v.set(values(), v.sample);
    // Holds only because the same text and password give the same cipher text each time.
    EXPECT_EQ(prefs.GetString(v.key), Encrypt(v.sample, v.password)) << v.name;
    EXPECT_NE(prefs.GetString(v.key), v.sample) << v.name;
    EXPECT_EQ(v.get(values()), v.sample) << v.name;
  }
  EXPECT_TRUE(analytics.Events().empty());
}

TEST_F(SecureValuesTest, EmptyStatusIsStoredAndReadAsEmptyText) {
  values().SetStatus("");
  EXPECT_TRUE(prefs.HasKey("Status"));
  // The fallback "x" would come back if the key were absent, so this tells a stored empty text
  // from none.
  EXPECT_EQ(prefs.GetString("Status", "x"), "");
  EXPECT_EQ(values().GetStatus(), "");
  EXPECT_TRUE(analytics.Events().empty());
}

TEST_F(SecureValuesTest, UndecipherableStoredTextIsReplacedByTheEncipheredDefault) {
  // Three ways to fail: a character outside base64, three bytes where AES needs whole 16-byte
  // blocks, and 23 characters, which is no multiple of four.
  for (const std::string damaged : {"not*base64", "AAAA", "8QFTMKm4+JJmRpefJukzwg="}) {
    for (const auto& v : Values()) {
      analytics.Clear();
      prefs.SetString(v.key, damaged);
      EXPECT_EQ(v.get(values()), v.plainDefault) << v.name << " " << damaged;
      EXPECT_EQ(prefs.GetString(v.key), Encrypt(v.plainDefault, v.password)) << v.name;
      EXPECT_EQ(analytics.Events(), std::vector<std::string>{v.decryptEvent}) << v.name;
    }
  }
}

TEST_F(SecureValuesTest, UnparsableTextIsReplacedByTheEncipheredDefault) {
  // These decipher well and fail only in the parser. "1.5e" and "2026-12-23" start like numbers,
  // so a number parser that stopped at the first bad character would accept them.
  for (const std::string plain : {"", "seven", "1.5e", "2026-12-23"}) {
    for (const auto& v : Values()) {
      // Status and tuning bonus are free text, with no parser to refuse it.
      if (!v.parseEvent) continue;
      analytics.Clear();
      prefs.SetString(v.key, Encrypt(plain, v.password));
      EXPECT_EQ(v.get(values()), v.plainDefault) << v.name << " '" << plain << "'";
      EXPECT_EQ(prefs.GetString(v.key), Encrypt(v.plainDefault, v.password)) << v.name;
      EXPECT_EQ(analytics.Events(), std::vector<std::string>{v.parseEvent}) << v.name;
    }
  }
}

// Empty text gets past decryption and fails in the parser, hence the parse event and not the
// decrypt one.
TEST_F(SecureValuesTest, EmptyStoredDayIsRepairedToOne) {
  prefs.SetString("Day", "");
  EXPECT_EQ(values().GetCurDay(), 1);
  EXPECT_EQ(prefs.GetString("Day"), Encrypt("1", ProgressSettings{}.dayPassword));
  EXPECT_EQ(analytics.Events(), std::vector<std::string>{"curDayParse failed"});
}

// Text enciphered for the wins deciphers under the other passwords without an error, but to
// unrelated characters. A parser refuses these and the value is repaired; for free text nothing is
// reported and the store stays as it was.
TEST_F(SecureValuesTest, TextCopiedFromAnotherKeyIsRepairedOrPassedOn) {
  const auto all = Values();
  const ValueCase& source = all[5];  // wins, another password than every other value's
  source.set(values(), "12");
  const std::string copied = prefs.GetString(source.key);
  for (const auto& v : all) {
    if (v.key == source.key) continue;
    analytics.Clear();
    prefs.SetString(v.key, copied);
    const std::string read = v.get(values());
    if (v.parseEvent) {
      EXPECT_EQ(read, v.plainDefault) << v.name;
      EXPECT_EQ(analytics.Events(), std::vector<std::string>{v.parseEvent}) << v.name;
    } else {
      // Free texts cannot tell: their reader gets the unrelated text and judges it.
      EXPECT_NE(read, "12") << v.name;
      EXPECT_NE(read, v.plainDefault) << v.name;
      EXPECT_TRUE(analytics.Events().empty()) << v.name;
      EXPECT_EQ(prefs.GetString(v.key), copied) << v.name;
    }
  }
}

TEST_F(SecureValuesTest, DamagedLastPlayTimeGivesTheTimeReadAnew) {
  // Each read now moves the clock on by a second, which tells the two reads apart: the first gives
  // 02:47:05, which is stored, the second 02:47:06, which is returned.
  clock->step = std::chrono::seconds(1);
  prefs.SetString("LastPlayTime", Encrypt("yesterday", ProgressSettings{}.lastPlayTimePassword));
  EXPECT_EQ(values().GetDateLate(), kNow + std::chrono::seconds(1));
  // What was stored is the default taken before the store was read.
  EXPECT_EQ(prefs.GetString("LastPlayTime"), Encrypt(FormatDateTime(kNow), ProgressSettings{}.lastPlayTimePassword));
  EXPECT_EQ(clock->reads, 2);
}

TEST_F(SecureValuesTest, KeyHoldingAnIntegerReadsAsAbsent) {
  prefs.SetInt("Win", 5);
  EXPECT_EQ(values().GetWinCount(), 0);
  EXPECT_EQ(prefs.GetInt("Win"), 5);
  EXPECT_TRUE(analytics.Events().empty());
}

// GetInstalledPartsStr2Encrypt hands out the cipher text without judging it: an absent key gives
// the enciphered default and is not written, and damaged text is passed on as it is.
// CarGUI::DecipherTuningBonus is what turns such text into 99999999 for the device that receives
// it.
TEST_F(SecureValuesTest, TuningBonusTravelsInItsStoredFormUnrepaired) {
  const std::string defaultForm = values().GetInstalledPartsStr2Encrypt(2);
  EXPECT_EQ(defaultForm, test::FixtureCipherText("Tz7!pNa4", "99999999"));
  EXPECT_FALSE(prefs.HasKey("InstalledParts22"));

  values().SetInstalledPartsStr2("01990299", 2);
  EXPECT_EQ(values().GetInstalledPartsStr2Encrypt(2), prefs.GetString("InstalledParts22"));

  prefs.SetString("InstalledParts22", "damaged!");
  EXPECT_EQ(values().GetInstalledPartsStr2Encrypt(2), "damaged!");
  EXPECT_EQ(prefs.GetString("InstalledParts22"), "damaged!");
  EXPECT_TRUE(analytics.Events().empty());
}

TEST(SecureValuesPerDevice, EachDeviceHasItsOwnSettingsAndStore) {
  ProgressSettings other;
  other.winPassword = "another1";
  test::ProgressDevice a;
  test::ProgressDevice b(other);
  ASSERT_NE(&SecureValues::Of(*a.device), &SecureValues::Of(*b.device));

  SecureValues::Of(*a.device).SetWinCount("3");
  EXPECT_EQ(SecureValues::Of(*a.device).GetWinCount(), 3);
  EXPECT_FALSE(b.prefs().HasKey("Win"));

  // The same stored text under another password does not read back as 3.
  b.prefs().SetString("Win", a.prefs().GetString("Win"));
  // Under b's password the text fails to parse, so b falls back to 0 and reports it, while a
  // records nothing.
  EXPECT_EQ(SecureValues::Of(*b.device).GetWinCount(), 0);
  EXPECT_EQ(b.device->analytics().Count("curWinParse failed"), 1);
  EXPECT_EQ(a.device->analytics().Events().size(), 0u);
}

// The password in the fixture lookup is written out and not taken from ProgressSettings, so a
// changed default fails here. Values already stored under the old password would no longer read
// back.
TEST(SecureValuesPerDevice, TheDefaultSettingsAreTheShippedOnes) {
  ComponentRegistry registry;
  ContentLibrary content;
  DeviceOptions options;
  options.content = &content;
  options.registry = &registry;
  Device device(std::move(options));
  ProgressContext::Install(device, ProgressSettings{}, std::make_unique<SystemLocalClock>());
  SecureValues::Of(device).SetInstalledPartsStr2("99999999", 0);
  EXPECT_EQ(device.prefs().GetString("InstalledParts20"), test::FixtureCipherText("Tz7!pNa4", "99999999"));
  EXPECT_EQ(&SecureValues::Of(device), &ProgressContext::Of(device).secureValues());
}

}  // namespace
}  // namespace chicane
