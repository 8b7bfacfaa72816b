#pragma once
// The two text forms of a car's tuning, as stored in the preferences and sent between
// players. Both are read from the store and from other devices, so their readers accept any
// text and never yield an index that the formatters or the tuning component cannot use.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace chicane {

// Nine decimal digits, one per category from BumperFront to Wheels.
inline constexpr std::string_view kDefaultInstalledParts = "000000000";
inline constexpr std::size_t kInstalledPartsDigits = 9;
// Four two-digit fields: bonus spoiler, bonus rims and two unused ones.
inline constexpr std::string_view kDefaultTuningBonus = "99999999";
// A bonus field holding this has no bonus part; never clamped.
inline constexpr std::int32_t kNoBonusPart = 99;
// The installed-parts digit at Spoyler or Wheels that means the bonus variant is installed.
inline constexpr std::int32_t kBonusInstalledDigit = 9;

// Where the spoiler and the rims sit: their digits in the installed-parts string, their
// fields in the tuning-bonus string.
inline constexpr std::size_t kSpoilerDigit = 3;
inline constexpr std::size_t kWheelsDigit = 8;
inline constexpr std::size_t kSpoilerBonusField = 0;
inline constexpr std::size_t kRimsBonusField = 1;

using TuningBonusFields = std::array<std::int32_t, 4>;

struct TuningBonusParse {
  TuningBonusFields fields{};  // zeros, then every field read before a failure
  bool valid = false;
};

// n clamped to a list of `count` entries, the lower bound tested first; -1 for an empty list,
// which callers test before indexing.
[[nodiscard]] std::int32_t ClampIndex(std::int32_t n, std::size_t count);

// One element per character. A character that is not a decimal digit reads as 0, and a text
// shorter than nine characters is padded with zeros, so that every category has a digit.
[[nodiscard]] std::vector<std::int32_t> ParseInstalledParts(std::string_view text);
// The text whose parse gives the same digits: `text` itself when it is well formed.
[[nodiscard]] std::string RepairInstalledParts(std::string_view text);
// The decimal text of the first `length` digits (as many as there are, when fewer), joined.
[[nodiscard]] std::string FormatInstalledParts(const std::vector<std::int32_t>& digits, std::size_t length);

// Exactly eight characters, each pair read as a decimal integer that may carry a sign and
// surrounding blanks ("-1" is -1); reading stops at the first pair that does not parse.
[[nodiscard]] TuningBonusParse ParseTuningBonus(std::string_view text);
// Each field zero-padded to two digits ("00" format), concatenated.
[[nodiscard]] std::string FormatTuningBonus(const TuningBonusFields& fields);

}  // namespace chicane
