/*
 * Assembles the command line from its subcommands and holds what they share: the error line with
 * its exit status, and the ads option.
 */
#include "app/Commands.h"

#include <cstdio>

namespace chicane::app {

void AddCommands(CLI::App& app, int& exitStatus) {
  // Exactly one subcommand must be given; none or two is bad usage.
  app.require_subcommand(1);
  AddRaceCommand(app, exitStatus);
  AddServerCommand(app, exitStatus);
  AddProfileCommand(app, exitStatus);
  AddGarageCommand(app, exitStatus);
  AddTunedGarageCommand(app, exitStatus);
  AddGamesCommand(app, exitStatus);
  AddMenuCommand(app, exitStatus);
  AddTrackCommand(app, exitStatus);
  AddFreeRideCommand(app, exitStatus);
  AddControlsCommand(app, exitStatus);
  AddPlayCommand(app, exitStatus);
}

// Hands `status` back unchanged, so that a caller can report and leave in one return statement.
int Fail(const char* program, int status, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", program, message.c_str());
  return status;
}

void AddAdsOption(CLI::App& command, std::string& text) {
  command.add_option("--ads", text,
                     "the simulated ad networks: off, on, or NAME=VALUE,... over the data folder's ads.json "
                     "(fill, failure, skip: 0..1; latency, length: seconds; networkA.NAME or networkB.NAME for one)");
}

}  // namespace chicane::app
