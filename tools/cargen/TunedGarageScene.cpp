/*
 * Assembles the garage scene as one JSON document: the MAIN object with its controllers, the
 * canvas, the stage and the cars. Interface pieces are gathered in `controls` and moved under the
 * canvas last, so anything added to the screen must come before that step. Components find
 * buttons, panels and cars by path, so a renamed object must be renamed in the fields that point
 * to it. The colour buttons are made before the cars because each car's tuning needs their paths.
 */
#include "TunedGarageScene.h"

#include <algorithm>
#include <string>

#include "GarageStage.h"
#include "TunedCarContent.h"
#include "UiJson.h"

namespace chicane::cargen {
namespace {

using namespace ui;

// The category cells, in installed-parts order, named as a player reads them.
constexpr const char* kCategoryNames[] = {"FrontBumper", "RearBumper", "Skirts", "Spoiler", "RearLights",
                                          "HeadLights",  "RideHeight", "Tint",   "Rims"};

// One row of part cells serves all nine categories, so it must be long enough for the largest.
// With the default kit that is 4, from the spoilers and the rims.
int MostParts(const TunedKit& kit) {
  return std::max({kit.frontKits, kit.rearKits, kit.skirts, kit.spoilers, kit.rearLights, kit.headLights,
                   static_cast<int>(kit.rideHeights.size()), kit.tints, static_cast<int>(kit.rimScales.size())});
}

json Categories() {
  json cells = json::array();
  // The index is both the cell's place in the column and the argument of OnBtnCategory, so
  // reordering the names alone would make a cell open another category.
  for (int i = 0; i < static_cast<int>(std::size(kCategoryNames)); ++i) {
    json cell = MainButton(kCategoryNames[i], "OnBtnCategory", json::array({i}));
    cell["components"].push_back({{"type", "Image"}});
    cell["components"].push_back(Label(kCategoryNames[i]));
    cells.push_back(At(std::move(cell), CategoryCell(i)));
  }
  return Object("Categories", json::array(), std::move(cells));
}

// Part cells in a row over the car: the tuning screen shows as many as the category has parts.
json Parts(int count) {
  json cells = json::array();
  for (int k = 0; k < count; ++k) {
    json cell = MainButton("Part" + std::to_string(k), "OnBtnPart", json::array({k}));
    cell["components"].push_back({{"type", "Image"}});
    cell["components"].push_back(Label(std::to_string(k)));
    cell["children"] = json::array({LockIcon()});
    // Only x is taken from Cell; the size is set by hand because these cells are not square.
    // Positions are centred for the full row of `count` cells.
    cells.push_back(At(std::move(cell), {Cell(k, count, kPartPitch, 0).x, 0, 56, 44}));
  }
  return At(Object("Parts", json::array(), std::move(cells)), kPartsRow);
}

// Returns the panel and fills `paths` with the full path of each button, in button order. The
// paths assume that the panel is placed directly under "Canvas".
json ColourButtons(int count, json& paths) {
  json buttons = json::array();
  // Whatever the caller held is replaced, so with no colours the result is an empty list.
  paths = json::array();
  for (int k = 0; k < count; ++k) {
    const std::string name = "Colour" + std::to_string(k);
    json b = MainButton(name, "OnBtnColor", json::array({k}));
    b["components"].push_back({{"type", "Image"}});
    buttons.push_back(At(std::move(b), Cell(k, count, 48, 40)));
    paths.push_back("Canvas/Colors/" + name);
  }
  return At(Object("Colors", json::array(), std::move(buttons)), {0, -205, 0, 0});
}

}  // namespace

json TunedGarageScene(const std::vector<CarModel>& cars, const std::vector<CarBodyShape>& shapes) {
  // The buttons are shared by the cars, so there are as many as the longest list of paints: models
  // with 5 and 7 paints give 7 buttons.
  std::size_t paints = 0;
  for (const CarModel& car : cars) paints = std::max(paints, car.paint.size());
  json colourPaths;
  // `colourPaths` is filled by this call and is read for every car further down.
  json colours = ColourButtons(static_cast<int>(paints), colourPaths);

  // Whichever way the garage is left, what is installed is stored, not a part being tried.
  json controls = CarButtons(json::array({Call(kMain, "SaveConfigByExit")}));
  controls.push_back(std::move(colours));
  controls.push_back(Object("Tuning", json::array(), json::array({Categories(), Parts(MostParts(Kit()))})));
  // The price and the buy button start hidden, like the dialogs; the screen component gets the
  // paths to them below.
  controls.push_back(Hidden(At(Object("PartPrice", json::array({Label("")})), kPartPrice)));
  controls.push_back(Hidden(Face(MainButton("PartBuy", "OnBtnBuyPart"), "Buy part", kPartBuy)));
  controls.push_back(Dialog("ConfirmBuyPart", "Pay for this part?",
                            json::array({MainButton("Yes", "OnBtnConfirmBuyPart"),
                                         CloseButton("No", "Canvas/ConfirmBuyPart/No", "Canvas/ConfirmBuyPart")})));
  controls.push_back(Dialog("NoMoneyPart", "Not enough coins for this part",
                            json::array({CloseButton("Ok", "Canvas/NoMoneyPart/Ok", "Canvas/NoMoneyPart")})));
  for (json& dialog : CarDialogs()) controls.push_back(std::move(dialog));

  // The shared garage fields come first, then those that this scene adds. They must be set before
  // `gui` is moved into the components.
  json gui = GarageScreen();
  gui["partPriceLbl"] = "Canvas/PartPrice";
  gui["partBuyBtn"] = "Canvas/PartBuy";
  gui["colorGui"] = "Canvas/Colors";
  gui["moneyTxt"] = "Canvas/Money";
  json components = GarageComponents(cars, std::move(gui));
  // The controller and the purchase component both point to the same confirmation dialog.
  components.push_back({{"type", "TuningController"},
                        {"fields",
                         {{"categoriesPanel", "Canvas/Tuning/Categories"},
                          {"partsPanel", "Canvas/Tuning/Parts"},
                          {"colorPanel", "Canvas/Colors"},
                          {"partsPricePanel", "Canvas/ConfirmBuyPart"},
                          {"isGarage", true}}}});
  components.push_back({{"type", "TuningPartPurchase"},
                        {"fields",
                         {{"tuning", kMain},
                          {"money", kMain},
                          {"confirmDialog", "Canvas/ConfirmBuyPart"},
                          {"noMoneyDialog", "Canvas/NoMoneyPart"}}}});
  json main = Object(kMain, std::move(components));
  main["tag"] = "MAIN";
  for (json& element : GarageStageInterface()) controls.push_back(std::move(element));
  json objects = json::array({std::move(main), Object("Canvas", json::array(), std::move(controls))});
  for (json& o : GarageStage()) objects.push_back(std::move(o));
  // `shapes[i]` must belong to `cars[i]`, so both lists need the same length and order.
  for (std::size_t i = 0; i < cars.size(); ++i) {
    const CarModel& car = cars[i];
    // GarageComponents builds the same name for its list of cars. With "/" added it becomes the
    // root of the tuning paths, as in "Car2/Chassis/Shell".
    const std::string name = "Car" + std::to_string(car.index);
    // A car with price 0 starts unlocked; any higher price locks it.
    json lock = {{"type", "CarLocked"}, {"fields", {{"carLocked", car.price > 0}, {"carPrice", car.price}}}};
    json o = Object(name, json::array({std::move(lock)}),
                    json::array({TunedChassis(car, shapes[i]), TunedWheelNodes(shapes[i]),
                                 TunedTuning(car, shapes[i], name + "/", colourPaths)}));
    o["active"] = false;
    objects.push_back(std::move(o));
  }
  return {{"generator", "cargen"}, {"objects", std::move(objects)}};
}

}  // namespace chicane::cargen
