#pragma once
// What the two headless garage commands, `chicane garage` and `chicane tuned-garage`, offer
// and print alike: the data folder and JSON options with the exit-status footer, the press
// subcommand, the names a player types for a category, the list of cars, and the error line.

#include <CLI/CLI.hpp>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GarageOutcome.h"

namespace chicane::app {

// Adds --data and --json to `garage` and the footer that explains its exit status.
void AddGarageOptions(CLI::App& garage, std::string& data, bool& json);
// Adds the subcommand "press": `buttons` gets the paths; `chosen` runs when it is the one.
void AddPressCommand(CLI::App& garage, std::vector<std::string>& buttons, std::function<void()> chosen);

// Every button in order; the first press that fails ends the run.
[[nodiscard]] Outcome PressAll(GarageSession& s, const std::vector<std::string>& buttons);
// The no-money dialog at `dialog` showed: closes it and tells why `what` was not bought.
[[nodiscard]] Outcome RefuseNoMoney(GarageSession& s, const std::string& dialog, const std::string& what,
                                    const std::string& price);

// Names as a player types them: letter case does not count.
[[nodiscard]] bool SameName(const std::string& a, const std::string& b);

// The cars, one line each, as both commands print them.
void PrintCars(const std::vector<GarageCarView>& cars);
[[nodiscard]] nlohmann::ordered_json CarsJson(const std::vector<GarageCarView>& cars);

// `run`'s status; a scene that does not load or a store that fails on the way is status 1,
// with its error line.
int ReportingErrors(const char* program, const std::function<int()>& run);

}  // namespace chicane::app
