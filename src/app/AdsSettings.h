#pragma once
// The simulated ad networks as the programs set them up: the data folder's "ads.json", then
// the `--ads` option over it, and a line on the player's output for every advert shown.

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/Device.h"
#include "services/AdSimulationSettings.h"

namespace chicane::app {

// The settings from the file and the option; throws std::invalid_argument with the reason.
[[nodiscard]] services::AdSimulationSettings AdSettingsFor(const std::filesystem::path& dataFolder,
                                                           const std::string& option);

// Prints each advert of `device`'s simulated networks to `out` as it ends.
void PrintAdverts(Device& device, std::FILE* out);

}  // namespace chicane::app
