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
// Where an element sits on the window's 1280x720 reference screen: its centre, from the
// centre of its parent's rectangle (or of the screen) with +Y up, and its size. The window
// draws, and takes clicks on, only the elements that have one.
struct Place {
  float x = 0, y = 0, width = 0, height = 0;
};
[[nodiscard]] json At(json o, const Place& place);
// A button drawn as the menus draw theirs: a face in the buttons' colour under `text`.
[[nodiscard]] json Face(json button, const std::string& text, const Place& place);
// `count` cells in a row centred on the parent's centre, `pitch` apart, each `size` square.
[[nodiscard]] Place Cell(int k, int count, float pitch, float size);
// The tuning screens' places: the `k`-th category button down the left edge, the row of part
// buttons over the car, and the price and buy button of the part on offer above it.
[[nodiscard]] Place CategoryCell(int k);
inline constexpr Place kPartsRow{0, 215, 0, 0};
inline constexpr float kPartPitch = 64;
inline constexpr Place kPartPrice{-100, 270, 200, 40};
inline constexpr Place kPartBuy{110, 270, 160, 44};
// A part button's lock, its first child: a dark mark in the button's top right corner.
[[nodiscard]] json LockIcon();

// A dialog with a message and its buttons, a panel in the middle of the screen with the
// buttons (named as they read) in a row under the message; other elements go above them.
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
