#pragma once

#include <cstdint>
#include <string>

namespace chicane::hostile {

// Sends `count` datagrams of random bytes and lengths (1..1400) from one UDP socket to
// `host`:`port`, two thirds of them behind a plausible ENet header. Returns the number sent.
std::uint64_t SendGarbage(const std::string& host, std::uint16_t port, std::uint64_t count, std::uint64_t seed);

}  // namespace chicane::hostile
