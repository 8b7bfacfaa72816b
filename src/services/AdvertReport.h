#pragma once
// One advert that a simulated network put on the screen, or tried to: what the headless
// programs print, one line each.

#include <string>

namespace chicane::services {

struct AdvertReport {
  std::string network;    // "A" or "B"
  std::string kind;       // "interstitial" or "rewarded video"
  std::string placement;  // network A's placement; "default" for network B's location
  std::string outcome;    // "completed", "skipped" or "failed"

  // "Advert: network A, interstitial, placement video, completed"
  [[nodiscard]] std::string Line() const {
    return "Advert: network " + network + ", " + kind + ", placement " + placement + ", " + outcome;
  }
};

// The report's kind of an advert that is, or is not, rewarded.
[[nodiscard]] inline const char* AdvertKind(bool rewarded) { return rewarded ? "rewarded video" : "interstitial"; }

}  // namespace chicane::services
