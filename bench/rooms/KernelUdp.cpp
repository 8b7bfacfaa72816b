/*
 * Reads the kernel's UDP counters as two lists of words, names and values, and picks the wanted
 * ones by name, so the order of columns doesn't matter.
 */
#include "KernelUdp.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace chicane::rooms::bench {

KernelUdpErrors ReadKernelUdpErrors() {
  // Two "Udp:" lines: the column names, then the values.
  std::ifstream in("/proc/net/snmp");
  std::vector<std::vector<std::string>> udp;
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with("Udp: ")) continue;
    std::istringstream words(line.substr(5));
    udp.emplace_back();
    for (std::string w; words >> w;) udp.back().push_back(w);
  }
  KernelUdpErrors out;
  // Values are paired with names by position, so unequal lists give zeros, as does a file that did
  // not open.
  if (udp.size() != 2 || udp[0].size() != udp[1].size()) return out;
  for (std::size_t i = 0; i < udp[0].size(); ++i) {
    const std::uint64_t value = std::stoull(udp[1][i]);
    if (udp[0][i] == "InErrors") out.inErrors = value;
    if (udp[0][i] == "RcvbufErrors") out.rcvbufErrors = value;
  }
  return out;
}

}  // namespace chicane::rooms::bench
