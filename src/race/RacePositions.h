#pragma once
// Places 1, 2, 3 … for cars in race order, where the master client may already have fixed
// some cars' places for good. Renumbering a fixed car from the local order would undo the
// master's word: two finished cars on the same place sort either way round, so a device
// could end with places, and a reward, that the master never gave.

#include <cstdint>
#include <optional>
#include <vector>

namespace chicane {

// `fixed[i]` is the place the master gave the i-th car of the race order, or nothing. A fixed
// car keeps its place; the others take the places left free, in race order.
[[nodiscard]] std::vector<std::int32_t> AssignPositions(const std::vector<std::optional<std::int32_t>>& fixed);

}  // namespace chicane
