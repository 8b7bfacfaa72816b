#pragma once
// The store build the game was made for.

#include <cstdint>

namespace chicane {

enum class Market : std::int32_t {
  GooglePlay = 0,  // both ad networks; the games service starts
  Amazon = 1,      // network B alone
  AppStore = 2,    // both ad networks
};

}  // namespace chicane
