// `crashing_race N race-options...`: the `chicane race` command over the crashing SQLite file
// system, ended at its N-th changing file operation (never with N 0). On a normal end it
// prints "crash points: M", the operations it passed, as its last line on stderr.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CrashingVfs.h"
#include "app/Commands.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: crashing_race N [race options...]\n");
    return 2;
  }
  char* end = nullptr;
  const long long crashAt = std::strtoll(argv[1], &end, 10);
  if (*end != '\0' || crashAt < 0) {
    std::fprintf(stderr, "crashing_race: N is a whole number, 0 for no crash, not \"%s\"\n", argv[1]);
    return 2;
  }
  chicane::test::InstallCrashingVfs(crashAt);

  std::vector<char*> args{argv[0], const_cast<char*>("race")};
  for (int i = 2; i < argc; ++i) args.push_back(argv[i]);
  CLI::App app{"chicane race, crashing on purpose"};
  app.require_subcommand(1);
  int exitStatus = 0;
  chicane::app::AddRaceCommand(app, exitStatus);
  try {
    app.parse(static_cast<int>(args.size()), args.data());
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  std::fprintf(stderr, "crash points: %lld\n", static_cast<long long>(chicane::test::CrashPointsPassed()));
  return exitStatus;
}
