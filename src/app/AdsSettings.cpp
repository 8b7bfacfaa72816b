/*
 * Layers the simulated networks' settings, defaults first, then the file, then the option, and
 * turns advert reports into printed lines.
 */
#include "app/AdsSettings.h"

#include <stdexcept>

#include "services/AdSimulation.h"

namespace chicane::app {

services::AdSimulationSettings AdSettingsFor(const std::filesystem::path& dataFolder, const std::string& option) {
  services::AdSimulationSettings settings;
  if (auto error = services::ApplyAdsFile(dataFolder, settings)) throw std::invalid_argument(*error);
  if (!option.empty()) {
    if (auto error = services::ApplyAdsOption(option, settings)) throw std::invalid_argument("--ads: " + *error);
  }
  return settings;
}

void PrintAdverts(Device& device, std::FILE* out) {
  auto* simulation = device.GetSystem<services::AdSimulation>();
  if (!simulation) return;
  // The reporter keeps the bare `out` pointer, so the stream has to stay open while reports can
  // still come.
  simulation->SetReporter([out](const services::AdvertReport& report) {
    std::fprintf(out, "%s\n", report.Line().c_str());
    // Flushed per line, so a pipe or file shows each advert at once.
    std::fflush(out);
  });
}

}  // namespace chicane::app
