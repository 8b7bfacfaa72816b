#pragma once
// `--clock "YYYY-MM-DD HH:MM:SS"` on the commands that read the day counter: the local date
// and time the game sees for the whole run, instead of the system's.

#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "progress/LocalClock.h"

namespace chicane::app {

// Adds the option to `command`, storing what was given in `text`; a text that is not a
// date and time of that form is bad usage.
void AddClockOption(CLI::App& command, std::string& text);

// The time that `text` sets; none when it is empty, for the system's local clock.
[[nodiscard]] std::optional<LocalDateTime> ClockTime(const std::string& text);

}  // namespace chicane::app
