/*
 * Converts a car's tuning between its stored texts and lists of integers. Installed parts use one
 * digit per category and are repaired silently, while the bonus text has four two-character fields
 * and is reported as invalid when malformed.
 */
#include "tuning/TuningStrings.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace chicane {
namespace {

// std::isspace is undefined for negative values, which a plain char can hold, hence the cast.
[[nodiscard]] bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The standard integer reader over one two-character field: blanks around, an optional sign,
// then at least one digit and nothing else.
[[nodiscard]] std::optional<std::int32_t> ReadField(std::string_view field) {
  while (!field.empty() && IsBlank(field.front())) field.remove_prefix(1);
  while (!field.empty() && IsBlank(field.back())) field.remove_suffix(1);
  bool negative = false;
  if (!field.empty() && (field.front() == '+' || field.front() == '-')) {
    negative = field.front() == '-';
    field.remove_prefix(1);
  }
  // Blank fields and a lone sign end here.
  if (field.empty()) return std::nullopt;
  std::int32_t value = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return std::nullopt;
    // Two characters give at most 99, so this cannot overflow.
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

}  // namespace

std::int32_t ClampIndex(std::int32_t n, std::size_t count) {
  if (n < 0) return 0;
  // Signed arithmetic makes an empty list's last index -1 instead of a huge number. With n 7 and
  // count 5 the result is 4.
  const auto last = static_cast<std::int64_t>(count) - 1;
  return n > last ? static_cast<std::int32_t>(last) : n;
}

std::vector<std::int32_t> ParseInstalledParts(std::string_view text) {
  // "12x" becomes 1, 2 and seven zeros; longer texts keep their extra digits.
  std::vector<std::int32_t> digits(std::max(text.size(), kInstalledPartsDigits), 0);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    digits[i] = c >= '0' && c <= '9' ? c - '0' : 0;
  }
  return digits;
}

std::string RepairInstalledParts(std::string_view text) {
  const std::vector<std::int32_t> digits = ParseInstalledParts(text);
  return FormatInstalledParts(digits, digits.size());
}

std::string FormatInstalledParts(const std::vector<std::int32_t>& digits, std::size_t length) {
  std::string text;
  for (std::size_t i = 0; i < length && i < digits.size(); ++i) text += std::to_string(digits[i]);
  return text;
}

TuningBonusParse ParseTuningBonus(std::string_view text) {
  TuningBonusParse parse;
  if (text.size() != 2 * parse.fields.size()) return parse;
  for (std::size_t k = 0; k < parse.fields.size(); ++k) {
    const std::optional<std::int32_t> value = ReadField(text.substr(2 * k, 2));
    if (!value) return parse;
    // "0512xx99" leaves 5, 12, 0, 0 and valid false.
    parse.fields[k] = *value;
  }
  parse.valid = true;
  return parse;
}

std::string FormatTuningBonus(const TuningBonusFields& fields) {
  std::string text;
  for (std::int32_t field : fields) {
    // The "00" format: at least two digits, a minus sign in front of them when negative.
    const std::string digits = std::to_string(field < 0 ? -static_cast<std::int64_t>(field) : field);
    // 5 becomes "05" and 12 stays "12".
    text += (field < 0 ? "-" : "") + (digits.size() < 2 ? "0" + digits : digits);
  }
  return text;
}

}  // namespace chicane
