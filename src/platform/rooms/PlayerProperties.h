#pragma once

#include <map>
#include <string>

#include "platform/Value.h"

namespace chicane {

// A player's property table. An absent value (monostate) in an update removes the key.
using PlayerProperties = std::map<std::string, Value, std::less<>>;

}  // namespace chicane
