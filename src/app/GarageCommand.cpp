// `chicane garage`: the garage as a player uses it, headless. Each run loads the real scene
// "Garage" over the player's profile, presses its buttons one frame apart, prints what the
// screen shows and leaves by the back key. Exit status: 0 done, 2 the game refused (with a
// one-line reason), 1 bad usage or an unusable data folder.

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/AdsSettings.h"
#include "app/ClockOption.h"
#include "app/Commands.h"
#include "app/DataFolder.h"
#include "app/GarageCli.h"
#include "app/GarageDevice.h"
#include "app/GarageOutcome.h"
#include "app/GarageSession.h"
#include "engine/ContentError.h"
#include "engine/SqlitePreferences.h"
#include "ads/AdsManager.h"
#include "menus/GarageController.h"
#include "progress/FixedLocalClock.h"
#include "tuning/CarPartCategories.h"
#include "tuning/TuningManagerCar.h"

namespace chicane::app {
namespace {

constexpr const char* kGarageProgram = "chicane garage";

enum class GarageAction : std::uint8_t {
  Show,       // print the screen
  Select,     // select a car
  Buy,        // buy a car
  Tune,       // show a part, buying it with --buy
  Paint,      // body and rim colours
  Press,      // any buttons by path
  FreeCoins,  // watch a rewarded video for free coins
  Showroom,   // the daily gift's showroom, step by step
};

struct GarageOptions {
  GarageAction action = GarageAction::Show;
  std::string data;
  bool json = false;
  std::optional<std::int32_t> car;
  std::string category;
  std::int32_t variant = 0;
  bool buy = false;
  std::optional<std::int32_t> body;
  std::optional<std::int32_t> rims;
  std::vector<std::string> buttons;
  std::string ads;
  double wait = 5;  // seconds in the garage before the free-coins offer is taken
  std::string clock;
};

// The part categories by the names of their panels on the screen.
struct Category {
  const char* name;
  CarPartCategories cat;
};
constexpr Category kCategories[] = {
    {"FrontBumper", CarPartCategories::BumperFront}, {"RearBumper", CarPartCategories::BumperRear},
    {"Spoiler", CarPartCategories::Spoyler},         {"RearLights", CarPartCategories::RearLights},
    {"HeadLights", CarPartCategories::HeadLights},   {"LowRide", CarPartCategories::LowRide},
    {"Rims", CarPartCategories::Wheels},             {"RimsBonus", CarPartCategories::WheelsBonus},
    {"SpoilerBonus", CarPartCategories::SpoylerBonus},
};

std::string CategoryNames() {
  std::string names;
  for (const Category& c : kCategories) names += std::string(names.empty() ? "" : ", ") + c.name;
  return names;
}

const Category* FindCategory(const std::string& name) {
  for (const Category& c : kCategories) {
    if (SameName(c.name, name)) return &c;
  }
  return nullptr;
}

Outcome Select(GarageSession& s, std::int32_t car) {
  if (Outcome o = NeedOpen(s, car); o.status) return o;
  if (s.View().selected == car) return Done();
  if (!s.Press("Canvas/Select")) return PressFailed(s);
  return Done();
}

Outcome BuyCar(GarageSession& s, std::int32_t car) {
  if (Outcome o = ShowCar(s, car); o.status) return o;
  const GarageCarView shown = s.View().cars[static_cast<std::size_t>(car)];
  if (shown.open) return Refused("car " + std::to_string(car) + " is already open");
  if (shown.price <= 0) return Refused("car " + std::to_string(car) + " is not for sale");
  if (!s.Press("Canvas/Buy")) return PressFailed(s);
  if (s.Showing("Canvas/DialogNoMoney")) {
    return RefuseNoMoney(s, "Canvas/DialogNoMoney", "car " + std::to_string(car), Coins(shown.price));
  }
  if (!s.Press("Canvas/DialogBuying/Yes")) return PressFailed(s);
  if (!s.garage().IsCarOpen(car)) return Refused("the garage did not sell car " + std::to_string(car));
  return Done();
}

// Whether variant `v` of `cat` is what the shown car has installed.
bool Installed(const TuningManagerCar& car, CarPartCategories cat, std::int32_t v) {
  const auto digit = [&](std::size_t i) {
    return i < car.installedPartsInt.size() ? car.installedPartsInt[i] : -1;
  };
  const TuningBonusFields& bonus = car.installedPartsInt2;
  switch (cat) {
    case CarPartCategories::WheelsBonus:
      return digit(kWheelsDigit) == kBonusInstalledDigit && bonus[kRimsBonusField] == v;
    case CarPartCategories::SpoylerBonus:
      return digit(kSpoilerDigit) == kBonusInstalledDigit && bonus[kSpoilerBonusField] == v;
    case CarPartCategories::Wheels: return digit(kWheelsDigit) == v && bonus[kRimsBonusField] == kNoBonusPart;
    case CarPartCategories::Spoyler: return digit(kSpoilerDigit) == v && bonus[kSpoilerBonusField] == kNoBonusPart;
    default: return digit(static_cast<std::size_t>(cat)) == v;
  }
}

Outcome Tune(GarageSession& s, const GarageOptions& o) {
  const Category* category = FindCategory(o.category);
  if (!category) return Usage("no part category \"" + o.category + "\"; the categories: " + CategoryNames());
  if (Outcome r = NeedOpen(s, *o.car); r.status) return r;
  const std::string name = category->name;
  if (!s.Press("Canvas/Tuning/Categories/" + name)) return PressFailed(s);
  TuningManagerCar* car = s.Car();
  const std::size_t variants = car ? car->VariantCount(category->cat) : 0;
  const std::string part = name + " " + std::to_string(o.variant);
  if (o.variant < 0 || static_cast<std::size_t>(o.variant) >= variants) {
    return Usage("car " + std::to_string(*o.car) + " has " + std::to_string(variants) + " variants of " + name +
                 " (0 to " + std::to_string(static_cast<int>(variants) - 1) + ")");
  }
  if (!s.Press("Canvas/Tuning/Parts/" + name + "/Part" + std::to_string(o.variant))) {
    // The screen hides the bonus variants that the day counter has not unlocked yet.
    return s.missing() ? PressFailed(s) : Refused(part + " is locked: bonus parts unlock with the daily gift");
  }
  if (s.Showing("Canvas/Tuning/BuyPart")) {
    const std::string price = s.Text("Canvas/Tuning/BuyPart/Price") + " coins";
    if (!o.buy) return Refused(part + " is locked: it costs " + price + "; add --buy to buy it");
    if (!s.Press("Canvas/Tuning/BuyPart/Buy")) return PressFailed(s);
    if (s.Showing("Canvas/Tuning/NoMoneyPart")) return RefuseNoMoney(s, "Canvas/Tuning/NoMoneyPart", part, price);
    if (!s.Press("Canvas/Tuning/ConfirmBuyPart/Yes")) return PressFailed(s);
  }
  if (!Installed(*s.Car(), category->cat, o.variant)) return Refused(part + " is locked and not for sale");
  return Done();
}

Outcome Paint(GarageSession& s, const GarageOptions& o) {
  if (!o.body && !o.rims) return Usage("give --body N, --rims N or both");
  if (Outcome r = NeedOpen(s, *o.car); r.status) return r;
  const auto press = [&](const std::string& panel, std::int32_t n, const char* what) -> Outcome {
    if (s.Press(panel + "/Colour" + std::to_string(n))) return Done();
    return s.missing() || !s.Showing(panel) ? PressFailed(s)
                                            : Usage("car " + std::to_string(*o.car) + " has no " + what + " colour " +
                                                    std::to_string(n));
  };
  if (o.body) {
    if (Outcome r = press("Canvas/Colors", *o.body, "body"); r.status) return r;
  }
  if (o.rims) {
    if (Outcome r = press("Canvas/Tuning/ColorsRims", *o.rims, "rim"); r.status) return r;
  }
  return Done();
}

// The offer as a player takes it: a look at the garage while the adverts load, the free-coins
// button, Watch, and the video to its end (or until the player closes it).
Outcome FreeCoins(GarageSession& s, double wait) {
  s.Wait(wait);
  if (!s.Press("Canvas/FreeCoins") || !s.Press("Canvas/DialogFreeCoins/Watch")) return PressFailed(s);
  if (s.Showing("Canvas/DialogNoVideo")) return Refused("no video can be shown now; try again later");
  const AdsManager* ads = AdsManager::Instance(s.garage().runtime());
  if (!ads) return Refused("this game shows no adverts");
  // No video lasts longer than the settings allow: twice the longest advert.
  constexpr double kLongestVideo = 2 * 3600 + 60;
  if (!s.WaitUntil([ads] { return !ads->rewardPending(); }, kLongestVideo)) return Refused("the video did not end");
  return Done();
}

Outcome VisitShowroom(GarageSession& s, std::vector<std::string>& shown) {
  if (!s.VisitShowroom(shown)) return PressFailed(s);
  return Done();
}

Outcome Act(GarageSession& s, const GarageOptions& o, std::vector<std::string>& showroom) {
  switch (o.action) {
    case GarageAction::Show: return o.car ? ShowCar(s, *o.car) : Done();
    case GarageAction::Select: return Select(s, *o.car);
    case GarageAction::Buy: return BuyCar(s, *o.car);
    case GarageAction::Tune: return Tune(s, o);
    case GarageAction::Paint: return Paint(s, o);
    case GarageAction::Press: return PressAll(s, o.buttons);
    case GarageAction::FreeCoins: return FreeCoins(s, o.wait);
    case GarageAction::Showroom: return VisitShowroom(s, showroom);
  }
  return Done();
}

void PrintText(const GarageView& v, const std::vector<std::string>& showroom) {
  for (const std::string& part : showroom) std::printf("showroom %s\n", part.c_str());
  std::printf("coins %d\n", v.coins);
  std::printf("day %d\n", v.day);
  PrintCars(v.cars);
  std::printf("shown car %d\n", v.shown);
  std::printf("installed %s  bonus %s  body colour %d  rim colour %d\n", v.tuning.installedParts.c_str(),
              v.tuning.tuningBonus.c_str(), v.tuning.bodyColor, v.tuning.rimColor);
  for (const auto& [category, flags] : v.tuning.unlocked) {
    std::printf("unlocked %-12s %s\n", category.c_str(), flags.c_str());
  }
  for (const std::string& d : v.open) std::printf("dialog %s\n", d.c_str());
}

void PrintJson(const GarageView& v, const std::vector<std::string>& showroom) {
  nlohmann::ordered_json unlocked = nlohmann::ordered_json::object();
  for (const auto& [category, flags] : v.tuning.unlocked) unlocked[category] = flags;
  const nlohmann::ordered_json out = {
      {"coins", v.coins},
      {"day", v.day},
      {"shown", v.shown},
      {"selected", v.selected},
      {"cars", CarsJson(v.cars)},
      {"tuning",
       {{"installed_parts", v.tuning.installedParts},
        {"tuning_bonus", v.tuning.tuningBonus},
        {"body_color", v.tuning.bodyColor},
        {"rim_color", v.tuning.rimColor},
        {"unlocked", unlocked}}},
      {"dialogs", v.open},
      {"showroom", showroom},
  };
  std::printf("%s\n", out.dump().c_str());
}

int RunGarage(const GarageOptions& o) {
  std::unique_ptr<GarageDevice> garage;
  try {
    garage = OpenGarageDevice(o.data, kGarageProgram, [&o](PlayerDeviceOptions& d) {
      d.ads = AdSettingsFor(*ResolveDataFolder(o.data), o.ads);
      if (const auto at = ClockTime(o.clock)) d.clock = std::make_unique<FixedLocalClock>(*at);
    });
  } catch (const StoreError& e) {
    return Fail(kGarageProgram, 1, e.what());
  } catch (const ContentError& e) {
    return Fail(kGarageProgram, 1, e.what());
  } catch (const std::invalid_argument& e) {
    return Fail(kGarageProgram, 1, e.what());
  }
  std::unique_ptr<Device>& device = garage->device;
  if (!o.json) PrintAdverts(*device, stdout);
  return ReportingErrors(kGarageProgram, [&] {
    GarageSession session(*device);
    std::vector<std::string> showroom;
    const Outcome outcome = Act(session, o, showroom);
    GarageView view = session.View();
    session.Leave();
    // The shown car stores its tuning when it goes, with the Device.
    device.reset();
    if (outcome.status) return Fail(kGarageProgram, outcome.status, outcome.reason);
    if (o.json) PrintJson(view, showroom);
    else PrintText(view, showroom);
    return 0;
  });
}

}  // namespace

void AddGarageCommand(CLI::App& app, int& exitStatus) {
  auto o = std::make_shared<GarageOptions>();
  CLI::App* garage = app.add_subcommand("garage", "Browse, buy, select and tune cars in the garage, headless");
  garage->require_subcommand(1);
  AddGarageOptions(*garage, o->data, o->json);
  AddClockOption(*garage, o->clock);

  CLI::App* show = garage->add_subcommand("show", "Print coins, cars, and the shown car's parts, colours and unlocks");
  show->add_option("car", o->car, "the car to show (default: the selected one)");
  show->callback([o] { o->action = GarageAction::Show; });

  CLI::App* select = garage->add_subcommand("select", "Select an open car to race with");
  select->add_option("car", o->car, "car number")->required();
  select->callback([o] { o->action = GarageAction::Select; });

  CLI::App* buy = garage->add_subcommand("buy", "Buy a locked car with coins");
  buy->add_option("car", o->car, "car number")->required();
  buy->callback([o] { o->action = GarageAction::Buy; });

  CLI::App* tune = garage->add_subcommand("tune", "Install a part variant on an open car, buying it with --buy");
  tune->add_option("car", o->car, "car number")->required();
  tune->add_option("category", o->category, "part category: " + CategoryNames())->required();
  tune->add_option("variant", o->variant, "variant number, 0 for the stock part")->required();
  tune->add_flag("--buy", o->buy, "buy the variant when it is locked");
  tune->callback([o] { o->action = GarageAction::Tune; });

  CLI::App* paint = garage->add_subcommand("paint", "Paint an open car's body and rims");
  paint->add_option("car", o->car, "car number")->required();
  paint->add_option("--body", o->body, "body colour number");
  paint->add_option("--rims", o->rims, "rim colour number");
  paint->callback([o] { o->action = GarageAction::Paint; });

  AddPressCommand(*garage, o->buttons, [o] { o->action = GarageAction::Press; });

  CLI::App* free = garage->add_subcommand("free-coins", "Take the free-coins offer: watch a rewarded video");
  free->add_option("--wait", o->wait, "seconds in the garage before taking the offer, while the adverts load")
      ->check(CLI::Range(0.0, 600.0))
      ->capture_default_str();
  free->callback([o] { o->action = GarageAction::FreeCoins; });

  AddAdsOption(*garage, o->ads);
  CLI::App* showroom = garage->add_subcommand(
      "showroom", "Open the daily gift's showroom and watch its steps: the day's bonus spoiler, then its rims");
  showroom->callback([o] { o->action = GarageAction::Showroom; });

  garage->final_callback([o, &exitStatus] { exitStatus = RunGarage(*o); });
}

}  // namespace chicane::app
