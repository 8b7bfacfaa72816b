#include "app/Commands.h"

namespace chicane::app {

void AddCommands(CLI::App& app, int& exitStatus) {
  app.require_subcommand(1);
  AddRaceCommand(app, exitStatus);
  AddServerCommand(app, exitStatus);
  AddProfileCommand(app, exitStatus);
  AddGarageCommand(app, exitStatus);
  AddTunedGarageCommand(app, exitStatus);
  AddTrackCommand(app, exitStatus);
  AddFreeRideCommand(app, exitStatus);
  AddControlsCommand(app, exitStatus);
  AddPlayCommand(app, exitStatus);
}

}  // namespace chicane::app
