// `crashing_chicane N command options...`: the chicane program over the crashing SQLite file
// system, ended at its N-th changing file operation (never with N 0). On a normal end it
// prints "crash points: M", the operations it passed, as its last line on stderr.

#include <cstdio>
#include <cstdlib>

#include "CrashingVfs.h"
#include "app/Commands.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: crashing_chicane N command [options...]\n");
    return 2;
  }
  char* end = nullptr;
  const long long crashAt = std::strtoll(argv[1], &end, 10);
  if (*end != '\0' || crashAt < 0) {
    std::fprintf(stderr, "crashing_chicane: N is a whole number, 0 for no crash, not \"%s\"\n", argv[1]);
    return 2;
  }
  chicane::test::InstallCrashingVfs(crashAt);

  // The program's own name stays first; N is not one of its arguments.
  argv[1] = argv[0];
  CLI::App app{"chicane, crashing on purpose"};
  int exitStatus = 0;
  chicane::app::AddCommands(app, exitStatus);
  try {
    app.parse(argc - 1, argv + 1);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  std::fprintf(stderr, "crash points: %lld\n", static_cast<long long>(chicane::test::CrashPointsPassed()));
  return exitStatus;
}
