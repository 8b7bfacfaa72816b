#pragma once
// The tokens a games service issues: 32 random bytes, written in hexadecimal. The service
// keeps only each token's SHA-256, so its store gives nobody a way to sign in as another.

#include <string>
#include <string_view>

#include "services/GamesStore.h"

namespace chicane::games {

[[nodiscard]] std::string NewToken();
[[nodiscard]] TokenHash HashToken(std::string_view token);
// 64 lowercase hexadecimal digits, as NewToken writes them.
[[nodiscard]] bool IsWellFormedToken(std::string_view token);

}  // namespace chicane::games
