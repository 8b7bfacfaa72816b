#include "UiJson.h"

namespace chicane::cargen::ui {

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

json Call(const std::string& target, const std::string& operation, json args) {
  json b = {{"target", target}, {"operation", operation}};
  if (!args.empty()) b["args"] = std::move(args);
  return b;
}

json Button(json onClick) { return {{"type", "Button"}, {"fields", {{"onClick", std::move(onClick)}}}}; }

json MainButton(const std::string& name, const std::string& operation, json args) {
  return Object(name, json::array({Button(json::array({Call(kMain, operation, std::move(args))}))}));
}

json CloseButton(const std::string& name, const std::string& path, const std::string& dialog, json first) {
  json calls = json::array();
  if (!first.is_null()) calls.push_back(std::move(first));
  calls.push_back(Call(path, "Hide"));
  return Object(name, json::array({{{"type", "ActiveSwitch"}, {"fields", {{"target", dialog}}}}, Button(calls)}));
}

json Dialog(const std::string& name, const std::string& message, json buttons) {
  buttons.insert(buttons.begin(), Object("Message", json::array({Label(message)})));
  return Hidden(Object(name, json::array(), std::move(buttons)));
}

namespace {

json Leave(const std::string& name, const std::string& operation, const json& beforeLeaving) {
  json calls = beforeLeaving;
  calls.push_back(Call(kMain, operation));
  return Object(name, json::array({Button(std::move(calls))}));
}

}  // namespace

json CarButtons(const json& beforeLeaving) {
  return json::array({
      Object("Money", json::array({Label("")})),
      MainButton("Prev", "OnBtnPrev"),
      MainButton("Next", "OnBtnNext"),
      MainButton("Select", "OnBtnSelect"),
      Hidden(Object("Selected", json::array({Label("selected")}))),
      Hidden(Object("Price", json::array({Label("")}))),
      Hidden(MainButton("Buy", "OnBtnBuy")),
      Hidden(Object("Lock", json::array({{{"type", "Image"}}}))),
      MainButton("FreeCoins", "OnBtnFreeCoins"),
      Leave("Race", "OnBtnNextScene", beforeLeaving),
      Leave("Exit", "OnBtnExit", beforeLeaving),
  });
}

json CarDialogs() {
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

json GarageScreen() {
  return {{"selectBtn", "Canvas/Select"},           {"selectLbl", "Canvas/Selected"},
          {"priceLbl", "Canvas/Price"},             {"buyBtn", "Canvas/Buy"},
          {"lockIcon", "Canvas/Lock"},              {"dialogBuying", "Canvas/DialogBuying"},
          {"dialogNoMoney", "Canvas/DialogNoMoney"}, {"dialogNoVideo", "Canvas/DialogNoVideo"},
          {"dialogFreeCoins", "Canvas/DialogFreeCoins"}};
}

json GarageComponents(const std::vector<CarModel>& cars, json gui) {
  json carPaths = json::array();
  for (const CarModel& car : cars) carPaths.push_back("Car" + std::to_string(car.index));
  return json::array({
      {{"type", "GarageController"}, {"fields", {{"cars", std::move(carPaths)}, {"prevSceneName", "MainMenu"}}}},
      {{"type", "GarageGUIController"}, {"fields", std::move(gui)}},
      {{"type", "PlayerMoney"}, {"fields", {{"preface", "coins "}}}},
  });
}

}  // namespace chicane::cargen::ui
