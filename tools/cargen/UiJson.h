#pragma once
// The pieces of a garage screen that both garage scenes write the same way: interface
// objects, labels, buttons calling operations by path, and dialogs that close by their own
// buttons.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CarModels.h"

namespace chicane::cargen::ui {

using json = nlohmann::ordered_json;

// The object that carries a garage's components, tagged MAIN.
inline const std::string kMain = "Main";

[[nodiscard]] json Object(const std::string& name, json components = json::array(), json children = json::array());
[[nodiscard]] json Hidden(json o);
[[nodiscard]] json Label(const std::string& text);
[[nodiscard]] json Call(const std::string& target, const std::string& operation, json args = json::array());
[[nodiscard]] json Button(json onClick);
// A button calling one operation of the MAIN object.
[[nodiscard]] json MainButton(const std::string& name, const std::string& operation, json args = json::array());
// A button at `path` that closes `dialog` (its own ancestor), after `first` when given.
[[nodiscard]] json CloseButton(const std::string& name, const std::string& path, const std::string& dialog,
                               json first = nullptr);
// A dialog with a message and its buttons.
[[nodiscard]] json Dialog(const std::string& name, const std::string& message, json buttons);

// The garage's car controls under "Canvas": coins, browsing, selecting, buying the car, free
// coins, and leaving for the race or the menu, each leave running `beforeLeaving` first.
[[nodiscard]] json CarButtons(const json& beforeLeaving = json::array());
// The garage's car dialogs under "Canvas": buying, no money, no video, free coins.
[[nodiscard]] json CarDialogs();
// The fields of the garage screen that point at the car controls.
[[nodiscard]] json GarageScreen();
// The components that run a garage of `cars` on the MAIN object: the garage, its screen with
// the fields `gui`, and the coin balance. Leaving goes to the main menu.
[[nodiscard]] json GarageComponents(const std::vector<CarModel>& cars, json gui);

}  // namespace chicane::cargen::ui
