// The chicane program: one executable, a subcommand per job. Each subcommand lives in its
// own file and is registered here.

#include "app/Commands.h"

int main(int argc, char** argv) {
  CLI::App app{"Chicane, a multiplayer car game"};
  app.require_subcommand(1);
  int exitStatus = 0;
  chicane::app::AddRaceCommand(app, exitStatus);
  chicane::app::AddServerCommand(app, exitStatus);
  chicane::app::AddProfileCommand(app, exitStatus);
  chicane::app::AddGarageCommand(app, exitStatus);
  chicane::app::AddTrackCommand(app, exitStatus);
  CLI11_PARSE(app, argc, argv);
  return exitStatus;
}
