// `chicane tuned-garage`: the garage of the component-tuned cars as a player uses it,
// headless. Each run loads the real scene "TunedGarage" over the player's profile, presses
// its buttons one frame apart, leaves by the back key (which stores what is installed) and
// prints what the screen showed. Exit status: 0 done, 2 the game refused (with a one-line
// reason), 1 bad usage or an unusable data folder.

#include <algorithm>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/GarageCli.h"
#include "app/GarageDevice.h"
#include "app/GarageOutcome.h"
#include "app/TunedGarageView.h"
#include "menus/GarageController.h"
#include "platform/PreferenceKeys.h"

namespace chicane::app {
namespace {

constexpr const char* kTunedGarageProgram = "chicane tuned-garage";

enum class TunedGarageAction : std::uint8_t {
  Show,   // print the screen
  Part,   // show a part, buying it with --buy
  Paint,  // the body colour
  Press,  // any buttons by path
};

// One set of options serves all four actions. Part and Paint dereference car without a check, so
// their subcommands must keep that option required; Show treats an empty car as "whichever the
// garage opens with".
struct TunedOptions {
  TunedGarageAction action = TunedGarageAction::Show;
  std::string data;
  bool json = false;
  std::optional<std::int32_t> car;
  std::string category;
  std::int32_t part = 0;
  bool buy = false;
  std::int32_t color = 0;
  std::vector<std::string> buttons;
};

// Tries a part on, then buys it if it is locked and --buy was given. The category and number are
// checked against the loaded scene before anything is pressed in the tuning panel, so a typing
// mistake ends as bad usage with the valid choices named.
Outcome Part(GarageSession& s, const TunedOptions& o) {
  if (Outcome r = NeedOpen(s, *o.car); r.status) return r;
  const TunedGarageView before = ReadTunedGarage(s);
  const auto found = std::find_if(before.categories.begin(), before.categories.end(),
                                  [&](const TunedCategoryView& c) { return SameName(c.name, o.category); });
  if (found == before.categories.end()) {
    std::string names;
    for (const TunedCategoryView& c : before.categories) names += (names.empty() ? "" : ", ") + c.name;
    return Usage("no part category \"" + o.category + "\"; the categories: " + names);
  }
  // The position, not the iterator, is kept because each later read builds a new view; the same
  // index finds the category again in it.
  const auto category = static_cast<std::size_t>(found - before.categories.begin());
  const std::string name = found->name;
  // The flags hold one character per part, so "1010" means four parts, numbered 0 to 3.
  const auto parts = static_cast<std::int32_t>(found->unlocked.size());
  if (o.part < 0 || o.part >= parts) {
    return Usage("car " + std::to_string(*o.car) + " has " + std::to_string(parts) + " parts of " + name + " (0 to " +
                 std::to_string(parts - 1) + ")");
  }
  // The category goes first: the part buttons' paths carry a number but no category, so Part2
  // means nothing until one is chosen.
  if (!s.Press(std::string(kTunedCategoryCells) + "/" + name)) return PressFailed(s);
  if (!s.Press("Canvas/Tuning/Parts/Part" + std::to_string(o.part))) return PressFailed(s);
  const std::string part = name + " " + std::to_string(o.part);
  // Read again after the press, since price describes the part now shown; the earlier view still
  // holds the price of the part shown before.
  const TunedCategoryView shown = ReadTunedGarage(s).categories[category];
  if (shown.unlocked[static_cast<std::size_t>(o.part)] == '1') return Done();
  // The view gives a price above 0 only for a shown part that is locked, so a locked part with 0
  // here has no price to pay.
  if (shown.price <= 0) return Refused(part + " is locked and not for sale");
  const std::string price = Coins(shown.price);
  if (!o.buy) return Refused(part + " is locked: it costs " + price + "; add --buy to buy it");
  // The buy button leads to one of two dialogs: too few coins, which ends in a refusal, or a
  // confirmation that still has to be answered with Yes.
  if (!s.Press("Canvas/PartBuy")) return PressFailed(s);
  if (s.Showing("Canvas/NoMoneyPart")) return RefuseNoMoney(s, "Canvas/NoMoneyPart", part, price);
  if (!s.Press("Canvas/ConfirmBuyPart/Yes")) return PressFailed(s);
  // A press that went through does not prove a sale, so the part's own flag decides: it must have
  // turned from 0 to 1.
  if (ReadTunedGarage(s).categories[category].unlocked[static_cast<std::size_t>(o.part)] != '1') {
    return Refused("the garage did not sell " + part);
  }
  return Done();
}

// Presses the colour's button by number: colour 4 is Canvas/Colors/Colour4. There is no range
// check beforehand; a failed press is sorted out afterwards into bad usage or a general press
// failure.
Outcome Paint(GarageSession& s, const TunedOptions& o) {
  if (Outcome r = NeedOpen(s, *o.car); r.status) return r;
  const std::string button = "Canvas/Colors/Colour" + std::to_string(o.color);
  if (s.Press(button)) return Done();
  return s.missing() || s.FindAny(button) ? Usage("car " + std::to_string(*o.car) + " has no colour " +
                                                  std::to_string(o.color))
                                          : PressFailed(s);
}

// Show without a car presses nothing, so the screen is printed as the garage opened. The return
// after the switch covers a value outside the enumerators.
Outcome Act(GarageSession& s, const TunedOptions& o) {
  switch (o.action) {
    case TunedGarageAction::Show: return o.car ? ShowCar(s, *o.car) : Done();
    case TunedGarageAction::Part: return Part(s, o);
    case TunedGarageAction::Paint: return Paint(s, o);
    case TunedGarageAction::Press: return PressAll(s, o.buttons);
  }
  return Done();
}

void PrintText(const TunedGarageView& v) {
  const GarageView& g = v.garage;
  std::printf("coins %d\n", g.coins);
  PrintCars(g.cars);
  std::printf("shown car %d\n", g.shown);
  std::printf("installed %s  body colour %d\n", v.installedParts.c_str(), v.bodyColor);
  for (const TunedCategoryView& c : v.categories) {
    // The name is padded to 12 columns, enough for FrontBumper's 11 letters. The joined price text
    // is a temporary that lives until printf returns, so its c_str() stays valid for the call.
    std::printf("%-12s part %d  unlocked %s%s\n", c.name.c_str(), c.shown, c.unlocked.c_str(),
                c.price > 0 ? ("  trying, price " + std::to_string(c.price)).c_str() : "");
  }
  for (const std::string& d : g.open) std::printf("dialog %s\n", d.c_str());
  for (const std::string& d : v.open) std::printf("dialog %s\n", d.c_str());
}

// Prints the view as one line of JSON. The ordered kind keeps keys in the order written here,
// where the plain kind would sort them by name.
void PrintJson(const TunedGarageView& v) {
  using json = nlohmann::ordered_json;
  json categories = json::array();
  for (const TunedCategoryView& c : v.categories) {
    categories.push_back({{"name", c.name}, {"part", c.shown}, {"unlocked", c.unlocked}, {"price", c.price}});
  }
  // Starts as the car half's dialogs and gains the part dialogs; with neither showing it prints as
  // an empty array.
  json dialogs = v.garage.open;
  for (const std::string& d : v.open) dialogs.push_back(d);
  const json out = {{"coins", v.garage.coins},       {"shown", v.garage.shown},   {"selected", v.garage.selected},
                    {"cars", CarsJson(v.garage.cars)},               {"installed_parts", v.installedParts},
                    {"body_color", v.bodyColor},     {"categories", categories}, {"dialogs", dialogs}};
  std::printf("%s\n", out.dump().c_str());
}

int RunTunedGarage(const TunedOptions& o) {
  return ReportingErrors(kTunedGarageProgram, [&o] {
    // Declared before the session, which works on its device, so it is destroyed after it.
    const std::unique_ptr<GarageDevice> garage = OpenGarageDevice(o.data, kTunedGarageProgram);
    Device& device = *garage->device;
    GarageSession session(device, "TunedGarage");
    const Outcome outcome = Act(session, o);
    // The screen is read before leaving, and the outcome is looked at only after, so a refused
    // action still leaves by the back key.
    TunedGarageView view = ReadTunedGarage(session);
    session.Leave();
    if (outcome.status) return Fail(kTunedGarageProgram, outcome.status, outcome.reason);
    // What leaving stored: the installed parts, never a locked part that was only tried.
    view.installedParts = device.prefs().GetString(keys::InstalledParts(view.garage.shown), view.installedParts);
    if (o.json) PrintJson(view);
    else PrintText(view);
    return 0;
  });
}

}  // namespace

// Parsing happens after this function has returned, so the callbacks share ownership of the
// options; exitStatus is held by reference and must outlive the parse.
void AddTunedGarageCommand(CLI::App& app, int& exitStatus) {
  auto o = std::make_shared<TunedOptions>();
  CLI::App* garage = app.add_subcommand("tuned-garage", "Tune the component-tuned cars in their garage, headless");
  garage->require_subcommand(1);
  AddGarageOptions(*garage, o->data, o->json);

  CLI::App* show = garage->add_subcommand("show", "Print coins, cars, and the shown car's parts, colour and unlocks");
  show->add_option("car", o->car, "the car to show (default: the selected one)");
  show->callback([o] { o->action = TunedGarageAction::Show; });

  CLI::App* part = garage->add_subcommand("part", "Install a part on an open car, buying it with --buy");
  part->add_option("car", o->car, "car number")->required();
  part->add_option("category", o->category,
                   "part category: FrontBumper, RearBumper, Skirts, Spoiler, RearLights, HeadLights, RideHeight, "
                   "Tint, Rims")
      ->required();
  part->add_option("part", o->part, "part number, 0 for the stock part")->required();
  part->add_flag("--buy", o->buy, "buy the part when it is locked");
  part->callback([o] { o->action = TunedGarageAction::Part; });

  CLI::App* paint = garage->add_subcommand("paint", "Paint an open car's body");
  paint->add_option("car", o->car, "car number")->required();
  paint->add_option("color", o->color, "colour number")->required();
  paint->callback([o] { o->action = TunedGarageAction::Paint; });

  AddPressCommand(*garage, o->buttons, [o] { o->action = TunedGarageAction::Press; });

  // A parent's final callback runs after its subcommand's own, so the action is already set when
  // the garage starts.
  garage->final_callback([o, &exitStatus] { exitStatus = RunTunedGarage(*o); });
}

}  // namespace chicane::app
