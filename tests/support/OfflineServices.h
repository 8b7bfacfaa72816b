#pragma once
// The services of a Device in a component test that plays on its own, installed the way the
// game's set-up installs them: the random source with `seed`, the progress store with the
// shipped settings and the system's local clock, and neither a room networking service nor
// ad networks.

#include <cstdint>

namespace chicane {
class Device;
}

namespace chicane::test {

void InstallOfflineServices(Device& device, std::uint64_t seed);

}  // namespace chicane::test
