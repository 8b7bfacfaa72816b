#pragma once
// The subcommands of the chicane program. Each Add…Command adds its subcommand to `app`;
// when the subcommand runs, it stores the process exit status in `exitStatus`.

#include <string>

#include <CLI/CLI.hpp>

namespace chicane::app {

void AddServerCommand(CLI::App& app, int& exitStatus);
void AddGarageCommand(CLI::App& app, int& exitStatus);
void AddTunedGarageCommand(CLI::App& app, int& exitStatus);
void AddMenuCommand(CLI::App& app, int& exitStatus);
void AddProfileCommand(CLI::App& app, int& exitStatus);
void AddRaceCommand(CLI::App& app, int& exitStatus);
void AddTrackCommand(CLI::App& app, int& exitStatus);
void AddFreeRideCommand(CLI::App& app, int& exitStatus);
void AddControlsCommand(CLI::App& app, int& exitStatus);
void AddPlayCommand(CLI::App& app, int& exitStatus);
void AddGamesCommand(CLI::App& app, int& exitStatus);

// Writes "PROGRAM: MESSAGE" to stderr and returns `status`, the command's exit status.
int Fail(const char* program, int status, const std::string& message);

// Adds `--ads` to `command`, storing its text in `text`.
void AddAdsOption(CLI::App& command, std::string& text);

// Every subcommand, in the order `chicane --help` lists them; one of them is required.
void AddCommands(CLI::App& app, int& exitStatus);

// Numbers above 0, or of 0 and more, refused in plain words (CLI11's own checks print the
// largest double as the upper end of the range).
inline CLI::Validator LowerBound(bool zeroAllowed) {
  return CLI::Validator(
      [zeroAllowed](std::string& text) -> std::string {
        double value = 0;
        const bool number = CLI::detail::lexical_cast(text, value);
        if (number && (value > 0 || (zeroAllowed && value == 0))) return {};
        return std::string(zeroAllowed ? "must be a number of 0 or more" : "must be a number above 0") + ", not " +
               text;
      },
      zeroAllowed ? ">= 0" : "> 0");
}
inline CLI::Validator MoreThanZero() { return LowerBound(false); }
inline CLI::Validator NotNegative() { return LowerBound(true); }

}  // namespace chicane::app
