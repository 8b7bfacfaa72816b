#pragma once
// The subcommands of the chicane program. Each Add…Command adds its subcommand to `app`;
// when the subcommand runs, it stores the process exit status in `exitStatus`.

#include <CLI/CLI.hpp>

namespace chicane::app {

void AddServerCommand(CLI::App& app, int& exitStatus);
void AddGarageCommand(CLI::App& app, int& exitStatus);
void AddProfileCommand(CLI::App& app, int& exitStatus);
void AddRaceCommand(CLI::App& app, int& exitStatus);
void AddTrackCommand(CLI::App& app, int& exitStatus);
void AddPlayCommand(CLI::App& app, int& exitStatus);

// Every subcommand, in the order `chicane --help` lists them; one of them is required.
void AddCommands(CLI::App& app, int& exitStatus);

}  // namespace chicane::app
