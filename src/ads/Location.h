#pragma once
// Where in the game an advert is asked for. The scheduler treats every location alike.

#include <cstdint>

namespace chicane {

enum class Location : std::int32_t {
  MainMenu = 0,
  Garage = 1,
  Loading = 2,
  Pause = 3,
  MissionEnd = 4,  // a race or free ride ended, or the player left it
  InGame = 5,
};

}  // namespace chicane
