/*
 * Turns the text of a simulated local time into a value; the option's check and ClockTime both go
 * through ParseDateTime, so a text that passed the check parses again here.
 */
#include "app/ClockOption.h"

#include "progress/ValueText.h"

namespace chicane::app {

void AddClockOption(CLI::App& command, std::string& text) {
  command
      .add_option("--clock", text,
                  "the local date and time the game sees, \"YYYY-MM-DD HH:MM:SS\" (default: the system's), so that "
                  "the daily gift's days can be tried")
      ->check(CLI::Validator(
          [](std::string& given) -> std::string {
            // CLI11 takes an empty string as acceptance and any other as the error to show.
            if (ParseDateTime(given)) return {};
            return "must be a date and time \"YYYY-MM-DD HH:MM:SS\", not \"" + given + "\"";
          },
          "DATETIME"));
}

std::optional<LocalDateTime> ClockTime(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return ParseDateTime(text);
}

}  // namespace chicane::app
