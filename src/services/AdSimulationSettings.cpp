/*
 * Turns option text or JSON into changes to an AdSimulationSettings. Both routes bring their
 * numbers to Set, which finds the name in kKeys, checks the range and writes to one network or to
 * both. ApplyAdsOption and ApplyAdsJson work on a copy and assign it back only when everything was
 * accepted, so a bad entry late in the input undoes the earlier ones. An empty optional means
 * success; a string is the reason for a refusal.
 */
#include "services/AdSimulationSettings.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

namespace chicane::services {

namespace {

constexpr double kLongestSeconds = 3600;

struct Key {
  std::string_view name;
  double SimulatedNetworkSettings::*member;
  double most;  // the largest value it takes; every key takes 0
};

// Lookup, range check and the list of names in error messages all read this table, so a new
// setting needs a member and a row here.
constexpr Key kKeys[] = {
    {"fill", &SimulatedNetworkSettings::fill, 1},
    {"latency", &SimulatedNetworkSettings::latency, kLongestSeconds},
    {"failure", &SimulatedNetworkSettings::failure, 1},
    {"length", &SimulatedNetworkSettings::length, kLongestSeconds},
    {"skip", &SimulatedNetworkSettings::skip, 1},
};

const Key* FindKey(std::string_view name) {
  for (const Key& k : kKeys) {
    if (k.name == name) return &k;
  }
  return nullptr;
}

std::string KeyList() {
  std::string list;
  for (const Key& k : kKeys) list += (list.empty() ? "" : ", ") + std::string(k.name);
  return list;
}

// One setting "name" or "networkA.name" = value onto `settings`.
std::optional<std::string> Set(std::string_view name, double value, AdSimulationSettings& settings) {
  // A bare name such as "skip" goes to both networks; "networkB.skip" narrows the list to one and
  // leaves "skip" to look up.
  std::vector<SimulatedNetworkSettings*> networks{&settings.networkA, &settings.networkB};
  if (const auto dot = name.find('.'); dot != std::string_view::npos) {
    const std::string_view network = name.substr(0, dot);
    if (network == "networkA") networks = {&settings.networkA};
    else if (network == "networkB") networks = {&settings.networkB};
    else return "unknown network '" + std::string(network) + "' (networkA or networkB)";
    name = name.substr(dot + 1);
  }
  const Key* key = FindKey(name);
  if (!key) return "unknown setting '" + std::string(name) + "' (" + KeyList() + ")";
  // The finite check is needed for NaN, for which both comparisons are false.
  if (!std::isfinite(value) || value < 0 || value > key->most) {
    // Limits are printed as whole numbers, so a fractional one in kKeys would be shown cut short.
    return "'" + std::string(name) + "' must be between 0 and " + std::to_string(static_cast<int>(key->most));
  }
  for (SimulatedNetworkSettings* n : networks) n->*(key->member) = value;
  return std::nullopt;
}

std::optional<std::string> ApplyObject(const nlohmann::json& object, const std::string& prefix,
                                       AdSimulationSettings& settings) {
  for (const auto& [name, value] : object.items()) {
    // The prefix is empty only at the top level, so a network or "enabled" inside a network's
    // object falls through to the checks below and is refused.
    if (prefix.empty() && (name == "networkA" || name == "networkB")) {
      if (!value.is_object()) return "'" + name + "' must be an object of settings";
      if (auto error = ApplyObject(value, name + ".", settings)) return error;
      continue;
    }
    if (prefix.empty() && name == "enabled") {
      if (!value.is_boolean()) return "'enabled' must be true or false";
      settings.enabled = value.get<bool>();
      continue;
    }
    if (!value.is_number()) return "'" + prefix + name + "' must be a number";
    // Set splits the name at its first dot, so a top-level key written as "networkB.fill" works as
    // well as the nested form.
    if (auto error = Set(prefix + name, value.get<double>(), settings)) return error;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ApplyAdsOption(std::string_view text, AdSimulationSettings& settings) {
  if (text == "off" || text == "on") {
    settings.enabled = text == "on";
    return std::nullopt;
  }
  AdSimulationSettings changed = settings;
  // Giving any settings turns the networks on, even if `settings` came in with them off.
  changed.enabled = true;
  while (!text.empty()) {
    const auto comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    // "fill=0.9,networkA.fill=0" yields "fill=0.9" and leaves the rest for the next round. Without
    // a comma the item is all that remains, and the emptied text ends the loop; a single trailing
    // comma ends it the same way.
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    const auto equals = item.find('=');
    if (equals == std::string_view::npos) return "'" + std::string(item) + "' is not NAME=VALUE (or off, on)";
    const std::string_view value = item.substr(equals + 1);
    double number = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    // from_chars stops at the first character it cannot use, so the end is compared too: "0.5x"
    // parses as 0.5 but is refused. An empty value fails through `ec`.
    if (ec != std::errc() || end != value.data() + value.size()) {
      return "'" + std::string(value) + "' is not a number";
    }
    if (auto error = Set(item.substr(0, equals), number, changed)) return error;
  }
  settings = changed;
  return std::nullopt;
}

std::optional<std::string> ApplyAdsJson(const nlohmann::json& document, AdSimulationSettings& settings) {
  if (!document.is_object()) return std::string("the settings must be one JSON object");
  AdSimulationSettings changed = settings;
  if (auto error = ApplyObject(document, "", changed)) return error;
  settings = changed;
  return std::nullopt;
}

std::optional<std::string> ApplyAdsFile(const std::filesystem::path& dataFolder, AdSimulationSettings& settings) {
  const std::filesystem::path file = dataFolder / "ads.json";
  std::ifstream in(file);
  // A file that cannot be opened counts as absent, and the settings stay as they were.
  if (!in) return std::nullopt;
  // The last argument turns exceptions off; bad JSON then comes back as a discarded value.
  const nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
  if (document.is_discarded()) return file.string() + ": not valid JSON";
  if (auto error = ApplyAdsJson(document, settings)) return file.string() + ": " + *error;
  return std::nullopt;
}

}  // namespace chicane::services
