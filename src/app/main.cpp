// The chicane program: one executable, a subcommand per job. Each subcommand lives in its
// own file and is registered in Commands.cpp.

#include "app/Commands.h"

int main(int argc, char** argv) {
  CLI::App app{"Chicane, a multiplayer car game"};
  int exitStatus = 0;
  chicane::app::AddCommands(app, exitStatus);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help and version print and succeed; any other parse error is bad usage.
    return app.exit(e) == 0 ? 0 : 1;
  }
  return exitStatus;
}
