// The chicane program: one executable, a subcommand per job. Each subcommand lives in its
// own file and registers itself here.

#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
  CLI::App app{"Chicane, a multiplayer car game"};
  app.require_subcommand(1);
  CLI11_PARSE(app, argc, argv);
  return 0;
}
