#pragma once
// The unlock flags of one tuning category on one car: one int per variant, 1 unlocked, 0
// locked, any other value leaving the price check undecided. The regular categories keep
// them in the preferences as one digit per variant; the bonus categories derive them from
// the daily-gift day counter. Stored texts and authored lists may be shorter than the
// variants they describe, so every read here stays inside its list.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace chicane {

// Nine flags, the stock variant unlocked: a car never tuned.
inline constexpr std::string_view kDefaultUnlockFlags = "100000000";
inline constexpr std::size_t kStoredUnlockFlags = 9;
inline constexpr std::int32_t kLocked = 0;
inline constexpr std::int32_t kUnlocked = 1;
// Bonus variant k unlocks on day k + 1, up to these many.
inline constexpr std::size_t kBonusSpoilerFlags = 22;
inline constexpr std::size_t kBonusRimFlags = 44;

// One flag per character. A character that is not a decimal digit reads as locked, and a
// text shorter than nine characters is padded with locked flags.
[[nodiscard]] std::vector<std::int32_t> ParseUnlockFlags(std::string_view text);
// The decimal text of every flag, joined.
[[nodiscard]] std::string FormatUnlockFlags(const std::vector<std::int32_t>& flags);
// `count` flags of which the first `day` (clamped to 0..count) are unlocked.
[[nodiscard]] std::vector<std::int32_t> BonusUnlockFlags(std::int32_t day, std::size_t count);

// The flag of variant `num`; a variant the list has no entry for is locked.
[[nodiscard]] std::int32_t FlagAt(const std::vector<std::int32_t>& flags, std::int32_t num);
// The price of variant `num`; one the list lacks, or one of 0 or below, is 0: not for sale.
[[nodiscard]] std::int32_t PriceAt(const std::vector<std::int32_t>& prices, std::int32_t num);

}  // namespace chicane
