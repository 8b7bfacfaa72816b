/*
 * Converts integers, floats and local date-times to text and back without consulting the locale.
 * Both number parsers go through ParseWhole, which accepts a text only if all of it is consumed;
 * the date parser checks the fixed layout first and then reads its fields with Digits. Every
 * parser reports bad input as nullopt instead of a partial value.
 */
#include "progress/ValueText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace chicane {

namespace {

template <typename T>
std::optional<T> ParseWhole(std::string_view text) {
  // from_chars takes a minus but no plus, so a plus is stripped here; without the second check
  // "+-5" would then pass as -5.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  T value{};
  const auto* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Comparing ptr with end refuses trailing characters such as "12x", and ec carries overflow, as
  // for 2147483648 in 32 bits.
  if (text.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
  return value;
}

// Exactly `width` decimal digits at `at`.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t width) {
  int value = 0;
  // No bounds check here: the caller must know that at + width lies within the text.
  for (std::size_t i = at; i < at + width; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

std::string FormatInt32(std::int32_t value) { return std::to_string(value); }

std::optional<std::int32_t> ParseInt32(std::string_view text) { return ParseWhole<std::int32_t>(text); }

std::string FormatFloat(float value) {
  char buffer[32];
  const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, ptr);
}

std::optional<float> ParseFloat(std::string_view text) {
  const auto value = ParseWhole<float>(text);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

std::string FormatDateTime(LocalDateTime value) {
  using namespace std::chrono;
  // floor rounds towards the past, so a moment before 1970 still gets a time of day from 00:00:00
  // upwards.
  const auto day = floor<days>(value);
  const year_month_day date{day};
  const hh_mm_ss time{value - day};
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()));
  return buffer;
}

std::optional<LocalDateTime> ParseDateTime(std::string_view text) {
  using namespace std::chrono;
  // The length is tested first, which keeps these indexes and the Digits calls below in range.
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
      text[16] != ':') {
    return std::nullopt;
  }
  const auto y = Digits(text, 0, 4), mo = Digits(text, 5, 2), d = Digits(text, 8, 2);
  const auto h = Digits(text, 11, 2), mi = Digits(text, 14, 2), s = Digits(text, 17, 2);
  if (!y || !mo || !d || !h || !mi || !s) return std::nullopt;
  const year_month_day date{year{*y}, month{static_cast<unsigned>(*mo)}, day{static_cast<unsigned>(*d)}};
  // ok() refuses dates the calendar lacks, such as 2023-02-29.
  if (!date.ok() || *h > 23 || *mi > 59 || *s > 59) return std::nullopt;
  return local_days{date} + hours{*h} + minutes{*mi} + seconds{*s};
}

}  // namespace chicane
