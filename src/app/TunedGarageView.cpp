/*
 * Turns the running garage scene into plain values that can be printed or compared after further
 * presses. The car half comes from the session, the rest from the tuning controller, with category
 * names taken from the screen's cells. Without a controller only the car half is filled.
 */
#include "app/TunedGarageView.h"

#include "menus/GarageController.h"
#include "tuning/CarPartCategory.h"
#include "tuning/CommonPart.h"
#include "tuning/TuningController.h"

namespace chicane::app {
namespace {

constexpr const char* kPartDialogs[] = {"Canvas/ConfirmBuyPart", "Canvas/NoMoneyPart"};

}  // namespace

TuningController* TunedController(const GarageSession& session) {
  return session.garage().GetComponent<TuningController>();
}

TunedGarageView ReadTunedGarage(const GarageSession& session) {
  TunedGarageView v;
  v.garage = session.View();
  const TuningController* tuning = TunedController(session);
  if (!tuning) return v;
  v.installedParts = tuning->InstalledParts();
  v.bodyColor = tuning->CarColor();
  const GameObject* cells = session.FindAny(kTunedCategoryCells);
  // Category values run from 0 without gaps; the first one not found ends the list.
  for (std::int32_t value = 0;; ++value) {
    const CarPartCategory* category = tuning->FindCategoryByIndex(value);
    if (!category) break;
    TunedCategoryView c;
    // Cells match categories by child position; without a cell, the number becomes the name.
    const Transform* cell = cells ? cells->transform().GetChild(value) : nullptr;
    c.name = cell ? cell->gameObject().name : std::to_string(value);
    for (const CommonPart* part : category->parts) {
      c.unlocked += part->unlocked ? '1' : '0';
      if (!part->selected) continue;
      c.shown = part->carPartIndex;
      c.price = part->unlocked ? 0 : part->price;
    }
    if (value == tuning->CurrentCategory()) v.category = c.name;
    v.categories.push_back(std::move(c));
  }
  for (const char* dialog : kPartDialogs) {
    if (session.Showing(dialog)) v.open.emplace_back(dialog);
  }
  return v;
}

}  // namespace chicane::app
