/*
 * Makes the interface pieces of a garage screen as JSON: small builders for objects, calls and
 * buttons, and larger ones for the dialogs, the row of car controls and the components behind
 * them. A piece usually starts as a bare named object, then gets its picture, text and position
 * added to its component list, and is finally hidden if it should not show at first. Callers must
 * put the controls and dialogs directly under "Canvas", because the paths written here begin
 * there.
 */
#include "UiJson.h"

namespace chicane::cargen::ui {

// Empty lists are left out, so code that adds to the result later cannot count on "components" or
// "children" being present.
json Object(const std::string& name, json components, json children) {
  json o = {{"name", name}};
  if (!components.empty()) o["components"] = std::move(components);
  if (!children.empty()) o["children"] = std::move(children);
  return o;
}

json Hidden(json o) {
  o["active"] = false;
  return o;
}

json Label(const std::string& text) { return {{"type", "TextLabel"}, {"fields", {{"text", text}}}}; }

// Arguments are written only if there are some, so a call without any has no "args" key.
json Call(const std::string& target, const std::string& operation, json args) {
  json b = {{"target", target}, {"operation", operation}};
  if (!args.empty()) b["args"] = std::move(args);
  return b;
}

json Button(json onClick) { return {{"type", "Button"}, {"fields", {{"onClick", std::move(onClick)}}}}; }

json MainButton(const std::string& name, const std::string& operation, json args) {
  return Object(name, json::array({Button(json::array({Call(kMain, operation, std::move(args))}))}));
}

// The button closes its dialog through the ActiveSwitch it carries itself: that component targets
// the dialog, and the click calls Hide on `path`. So `path` must be the full path of this very
// button, not of the dialog.
json CloseButton(const std::string& name, const std::string& path, const std::string& dialog, json first) {
  json calls = json::array();
  // An extra call goes before Hide, as in the "Watch" button, which asks for the video and then
  // closes the dialog. A null `first` adds nothing.
  if (!first.is_null()) calls.push_back(std::move(first));
  calls.push_back(Call(path, "Hide"));
  return Object(name, json::array({{{"type", "ActiveSwitch"}, {"fields", {{"target", dialog}}}}, Button(calls)}));
}

namespace {

// The menus' colours, so that white labels read on every face and panel.
const json kButtonColour = {0.26, 0.52, 0.86, 1};
const json kPanelColour = {0.2, 0.23, 0.3, 1};

bool IsButton(const json& o) {
  // This test must come first: reading a missing key of a constant json object with [] is not
  // allowed.
  if (!o.contains("components")) return false;
  for (const json& c : o["components"]) {
    if (c["type"] == "Button") return true;
  }
  return false;
}

// Copies the given calls and puts the leaving operation after them, so saving is listed before the
// scene is left.
json Leave(const std::string& name, const std::string& operation, const json& beforeLeaving) {
  json calls = beforeLeaving;
  calls.push_back(Call(kMain, operation));
  return Object(name, json::array({Button(std::move(calls))}));
}

}  // namespace

json At(json o, const Place& place) {
  // If the object has no components yet, [] creates the key as null and push_back turns it into a
  // list, so plain containers can be placed too.
  o["components"].push_back({{"type", "LayoutRect"},
                             {"fields", {{"anchoredPosition", {place.x, place.y}}, {"sizeDelta", {place.width, place.height}}}}});
  return o;
}

json Face(json button, const std::string& text, const Place& place) {
  button["components"].push_back({{"type", "Image"}, {"fields", {{"color", kButtonColour}}}});
  button["components"].push_back(Label(text));
  return At(std::move(button), place);
}

// Centres a row of `count` cells on x = 0: four cells at pitch 48 lie at -72, -24, 24 and 72, and
// a single cell lies at 0. Dividing by a float 2 keeps the half step for even counts.
Place Cell(int k, int count, float pitch, float size) {
  return {(static_cast<float>(k) - static_cast<float>(count - 1) / 2) * pitch, 0, size, size};
}

json LockIcon() {
  // Sized for the 56 by 44 part cells: from the centre the mark reaches 27 of 28 across and 21 of
  // 22 up, so it stays inside the corner.
  return At(Object("Lock", json::array({{{"type", "Image"}, {"fields", {{"sprite", "Garage/Lock"}, {"color", {0.1, 0.1, 0.1, 0.9}}}}}})),
            {20, 14, 14, 14});
}

// Cells are 40 high at a step of 46, which leaves gaps of 6. The ninth, k = 8, lies at 230 - 368 =
// -138.
Place CategoryCell(int k) { return {-530, 230 - static_cast<float>(k) * 46, 200, 40}; }

// Entries with a Button component form the bottom row; any other entry is placed in the middle of
// the panel. Two buttons lie at -120 and 120, with outer edges at 220 of the panel's half width of
// 320; a third would push the edges to 340.
json Dialog(const std::string& name, const std::string& message, json buttons) {
  constexpr float kButtonPitch = 240;
  int count = 0;
  // The buttons are counted before any is placed, because Cell needs the whole count to centre the
  // row.
  for (const json& b : buttons) count += IsButton(b) ? 1 : 0;
  json children = json::array({At(Object("Message", json::array({Label(message)})), {0, 90, 560, 50})});
  int k = 0;
  for (json& b : buttons) {
    if (IsButton(b)) {
      Place place = Cell(k++, count, kButtonPitch, 0);
      // The button's name is also its visible text. It is copied first because the button is moved
      // away in the next step.
      const std::string text = b["name"];
      children.push_back(Face(std::move(b), text, {place.x, -80, 200, 56}));
    } else {
      children.push_back(At(std::move(b), {0, 10, 560, 44}));
    }
  }
  json panel = Object(name, json::array({{{"type", "Image"}, {"fields", {{"color", kPanelColour}}}}}), std::move(children));
  return Hidden(At(std::move(panel), {0, 0, 640, 300}));
}

// Coins and free coins along the top, the arrows either side of the car, and along the bottom
// the way back, the car's own controls and the way to the race.
json CarButtons(const json& beforeLeaving) {
  // Select, Selected and Buy share this one spot, and at the start only Select is visible.
  const Place carControl{0, -300, 220, 56};
  return json::array({
      At(Object("Money", json::array({Label("")})), {-470, 315, 300, 44}),
      Face(MainButton("Prev", "OnBtnPrev"), "<", {-330, 0, 64, 64}),
      Face(MainButton("Next", "OnBtnNext"), ">", {330, 0, 64, 64}),
      Face(MainButton("Select", "OnBtnSelect"), "Select", carControl),
      Hidden(At(Object("Selected", json::array({Label("selected")})), carControl)),
      Hidden(At(Object("Price", json::array({Label("")})), {230, -300, 200, 44})),
      Hidden(Face(MainButton("Buy", "OnBtnBuy"), "Buy", carControl)),
      Hidden(At(Object("Lock", json::array({{{"type", "Image"}, {"fields", {{"sprite", "Garage/Lock"}, {"color", kPanelColour}}}}})),
                {0, 140, 48, 48})),
      Face(MainButton("FreeCoins", "OnBtnFreeCoins"), "Free coins", {500, 315, 240, 50}),
      Face(Leave("Race", "OnBtnNextScene", beforeLeaving), "Race", {520, -300, 200, 56}),
      Face(Leave("Exit", "OnBtnExit", beforeLeaving), "Back", {-520, -300, 200, 56}),
  });
}

json CarDialogs() {
  // Paths given to CloseButton repeat the names of the dialog and the button, so renaming either
  // means changing its path.
  return json::array({
      Dialog("DialogBuying", "Buy this car?",
             json::array({MainButton("Yes", "PlayerBuyCar"),
                          CloseButton("No", "Canvas/DialogBuying/No", "Canvas/DialogBuying")})),
      Dialog("DialogNoMoney", "Not enough coins for this car",
             json::array({CloseButton("Ok", "Canvas/DialogNoMoney/Ok", "Canvas/DialogNoMoney")})),
      Dialog("DialogNoVideo", "No video can be shown now",
             json::array({CloseButton("Ok", "Canvas/DialogNoVideo/Ok", "Canvas/DialogNoVideo")})),
      Dialog("DialogFreeCoins", "Watch a video for free coins?",
             json::array({CloseButton("Watch", "Canvas/DialogFreeCoins/Watch", "Canvas/DialogFreeCoins",
                                      Call(kMain, "OnBtnShowRewardedVideo")),
                          CloseButton("No", "Canvas/DialogFreeCoins/No", "Canvas/DialogFreeCoins")})),
  });
}

// These paths repeat the names used in CarButtons and CarDialogs; the part and colour fields are
// added by the scene.
json GarageScreen() {
  return {{"selectBtn", "Canvas/Select"},           {"selectLbl", "Canvas/Selected"},
          {"priceLbl", "Canvas/Price"},             {"buyBtn", "Canvas/Buy"},
          {"lockIcon", "Canvas/Lock"},              {"dialogBuying", "Canvas/DialogBuying"},
          {"dialogNoMoney", "Canvas/DialogNoMoney"}, {"dialogNoVideo", "Canvas/DialogNoVideo"},
          {"dialogFreeCoins", "Canvas/DialogFreeCoins"}};
}

json GarageComponents(const std::vector<CarModel>& cars, json gui) {
  // The list keeps the order of `cars`, and its names must match the car objects in the scene.
  json carPaths = json::array();
  for (const CarModel& car : cars) carPaths.push_back("Car" + std::to_string(car.index));
  return json::array({
      {{"type", "GarageController"}, {"fields", {{"cars", std::move(carPaths)}, {"prevSceneName", "MainMenu"}}}},
      {{"type", "GarageGUIController"}, {"fields", std::move(gui)}},
      {{"type", "PlayerMoney"}, {"fields", {{"preface", "coins "}}}},
  });
}

}  // namespace chicane::cargen::ui
