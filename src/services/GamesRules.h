#pragma once
// The games service's rules as values in, values out.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace chicane::games {

// Steps of an incremental achievement after adding `add` to `current`: never beyond `total`.
[[nodiscard]] std::int32_t StepsAfter(std::int32_t current, std::int32_t add, std::int32_t total);
// Steps that a progress of `percent` stands for: 100 or more is the total, nothing below 0.
// `percent` must be finite.
[[nodiscard]] std::int32_t StepsForPercent(double percent, std::int32_t total);
// Whether `score` replaces `best` as the account's best: higher is better on every board.
[[nodiscard]] bool Improves(std::optional<std::int64_t> best, std::int64_t score);
// A display name as the service keeps it: control characters as blanks, no blanks at either
// end, "Player" when nothing is left. The protocol has bounded its length already.
[[nodiscard]] std::string CleanDisplayName(std::string_view wanted);

}  // namespace chicane::games
