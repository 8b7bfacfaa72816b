#pragma once
// The text forms of the plain progress values, the same on every device whatever its
// regional settings: decimal integers, shortest round-trip floats with a '.' point, and
// local date-times as "YYYY-MM-DD HH:MM:SS". Writers format with these and the secure store
// parses with them, so what one writes the other reads back exactly.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "progress/LocalClock.h"

namespace chicane {

[[nodiscard]] std::string FormatInt32(std::int32_t value);
// The whole text must be an optional sign and decimal digits within 32 bits.
[[nodiscard]] std::optional<std::int32_t> ParseInt32(std::string_view text);

[[nodiscard]] std::string FormatFloat(float value);
// The whole text must be a finite decimal float; infinities and NaN count as damaged, since
// no writer produces them and they would poison every sum they enter.
[[nodiscard]] std::optional<float> ParseFloat(std::string_view text);

[[nodiscard]] std::string FormatDateTime(LocalDateTime value);
// Only the exact form FormatDateTime writes, naming a real calendar date and time of day.
[[nodiscard]] std::optional<LocalDateTime> ParseDateTime(std::string_view text);

}  // namespace chicane
