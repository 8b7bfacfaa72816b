/*
 * Picks the data folder by precedence: the option, then the XDG data home, then the home folder.
 */
#include "app/DataFolder.h"

#include <cstdlib>

namespace chicane::app {

std::optional<std::filesystem::path> ResolveDataFolder(std::string_view dataOption, const char* xdgDataHome,
                                                       const char* home) {
  if (!dataOption.empty()) return std::filesystem::path(dataOption);
  // A relative or empty value is passed over, not refused: "data" with home /home/u gives
  // /home/u/.local/share/chicane.
  if (xdgDataHome && std::filesystem::path(xdgDataHome).is_absolute()) {
    return std::filesystem::path(xdgDataHome) / "chicane";
  }
  if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "chicane";
  return std::nullopt;
}

std::optional<std::filesystem::path> ResolveDataFolder(std::string_view dataOption) {
  return ResolveDataFolder(dataOption, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

}  // namespace chicane::app
