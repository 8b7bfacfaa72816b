#pragma once
// Where the player's profile lives: the folder that `--data` names, or by default
// "chicane" under the user's data home ($XDG_DATA_HOME when it is an absolute path, as the
// XDG base directory rules ask, else ~/.local/share).

#include <filesystem>
#include <optional>
#include <string_view>

namespace chicane::app {

inline constexpr std::string_view kPrefsFileName = "prefs.sqlite3";
// The games service's store: in a player's folder the offline service's, in the server's
// folder the hosted one's.
inline constexpr std::string_view kGamesFileName = "games.sqlite3";

// `dataOption` empty means the default. `xdgDataHome` and `home` are the environment's
// values, null when unset. Nothing when no folder follows from them.
[[nodiscard]] std::optional<std::filesystem::path> ResolveDataFolder(std::string_view dataOption,
                                                                     const char* xdgDataHome, const char* home);
// The same over this process's environment.
[[nodiscard]] std::optional<std::filesystem::path> ResolveDataFolder(std::string_view dataOption);

[[nodiscard]] inline std::filesystem::path PrefsFile(const std::filesystem::path& dataFolder) {
  return dataFolder / kPrefsFileName;
}

[[nodiscard]] inline std::filesystem::path GamesFile(const std::filesystem::path& dataFolder) {
  return dataFolder / kGamesFileName;
}

}  // namespace chicane::app
