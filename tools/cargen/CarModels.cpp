#include "CarModels.h"

namespace chicane::cargen {
namespace {

Color Rgb(int r, int g, int b) {
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, 1};
}

}  // namespace

// Each model has a palette of its own character; bots are painted from the first nine
// entries, so every palette holds at least nine.
std::vector<CarModel> CarModels() {
  const std::vector<Color> hatch = {Rgb(200, 30, 30),   Rgb(240, 240, 240), Rgb(20, 20, 20),   Rgb(30, 80, 200),
                                    Rgb(250, 200, 20),  Rgb(40, 160, 60),   Rgb(150, 150, 155), Rgb(240, 120, 20),
                                    Rgb(120, 30, 140),  Rgb(90, 200, 220)};
  const std::vector<Color> coupe = {Rgb(245, 170, 180), Rgb(170, 220, 240), Rgb(200, 235, 180), Rgb(250, 240, 170),
                                    Rgb(210, 190, 240), Rgb(250, 250, 245), Rgb(255, 200, 150), Rgb(160, 230, 210),
                                    Rgb(225, 225, 230)};
  const std::vector<Color> muscle = {Rgb(15, 15, 15),   Rgb(180, 20, 20),   Rgb(20, 40, 110),  Rgb(230, 150, 10),
                                     Rgb(60, 90, 40),   Rgb(190, 190, 195), Rgb(110, 20, 30),  Rgb(245, 245, 240),
                                     Rgb(70, 70, 75),   Rgb(20, 110, 120),  Rgb(200, 170, 90), Rgb(140, 60, 20)};
  const std::vector<Color> rally = {Rgb(0, 90, 200),    Rgb(255, 255, 255), Rgb(255, 220, 0),  Rgb(230, 40, 20),
                                    Rgb(0, 170, 90),    Rgb(255, 110, 0),   Rgb(30, 30, 35),   Rgb(150, 0, 200),
                                    Rgb(0, 200, 230),   Rgb(180, 255, 0)};
  // Variants: front bumpers, rear bumpers, spoilers, rear lights, headlights, rims. Prices
  // against the race rewards: last of four cars pays 2500 coins, a win 10000.
  return {
      {0, "Hatch", hatch, {3, 3, 4, 3, 3, 4}, {0, 0.02f, 0.04f}, 0},
      {1, "Coupe", coupe, {4, 3, 5, 4, 3, 5}, {0, 0.025f, 0.05f, 0.075f}, 8000},
      {2, "Muscle", muscle, {3, 4, 6, 3, 4, 6}, {0, 0.03f, 0.06f}, 15000},
      {3, "Rally", rally, {4, 4, 5, 4, 4, 7}, {0, 0.02f, 0.04f, 0.06f, 0.08f}, 25000},
  };
}

std::vector<int> PartPrices(const CarModel& car, int base, int variants) {
  std::vector<int> prices;
  for (int k = 0; k < variants; ++k) prices.push_back(base * k * (4 + car.index) / 4);
  return prices;
}

// Entry 5, silver, is what a car without a stored rim colour shows.
std::vector<Color> RimPaint() {
  return {Rgb(20, 20, 20),    Rgb(80, 85, 90),  Rgb(245, 245, 245), Rgb(212, 175, 55), Rgb(170, 110, 60),
          Rgb(192, 192, 200), Rgb(200, 20, 20), Rgb(20, 60, 200),   Rgb(230, 230, 235)};
}

std::string BonusSpoilerTemplate(int k) { return "Parts/SpoilerBonus" + std::to_string(k); }
std::string BonusRimTemplate(int k) { return "Parts/RimBonusL" + std::to_string(k); }

}  // namespace chicane::cargen
