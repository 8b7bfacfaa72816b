#include "GarageScene.h"

#include <algorithm>
#include <string>

namespace chicane::cargen {
namespace {

using json = nlohmann::ordered_json;

const std::string kMain = "Main";

json Object(const std::string& name, json components = json::array(), json children = json::array()) {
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

json Call(const std::string& target, const std::string& operation, json args = json::array()) {
  json b = {{"target", target}, {"operation", operation}};
  if (!args.empty()) b["args"] = std::move(args);
  return b;
}

json Button(json onClick) { return {{"type", "Button"}, {"fields", {{"onClick", std::move(onClick)}}}}; }

// A button calling one operation of the MAIN object.
json MainButton(const std::string& name, const std::string& operation, json args = json::array()) {
  return Object(name, json::array({Button(json::array({Call(kMain, operation, std::move(args))}))}));
}

// A button at `path` that closes `dialog` (its own ancestor), after `first` when given.
json CloseButton(const std::string& name, const std::string& path, const std::string& dialog, json first = nullptr) {
  json calls = json::array();
  if (!first.is_null()) calls.push_back(std::move(first));
  calls.push_back(Call(path, "Hide"));
  return Object(name, json::array({{{"type", "ActiveSwitch"}, {"fields", {{"target", dialog}}}}, Button(calls)}));
}

// A dialog with a message and its buttons.
json Dialog(const std::string& name, const std::string& message, json buttons) {
  buttons.insert(buttons.begin(), Object("Message", json::array({Label(message)})));
  return Hidden(Object(name, json::array(), std::move(buttons)));
}

struct Category {
  const char* name;         // the panel and the category button
  const char* buttonField;  // the tuning screen's list of part buttons
  const char* onPart;       // the part buttons' operation
  const char* select;       // the category button's operation
  int buttons;
  bool bonus;
};

int MostOf(const std::vector<CarModel>& cars, int (*count)(const CarModel&)) {
  int most = 0;
  for (const CarModel& car : cars) most = std::max(most, count(car));
  return most;
}

std::vector<Category> Categories(const std::vector<CarModel>& cars) {
  return {
      {"FrontBumper", "frontBumperButton", "OnBtnFrontBumper", "SelectCategoryFrontBumper",
       MostOf(cars, [](const CarModel& c) { return c.variants.frontBumpers; }), false},
      {"RearBumper", "rearBumperButton", "OnBtnRearBumper", "SelectCategoryRearBumper",
       MostOf(cars, [](const CarModel& c) { return c.variants.rearBumpers; }), false},
      {"Spoiler", "spoilerButton", "OnBtnSpoiler", "SelectCategorySpoiler",
       MostOf(cars, [](const CarModel& c) { return c.variants.spoilers; }), false},
      {"RearLights", "rearLightsButton", "OnBtnRearLights", "SelectCategoryRearLights",
       MostOf(cars, [](const CarModel& c) { return c.variants.rearLights; }), false},
      {"HeadLights", "frontLightsButton", "OnBtnFrontLights", "SelectCategoryFrontLights",
       MostOf(cars, [](const CarModel& c) { return c.variants.headLights; }), false},
      {"LowRide", "lowRideButton", "OnBtnLowRide", "SelectCategoryLowRide",
       MostOf(cars, [](const CarModel& c) { return static_cast<int>(c.rideHeights.size()); }), false},
      {"Rims", "rimsButton", "OnBtnRims", "SelectCategoryRims",
       MostOf(cars, [](const CarModel& c) { return c.variants.rims; }), false},
      {"RimsBonus", "rimsBonusButton", "OnBtnRimsBonus", "SelectCategoryRimsBonus", kBonusRims, true},
      {"SpoilerBonus", "spoilerBonusButton", "OnBtnSpoilerBonus", "SelectCategorySpoilerBonus", kBonusSpoilers, true},
  };
}

// The panel of one category's part buttons, each with its lock icon first; the bonus panels
// are containers that the tuning screen resizes to the buttons left.
json PartPanel(const Category& c, json& paths) {
  const std::string panel = "Canvas/Tuning/Parts/" + std::string(c.name);
  json buttons = json::array();
  paths = json::array();
  for (int k = 0; k < c.buttons; ++k) {
    const std::string name = "Part" + std::to_string(k);
    json b = MainButton(name, c.onPart, json::array({k}));
    b["components"].push_back(Label(std::to_string(k)));
    b["children"] = json::array({Hidden(Object("Lock", json::array({{{"type", "Image"}}})))});
    buttons.push_back(Hidden(std::move(b)));
    paths.push_back(panel + "/" + name);
  }
  json components = json::array();
  if (c.bonus) components.push_back({{"type", "LayoutRect"}, {"fields", {{"sizeDelta", {420, 0}}}}});
  return Hidden(Object(c.name, std::move(components), std::move(buttons)));
}

// A category button: shows the parts panel with this category's buttons alone, then lets
// the tuning screen draw them.
json CategoryButton(const Category& c, const std::vector<Category>& all) {
  json calls = json::array({Call("Canvas/Switches/Parts", "Show")});
  for (const Category& other : all) calls.push_back(Call("Canvas/Switches/" + std::string(other.name), "Hide"));
  calls.push_back(Call("Canvas/Switches/" + std::string(c.name), "Show"));
  calls.push_back(Call(kMain, c.select));
  return Object(c.name, json::array({Button(std::move(calls)), Label(c.name)}));
}

json Switch(const std::string& name, const std::string& target) {
  return Object(name, json::array({{{"type", "ActiveSwitch"}, {"fields", {{"target", target}}}}}));
}

json ColourButtons(const std::string& name, const std::string& operation, int count, json& paths) {
  json buttons = json::array();
  paths = json::array();
  for (int k = 0; k < count; ++k) {
    const std::string button = "Colour" + std::to_string(k);
    json b = MainButton(button, operation, json::array({k}));
    b["components"].push_back({{"type", "Image"}});
    buttons.push_back(Hidden(std::move(b)));
    paths.push_back("Canvas/" + std::string(name == "Colors" ? "Colors/" : "Tuning/ColorsRims/") + button);
  }
  return Object(name, json::array(), std::move(buttons));
}

}  // namespace

json GarageScene(const std::vector<CarModel>& cars) {
  const std::vector<Category> categories = Categories(cars);
  json tuningFields = json::object();
  json panels = json::array();
  json categoryButtons = json::array();
  json switches = json::array({Switch("Parts", "Canvas/Tuning/Parts")});
  for (const Category& c : categories) {
    panels.push_back(PartPanel(c, tuningFields[c.buttonField]));
    categoryButtons.push_back(CategoryButton(c, categories));
    switches.push_back(Switch(c.name, "Canvas/Tuning/Parts/" + std::string(c.name)));
  }
  const int paints = MostOf(cars, [](const CarModel& c) { return static_cast<int>(c.paint.size()); });
  json colours = ColourButtons("Colors", "OnBtnColor", paints, tuningFields["colorButton"]);
  const int rimPaints = static_cast<int>(RimPaint().size());
  json rimColours = ColourButtons("ColorsRims", "OnBtnColorRims", rimPaints, tuningFields["colorButtonRims"]);

  const std::string buy = "Canvas/Tuning/BuyPart";
  json tuning = Object("Tuning", json::array(),
                       json::array({
                           Object("Categories", json::array(), std::move(categoryButtons)),
                           Hidden(Object("Parts", json::array(), std::move(panels))),
                           std::move(rimColours),
                           Dialog("BuyPart", "Buy this part?",
                                  json::array({Object("Price", json::array({Label("")})),
                                               MainButton("Buy", "OnBtnBuyPart")})),
                           Dialog("ConfirmBuyPart", "Pay for this part?",
                                  json::array({MainButton("Yes", "OnBtnConfirmBuyPart"),
                                               CloseButton("No", "Canvas/Tuning/ConfirmBuyPart/No",
                                                           "Canvas/Tuning/ConfirmBuyPart")})),
                           Dialog("NoMoneyPart", "Not enough coins for this part",
                                  json::array({CloseButton("Ok", "Canvas/Tuning/NoMoneyPart/Ok",
                                                           "Canvas/Tuning/NoMoneyPart")})),
                       }));
  tuningFields["buyPartDialog"] = buy;
  tuningFields["partPrice"] = buy + "/Price";
  tuningFields["confirmBuyPartDialog"] = "Canvas/Tuning/ConfirmBuyPart";
  tuningFields["noMoneyDialog"] = "Canvas/Tuning/NoMoneyPart";
  tuningFields["money"] = kMain;

  json canvas = Object(
      "Canvas", json::array(),
      json::array({
          Object("Money", json::array({Label("")})),
          MainButton("Prev", "OnBtnPrev"),
          MainButton("Next", "OnBtnNext"),
          MainButton("Select", "OnBtnSelect"),
          Hidden(Object("Selected", json::array({Label("selected")}))),
          Hidden(Object("Price", json::array({Label("")}))),
          Hidden(MainButton("Buy", "OnBtnBuy")),
          Hidden(Object("Lock", json::array({{{"type", "Image"}}}))),
          MainButton("FreeCoins", "OnBtnFreeCoins"),
          MainButton("Race", "OnBtnNextScene"),
          MainButton("Exit", "OnBtnExit"),
          std::move(colours),
          std::move(tuning),
          Hidden(Object("PartPrice", json::array({Label("")}))),
          Hidden(Object("PartBuy", json::array({{{"type", "Button"}}}))),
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
          Object("Switches", json::array(), std::move(switches)),
      }));

  json carPaths = json::array();
  json objects = json::array();
  for (const CarModel& car : cars) carPaths.push_back("Car" + std::to_string(car.index));

  const json gui = {{"selectBtn", "Canvas/Select"},
                    {"selectLbl", "Canvas/Selected"},
                    {"priceLbl", "Canvas/Price"},
                    {"buyBtn", "Canvas/Buy"},
                    {"lockIcon", "Canvas/Lock"},
                    {"dialogBuying", "Canvas/DialogBuying"},
                    {"dialogNoMoney", "Canvas/DialogNoMoney"},
                    {"dialogNoVideo", "Canvas/DialogNoVideo"},
                    {"dialogFreeCoins", "Canvas/DialogFreeCoins"},
                    {"partsPanel", "Canvas/Tuning/Parts"},
                    {"partPriceLbl", "Canvas/PartPrice"},
                    {"partBuyBtn", "Canvas/PartBuy"},
                    {"colorGui", "Canvas/Colors"},
                    {"tuningGui", "Canvas/Tuning"},
                    {"rimsBonusGui", "Canvas/Tuning/Categories/RimsBonus"},
                    {"colorRimsGui", "Canvas/Tuning/ColorsRims"},
                    {"moneyTxt", "Canvas/Money"}};
  json main = Object(kMain, json::array({
                                {{"type", "GarageController"},
                                 {"fields", {{"cars", carPaths}, {"prevSceneName", "MainMenu"}}}},
                                {{"type", "GarageGUIController"}, {"fields", gui}},
                                {{"type", "PlayerMoney"}, {"fields", {{"preface", "coins "}}}},
                                {{"type", "TuningManagerGarage"}, {"fields", tuningFields}},
                            }));
  main["tag"] = "MAIN";
  objects.push_back(std::move(main));
  objects.push_back(std::move(canvas));
  for (const CarModel& car : cars) {
    objects.push_back({{"name", "Car" + std::to_string(car.index)},
                       {"template", "GarageCar" + std::to_string(car.index)},
                       {"active", false}});
  }
  return {{"generator", "cargen"}, {"objects", std::move(objects)}};
}

}  // namespace chicane::cargen
