/*
 * Reads and writes progress values as enciphered text in the preferences. The accessors build a
 * Slot, which ties a key to its password and event names, and pass it to Write, Read or, for
 * numbers and dates, ReadParsed. A failure to decipher is handled in Read and a failure to parse
 * in ReadParsed; both store the enciphered default through Repair and go on with a usable value.
 * GetInstalledPartsStr2Encrypt stands apart and returns the stored text unchecked.
 */
#include "progress/SecureValues.h"

#include "platform/Analytics.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "progress/AES.h"
#include "progress/ProgressContext.h"
#include "progress/ProgressSettings.h"
#include "progress/ValueText.h"

namespace chicane {

SecureValues::SecureValues(Preferences& prefs, Analytics& analytics, const AES& aes,
                           const ProgressSettings& settings, const LocalClock& clock)
    : prefs_(prefs), analytics_(analytics), aes_(aes), settings_(settings), clock_(clock) {}

SecureValues& SecureValues::Of(Runtime& runtime) { return ProgressContext::Of(runtime).secureValues(); }

std::string SecureValues::Read(const Slot& slot, std::string_view plainDefault) {
  // Read without a default first, so that the default is enciphered only when no text comes back.
  // An absent value then goes through the same deciphering as a stored one, and the default is not
  // written to the store.
  std::string stored = prefs_.GetString(slot.key);
  // Empty is both a stored empty text and no text at all; a key that holds an integer reads
  // as absent, as every text read of the store does, and absent reads as the default.
  if (stored.empty()) stored = prefs_.GetString(slot.key, aes_.Encrypt(plainDefault, slot.password));
  if (auto text = aes_.Decrypt(stored, slot.password)) return std::move(*text);
  Repair(slot, plainDefault, slot.decryptEvent);
  return std::string(plainDefault);
}

void SecureValues::Repair(const Slot& slot, std::string_view plainDefault, std::string_view event) {
  prefs_.SetString(slot.key, aes_.Encrypt(plainDefault, slot.password));
  analytics_.Send(std::string(event));
}

// A text that fails to decipher has already been repaired by Read, which returns the plain
// default; for the day that is "1", which parses, so only the decipher event is sent. `fallback`
// runs only when parsing fails.
template <typename T, typename Parse, typename Fallback>
T SecureValues::ReadParsed(const Slot& slot, std::string_view plainDefault, Parse parse, Fallback fallback) {
  if (const auto value = parse(Read(slot, plainDefault))) return *value;
  Repair(slot, plainDefault, slot.parseEvent);
  return fallback();
}

void SecureValues::Write(const Slot& slot, std::string_view value) {
  prefs_.SetString(slot.key, aes_.Encrypt(value, slot.password));
}

// The Slot refers to the password inside settings_ instead of copying it, so a Slot must not
// outlive the settings.
SecureValues::Slot SecureValues::DaySlot() const {
  return {std::string(keys::Day), settings_.dayPassword, "curDayDecrypt failed", "curDayParse failed"};
}
SecureValues::Slot SecureValues::DateLateSlot() const {
  return {std::string(keys::LastPlayTime), settings_.lastPlayTimePassword, "dateLateDecrypt failed", "dateLateParse failed"};
}
// Each car has its own key, but the password is shared. The parse event is empty because this text
// goes through Read alone.
SecureValues::Slot SecureValues::TuningBonusSlot(std::int32_t carIndex) const {
  return {keys::InstalledParts2(carIndex), settings_.tuningBonusPassword,
          "installedPartsStr2Decrypt failed", {}};
}
SecureValues::Slot SecureValues::StatusSlot() const {
  return {std::string(keys::Status), settings_.statusPassword, "statusDecrypt failed", {}};
}
SecureValues::Slot SecureValues::MileageSlot() const {
  return {std::string(keys::Mileage), settings_.mileagePassword, "mileageDecrypt failed", "mileageParse failed"};
}
SecureValues::Slot SecureValues::WinSlot() const {
  return {std::string(keys::Win), settings_.winPassword, "curWinDecrypt failed", "curWinParse failed"};
}
SecureValues::Slot SecureValues::RaceSlot() const {
  return {std::string(keys::Race), settings_.racePassword, "curRaceDecrypt failed", "curRaceParse failed"};
}

std::int32_t SecureValues::GetCurDay() {
  return ReadParsed<std::int32_t>(DaySlot(), "1", ParseInt32, [] { return 1; });
}
void SecureValues::SetCurDay(std::string_view value) { Write(DaySlot(), value); }

// The default is the current time, so a damaged date is replaced by now and the daily gift's wait
// of more than 24 hours starts again.
LocalDateTime SecureValues::GetDateLate() {
  return ReadParsed<LocalDateTime>(DateLateSlot(), FormatDateTime(clock_.Now()), ParseDateTime,
                                   [this] { return clock_.Now(); });
}
void SecureValues::SetDateLate(std::string_view value) { Write(DateLateSlot(), value); }

std::string SecureValues::GetInstalledPartsStr2(std::int32_t carIndex) {
  return Read(TuningBonusSlot(carIndex), kDefaultTuningBonus);
}
void SecureValues::SetInstalledPartsStr2(std::string_view value, std::int32_t carIndex) {
  Write(TuningBonusSlot(carIndex), value);
}
// With nothing stored this gives the default enciphered under the same password, and leaves the
// store unchanged.
std::string SecureValues::GetInstalledPartsStr2Encrypt(std::int32_t carIndex) const {
  const Slot slot = TuningBonusSlot(carIndex);
  return prefs_.GetString(slot.key, aes_.Encrypt(kDefaultTuningBonus, slot.password));
}

std::string SecureValues::GetStatus() { return Read(StatusSlot(), ""); }
void SecureValues::SetStatus(std::string_view value) { Write(StatusSlot(), value); }

float SecureValues::GetMileage() {
  return ReadParsed<float>(MileageSlot(), "0", ParseFloat, [] { return 0.0f; });
}
void SecureValues::SetMileage(std::string_view value) { Write(MileageSlot(), value); }

std::int32_t SecureValues::GetWinCount() {
  return ReadParsed<std::int32_t>(WinSlot(), "0", ParseInt32, [] { return 0; });
}
void SecureValues::SetWinCount(std::string_view value) { Write(WinSlot(), value); }

std::int32_t SecureValues::GetRaceCount() {
  return ReadParsed<std::int32_t>(RaceSlot(), "0", ParseInt32, [] { return 0; });
}
void SecureValues::SetRaceCount(std::string_view value) { Write(RaceSlot(), value); }

}  // namespace chicane
