#pragma once
// The enciphered progress values of one player profile: day counter, last play time, each
// car's tuning bonus, status, mileage, win and race counts, each under its own key and
// password. A read never fails: a stored text that does not decipher or parse is replaced
// in the store by the enciphered default, reported as an analytics event named after the
// value, and the caller receives the default. Writers pass the plain value already
// formatted (see ValueText.h); it is stored as given.

#include <cstdint>
#include <string>
#include <string_view>

#include "progress/LocalClock.h"

namespace chicane {

class AES;
class Analytics;
class Preferences;
class Runtime;
struct ProgressSettings;

class SecureValues {
 public:
  SecureValues(Preferences& prefs, Analytics& analytics, const AES& aes, const ProgressSettings& settings,
               const LocalClock& clock);

  // The SecureValues of the Device `runtime` belongs to.
  [[nodiscard]] static SecureValues& Of(Runtime& runtime);

  [[nodiscard]] std::int32_t GetCurDay();
  void SetCurDay(std::string_view value);
  [[nodiscard]] LocalDateTime GetDateLate();
  void SetDateLate(std::string_view value);
  [[nodiscard]] std::string GetInstalledPartsStr2(std::int32_t carIndex);
  void SetInstalledPartsStr2(std::string_view value, std::int32_t carIndex);
  // The stored text as it is, for sending to other players; neither deciphered nor repaired.
  [[nodiscard]] std::string GetInstalledPartsStr2Encrypt(std::int32_t carIndex) const;
  [[nodiscard]] std::string GetStatus();
  void SetStatus(std::string_view value);
  [[nodiscard]] float GetMileage();  // odometer units of 100 m
  void SetMileage(std::string_view value);
  [[nodiscard]] std::int32_t GetWinCount();
  void SetWinCount(std::string_view value);
  [[nodiscard]] std::int32_t GetRaceCount();
  void SetRaceCount(std::string_view value);

  static constexpr std::string_view kDefaultTuningBonus = "99999999";

 private:
  struct Slot {
    std::string key;
    const std::string& password;
    std::string_view decryptEvent;
    std::string_view parseEvent;  // empty for values that are not parsed
  };
  // The deciphered text; the enciphered default is made only where it is stored or read.
  [[nodiscard]] std::string Read(const Slot& slot, std::string_view plainDefault);
  void Repair(const Slot& slot, std::string_view plainDefault, std::string_view event);
  // Reads and parses; a text that does not parse is repaired and gives `fallback()`.
  template <typename T, typename Parse, typename Fallback>
  [[nodiscard]] T ReadParsed(const Slot& slot, std::string_view plainDefault, Parse parse, Fallback fallback);
  void Write(const Slot& slot, std::string_view value);
  [[nodiscard]] Slot DaySlot() const;
  [[nodiscard]] Slot DateLateSlot() const;
  [[nodiscard]] Slot TuningBonusSlot(std::int32_t carIndex) const;
  [[nodiscard]] Slot StatusSlot() const;
  [[nodiscard]] Slot MileageSlot() const;
  [[nodiscard]] Slot WinSlot() const;
  [[nodiscard]] Slot RaceSlot() const;

  Preferences& prefs_;
  Analytics& analytics_;
  const AES& aes_;
  const ProgressSettings& settings_;
  const LocalClock& clock_;
};

}  // namespace chicane
