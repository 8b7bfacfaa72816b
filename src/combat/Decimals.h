#pragma once
// A number as the combat lines print it: fixed, with `places` decimals.

#include <string>

namespace chicane {

[[nodiscard]] std::string Decimals(float value, int places);

}  // namespace chicane
