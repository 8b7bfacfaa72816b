#pragma once

#include <map>
#include <string>
#include <variant>

#include "platform/Value.h"

namespace chicane {

// A player's property table. An absent value (monostate) in an update removes the key.
using PlayerProperties = std::map<std::string, Value, std::less<>>;

// Applies an update to a table: removals take keys out, everything else is written over.
inline void MergeProperties(PlayerProperties& table, const PlayerProperties& changed) {
  for (const auto& [key, value] : changed) {
    if (std::holds_alternative<std::monostate>(value))
      table.erase(key);
    else
      table.insert_or_assign(key, value);
  }
}

}  // namespace chicane
