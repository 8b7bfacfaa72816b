#pragma once
// The chicane program run as its own process, the way a script runs it: its exit status and
// what it printed on each stream, caught in files under a folder of the test's.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace chicane::test {

struct ProgramOutcome {
  int status = -1;  // -1 when the program did not exit by itself
  std::string out;
  std::string err;
};

inline std::string Slurp(const std::filesystem::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), {}};
}

// `args` are shell words after the program's name.
inline ProgramOutcome RunChicane(const std::filesystem::path& folder, const std::string& args) {
  const std::string command = "'" CHICANE_BINARY "' " + args + " >'" + (folder / "out").string() + "' 2>'" +
                              (folder / "err").string() + "'";
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(folder / "out"), Slurp(folder / "err")};
}

}  // namespace chicane::test
