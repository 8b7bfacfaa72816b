#include "app/GarageCli.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/ContentError.h"
#include "engine/SqlitePreferences.h"

namespace chicane::app {

void AddGarageOptions(CLI::App& garage, std::string& data, bool& json) {
  garage.add_option("--data", data,
                    "the profile's data folder (default: $XDG_DATA_HOME/chicane or ~/.local/share/chicane)");
  garage.add_flag("--json", json, "print the screen as one JSON object");
  garage.footer("Exit status: 0 done, 2 the game refused (the reason on stderr), 1 bad usage or data folder.");
}

void AddPressCommand(CLI::App& garage, std::vector<std::string>& buttons, std::function<void()> chosen) {
  CLI::App* press = garage.add_subcommand("press", "Press buttons by their scene paths, or the back key Escape");
  press->add_option("buttons", buttons, "e.g. Canvas/Next Canvas/Tuning/Categories/Rims")->required();
  press->callback(std::move(chosen));
}

Outcome PressAll(GarageSession& s, const std::vector<std::string>& buttons) {
  for (const std::string& b : buttons) {
    if (!s.Press(b)) return PressFailed(s);
  }
  return Done();
}

Outcome RefuseNoMoney(GarageSession& s, const std::string& dialog, const std::string& what,
                      const std::string& price) {
  const std::int32_t coins = s.View().coins;
  s.Press(dialog + "/Ok");
  return Refused("not enough coins for " + what + ": it costs " + price + ", the player has " + Coins(coins));
}

bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

void PrintCars(const std::vector<GarageCarView>& cars) {
  for (const GarageCarView& c : cars) {
    std::printf("car %d  %s%s%s\n", c.index, c.open ? "open" : "locked", c.selected ? "  selected" : "",
                c.open ? "" : ("  price " + std::to_string(c.price)).c_str());
  }
}

nlohmann::ordered_json CarsJson(const std::vector<GarageCarView>& cars) {
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (const GarageCarView& c : cars) {
    out.push_back({{"index", c.index}, {"open", c.open}, {"selected", c.selected}, {"price", c.price}});
  }
  return out;
}

int ReportingErrors(const char* program, const std::function<int()>& run) {
  try {
    return run();
  } catch (const ContentError& e) {
    return Fail(program, 1, e.what());
  } catch (const StoreError& e) {
    return Fail(program, 1, e.what());
  }
}

}  // namespace chicane::app
