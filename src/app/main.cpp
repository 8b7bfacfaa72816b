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
  chicane::app::AddPlayCommand(app, exitStatus);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help and version print and succeed; any other parse error is bad usage.
    return app.exit(e) == 0 ? 0 : 1;
  }
  return exitStatus;
}
