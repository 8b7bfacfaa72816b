#pragma once
// What the game knows of its own build.

#include <string>

namespace chicane {

struct AppInfo {
  std::string version = "1.0";                     // application version string
  std::string packageIdentifier = "game.chicane";  // store package identifier
};

}  // namespace chicane
