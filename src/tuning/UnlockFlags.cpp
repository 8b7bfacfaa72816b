/*
 * Turns stored digits or a day number into unlock flags and looks up flags and prices by variant.
 * Out-of-range variants get the cautious answer, locked or price 0, so callers need no bounds
 * checks.
 */
#include "tuning/UnlockFlags.h"

#include <algorithm>

namespace chicane {

std::vector<std::int32_t> ParseUnlockFlags(std::string_view text) {
  std::vector<std::int32_t> flags(std::max(text.size(), kStoredUnlockFlags), kLocked);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9') flags[i] = text[i] - '0';
  }
  return flags;
}

std::string FormatUnlockFlags(const std::vector<std::int32_t>& flags) {
  std::string text;
  for (std::int32_t flag : flags) text += std::to_string(flag);
  return text;
}

std::vector<std::int32_t> BonusUnlockFlags(std::int32_t day, std::size_t count) {
  // Clamped while still signed: day -1 opens none, and day 50 of 22 opens all 22.
  const auto open = static_cast<std::size_t>(std::clamp<std::int64_t>(day, 0, static_cast<std::int64_t>(count)));
  std::vector<std::int32_t> flags(count, kLocked);
  std::fill_n(flags.begin(), open, kUnlocked);
  return flags;
}

std::int32_t FlagAt(const std::vector<std::int32_t>& flags, std::int32_t num) {
  if (num < 0 || static_cast<std::size_t>(num) >= flags.size()) return kLocked;
  return flags[static_cast<std::size_t>(num)];
}

std::int32_t PriceAt(const std::vector<std::int32_t>& prices, std::int32_t num) {
  if (num < 0 || static_cast<std::size_t>(num) >= prices.size()) return 0;
  // A negative price becomes 0, so it can never be charged.
  return std::max(prices[static_cast<std::size_t>(num)], 0);
}

}  // namespace chicane
