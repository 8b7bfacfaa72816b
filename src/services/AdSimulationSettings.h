#pragma once
// How the two simulated ad networks behave: how often a request brings an advert, how long
// the answer takes, how often a request or a show fails outright, how long an advert stays on
// the screen and how often a player closes a rewarded video before its end. Read from the
// data folder's "ads.json" and from the `--ads` option of the programs; "off" installs no ad
// network at all.
//
// The file holds the keys of both networks at the top and a network's own under "networkA"
// or "networkB": {"fill": 0.9, "networkA": {"fill": 0}}. The option holds the same as a list:
// "fill=0.9,networkA.fill=0", or "off", or "on".

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace chicane::services {

struct SimulatedNetworkSettings {
  double fill = 0.9;      // share of requests answered with an advert, 0..1
  double latency = 2;     // seconds from a request to its answer
  double failure = 0.05;  // share of requests and shows that fail outright, 0..1
  double length = 5;      // seconds an interstitial stays on the screen; a rewarded video twice that
  double skip = 0.1;      // share of rewarded videos closed before their end, 0..1
};

struct AdSimulationSettings {
  bool enabled = true;
  SimulatedNetworkSettings networkA;
  SimulatedNetworkSettings networkB;
};

// Each applies its text over `settings`, key by key; on a bad key or value it returns the
// reason and leaves `settings` as it found it.
[[nodiscard]] std::optional<std::string> ApplyAdsOption(std::string_view text, AdSimulationSettings& settings);
[[nodiscard]] std::optional<std::string> ApplyAdsJson(const nlohmann::json& document, AdSimulationSettings& settings);
// The data folder's "ads.json" over `settings`, when there is one; the reason names the file.
[[nodiscard]] std::optional<std::string> ApplyAdsFile(const std::filesystem::path& dataFolder,
                                                      AdSimulationSettings& settings);

}  // namespace chicane::services
