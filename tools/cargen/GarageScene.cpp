#include "GarageScene.h"

#include <algorithm>
#include <string>

#include "GarageStage.h"
#include "UiJson.h"

namespace chicane::cargen {
namespace {

using namespace ui;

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

// The panel of one category's part buttons, in a row over the car, each with its lock icon
// first; the bonus panels are containers that the tuning screen resizes to the buttons left.
json PartPanel(const Category& c, json& paths) {
  const std::string panel = "Canvas/Tuning/Parts/" + std::string(c.name);
  json buttons = json::array();
  paths = json::array();
  for (int k = 0; k < c.buttons; ++k) {
    const std::string name = "Part" + std::to_string(k);
    const Place cell = Cell(k, c.buttons, kPartPitch, 0);
    json b = Face(MainButton(name, c.onPart, json::array({k})), std::to_string(k), {cell.x, 0, 56, 44});
    b["children"] = json::array({Hidden(LockIcon())});
    buttons.push_back(Hidden(std::move(b)));
    paths.push_back(panel + "/" + name);
  }
  return Hidden(At(Object(c.name, json::array(), std::move(buttons)), {kPartsRow.x, kPartsRow.y, c.bonus ? 420.0f : 0.0f, 0}));
}

// A category button, the `k`-th down the left edge: shows the parts panel with this
// category's buttons alone, then lets the tuning screen draw them.
json CategoryButton(const Category& c, int k, const std::vector<Category>& all) {
  json calls = json::array({Call("Canvas/Switches/Parts", "Show")});
  for (const Category& other : all) calls.push_back(Call("Canvas/Switches/" + std::string(other.name), "Hide"));
  calls.push_back(Call("Canvas/Switches/" + std::string(c.name), "Show"));
  calls.push_back(Call(kMain, c.select));
  return Face(Object(c.name, json::array({Button(std::move(calls))})), c.name, CategoryCell(k));
}

json Switch(const std::string& name, const std::string& target) {
  return Object(name, json::array({{{"type", "ActiveSwitch"}, {"fields", {{"target", target}}}}}));
}

// The swatches of the body colours (`Colors`) or the rim colours in a row under the car.
json ColourButtons(const std::string& name, const std::string& operation, int count, json& paths) {
  const bool body = name == "Colors";
  json buttons = json::array();
  paths = json::array();
  for (int k = 0; k < count; ++k) {
    const std::string button = "Colour" + std::to_string(k);
    json b = MainButton(button, operation, json::array({k}));
    b["components"].push_back({{"type", "Image"}});
    buttons.push_back(Hidden(At(std::move(b), body ? Cell(k, count, 48, 40) : Cell(k, count, 40, 32))));
    paths.push_back("Canvas/" + std::string(body ? "Colors/" : "Tuning/ColorsRims/") + button);
  }
  return At(Object(name, json::array(), std::move(buttons)), {0, body ? -205.0f : -150.0f, 0, 0});
}

// A full-screen overlay that an OverlayFader fades, hidden until a fade shows it.
json Fader(const std::string& name) {
  json overlay = Hidden(Object("Overlay", json::array({{{"type", "LayoutRect"}, {"fields", {{"sizeDelta", {1280, 720}}}}},
                                                       {{"type", "Image"}, {"fields", {{"color", {0, 0, 0, 0}}}}}})));
  return Object(name, json::array({{{"type", "OverlayFader"}, {"fields", {{"overlay", name + "/Overlay"}}}}}),
                json::array({std::move(overlay)}));
}

// The showroom view beside the garage: the floor on which the day's bonus parts stand, the
// camera that looks at them in place of the garage's, and its control to move on. Hidden
// until the showroom opens; the paths of its objects.
json ShowroomObjects(json& objects) {
  const json spawns = json::array({Floor(14),
                                   {{"name", "SpawnSpoilers"}, {"position", {0, 1, 0}}},
                                   {{"name", "SpawnRims"}, {"position", {0, 0.5, 0}}},
                                   {{"name", "ShowroomCamera"},
                                    {"position", {-3, 2.2, -2.5}},
                                    {"rotation", {21, 50, 0}},
                                    {"components", json::array({{{"type", "Camera"}}})}}});
  objects.push_back(Hidden({{"name", "Showroom"}, {"position", {0, 0, 40}}, {"children", spawns}}));
  objects.push_back(Hidden(Object("ShowroomCanvas", json::array(),
                                  json::array({At(Object("Title", json::array({Label("Today's gift")})), {0, 300, 600, 50}),
                                               Face(MainButton("Next", "OnBtnNext"), "Next", {520, -300, 200, 56})}))));
  return json::array({"Showroom", "ShowroomCanvas"});
}

json TemplateList(std::string (*name)(int), int count) {
  json list = json::array();
  for (int k = 0; k < count; ++k) list.push_back(name(k));
  return list;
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
    categoryButtons.push_back(CategoryButton(c, static_cast<int>(categoryButtons.size()), categories));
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

  json controls = CarButtons();
  controls.push_back(Face(MainButton("Showroom", "GoToShowroom"), "Showroom", {500, 255, 240, 50}));
  controls.push_back(std::move(colours));
  controls.push_back(std::move(tuning));
  controls.push_back(Hidden(At(Object("PartPrice", json::array({Label("")})), kPartPrice)));
  controls.push_back(Hidden(Face(Object("PartBuy", json::array({{{"type", "Button"}}})), "Buy part", kPartBuy)));
  for (json& dialog : CarDialogs()) controls.push_back(std::move(dialog));
  controls.push_back(Dialog("DailyGift", "A daily gift: a new bonus spoiler and bonus rims",
                            json::array({CloseButton("Show", "Canvas/DailyGift/Show", "Canvas/DailyGift",
                                                     Call(kMain, "GoToShowroom")),
                                         CloseButton("Ok", "Canvas/DailyGift/Ok", "Canvas/DailyGift")})));
  controls.push_back(Object("Switches", json::array(), std::move(switches)));
  for (json& element : GarageStageInterface()) controls.push_back(std::move(element));
  json canvas = Object("Canvas", json::array(), std::move(controls));

  json objects = json::array();

  json gui = GarageScreen();
  gui["partsPanel"] = "Canvas/Tuning/Parts";
  gui["partPriceLbl"] = "Canvas/PartPrice";
  gui["partBuyBtn"] = "Canvas/PartBuy";
  gui["colorGui"] = "Canvas/Colors";
  gui["tuningGui"] = "Canvas/Tuning";
  gui["rimsBonusGui"] = "Canvas/Tuning/Categories/RimsBonus";
  gui["colorRimsGui"] = "Canvas/Tuning/ColorsRims";
  gui["moneyTxt"] = "Canvas/Money";
  json late = json::array();
  const json showroomObjects = ShowroomObjects(late);
  const json bonus = {{"spawnSpoilers", "Showroom/SpawnSpoilers"},
                      {"spawnRims", "Showroom/SpawnRims"},
                      {"spoilers", TemplateList(BonusSpoilerTemplate, kBonusSpoilers)},
                      {"rims", TemplateList(BonusRimTemplate, kBonusRims)},
                      {"garageObjs", json::array({"Canvas", "GarageCamera"})},
                      {"showroomObjs", showroomObjects},
                      {"faderGarage", "FaderGarage"},
                      {"faderShowroom", "FaderShowroom"},
                      {"money", kMain}};
  // The gift is counted before the garage shows its first car, so that the car's bonus parts
  // unlock on the day they are given.
  json components = json::array(
      {{{"type", "DailyGifts"},
        {"fields", {{"giftGui", "Canvas/DailyGift"}, {"days", std::min(kBonusSpoilers, kBonusRims)}}}}});
  for (json& c : GarageComponents(cars, std::move(gui))) components.push_back(std::move(c));
  components.push_back({{"type", "TuningManagerGarage"}, {"fields", tuningFields}});
  components.push_back({{"type", "SpawnBonus"}, {"fields", bonus}});
  json main = Object(kMain, std::move(components));
  main["tag"] = "MAIN";
  objects.push_back(std::move(main));
  objects.push_back(std::move(canvas));
  for (json& o : GarageStage()) objects.push_back(std::move(o));
  // The games-service client, for a game that starts in the garage; one that came with an
  // earlier scene stays and this one removes itself.
  objects.push_back({{"name", "Social"}, {"components", json::array({{{"type", "SocialInstance"}}})}});
  for (const CarModel& car : cars) {
    objects.push_back({{"name", "Car" + std::to_string(car.index)},
                       {"template", "GarageCar" + std::to_string(car.index)},
                       {"active", false}});
  }
  // The ads scheduler, for a game that starts in the garage; one that came along from an
  // earlier scene stays, and this one removes itself.
  objects.push_back(Object("Ads"));
  objects.back()["template"] = "Ads";
  for (json& o : late) objects.push_back(std::move(o));
  // Over everything else, so that a fade covers both views.
  objects.push_back(Fader("FaderGarage"));
  objects.push_back(Fader("FaderShowroom"));
  return {{"generator", "cargen"}, {"objects", std::move(objects)}};
}

}  // namespace chicane::cargen
