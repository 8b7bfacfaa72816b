#pragma once
// The ad network to try first for the next advert.

#include <cstdint>

namespace chicane {

enum class Ads : std::int32_t {
  NetworkA = 0,  // named placements, loaded explicitly
  NetworkC = 1,  // served by no operation: as the network to try first it means network B
  NetworkB = 2,  // cached at its default location
};

}  // namespace chicane
