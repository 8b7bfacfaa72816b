/*
 * Runs a showroom visit as a small state machine over step_. GoToShowroom places the first part
 * and starts Open; each accepted OnBtnNext, from the player or from AutomaticStep, starts MoveOn,
 * which shows the rims or returns to the garage. MoveOn swaps parts and views only after its
 * fade-out wait. The fader goes with the view: faderGarage darkens and clears the garage,
 * faderShowroom the showroom.
 */
#include "progress/SpawnBonus.h"

#include "platform/OverlayFader.h"
#include "platform/PreferenceKeys.h"
#include "platform/Runtime.h"
#include "progress/PlayerMoney.h"
#include "progress/SecureValues.h"

namespace chicane {
namespace {

constexpr Color kBlack = Color::Black();

}  // namespace

SpawnBonus::SpawnBonus() {
  Handle("GoToShowroom", &SpawnBonus::GoToShowroom);
  Handle("OnBtnNext", &SpawnBonus::OnBtnNext);
}

void SpawnBonus::GoToShowroom() {
  if (step_ != Step::Garage) return;
  step_ = Step::Opening;
  FirstInit();
  Fade(faderGarage, true);
  StartRoutine(Open());
}

Routine SpawnBonus::Open() {
  co_await WaitSeconds{kFadeSeconds};
  ShowGarage(false);
  Fade(faderShowroom, false);
  step_ = Step::Showing;
}

void SpawnBonus::FirstInit() {
  // Kept in curDay so that the rims MoveOn picks later belong to the same day as the spoiler.
  curDay = SecureValues::Of(runtime()).GetCurDay();
  if (curDay == 1) PayDayOneCoins();
  if (const TemplateRef* part = DayPart(spoilers)) {
    spoiler = Place(*part, spawnSpoilers, false);
  } else if (const TemplateRef* part = DayPart(rims)) {
    rim = Place(*part, spawnRims, false);
  } else {
    // With no part for the day no automatic step is started, and the showroom waits for OnBtnNext.
    return;
  }
  // This wait starts together with the opening fade, so kStepSeconds (10) must stay longer than
  // kFadeSeconds (1): a step that fires before Showing is ignored by OnBtnNext and is not
  // repeated.
  StartAutomaticStep();
}

void SpawnBonus::PayDayOneCoins() {
  Preferences& prefs = runtime().prefs();
  if (!money || prefs.GetInt(keys::ShowroomCoinsPaid, 0) == 1) return;
  // The coins and the mark that they were paid, or after a crash neither.
  Preferences::Batch batch(prefs);
  money->AddMoney(kDayOneCoins);
  prefs.SetInt(keys::ShowroomCoinsPaid, 1);
}

void SpawnBonus::OnBtnNext() {
  if (step_ != Step::Showing) return;
  step_ = Step::Moving;
  // Voids the pending automatic step. On a first visit it waits with ticket 1, moving on makes the
  // counter 2 and the rims' step takes 3, so the old one wakes to a mismatch.
  ++stepTicket_;
  Fade(faderShowroom, true);
  StartRoutine(MoveOn());
}

Routine SpawnBonus::MoveOn() {
  co_await WaitSeconds{kFadeSeconds};
  if (GameObject* s = spoiler.get()) runtime().scene().Destroy(*s);
  spoiler = {};
  if (GameObject* r = rim.get()) {
    runtime().scene().Destroy(*r);
    rim = {};
    GoToGarage();
    co_return;
  }
  // Rims follow a spoiler of the same day, turned to show their other side.
  const TemplateRef* part = DayPart(rims);
  if (!part) {
    GoToGarage();
    co_return;
  }
  rim = Place(*part, spawnRims, true);
  Fade(faderShowroom, false);
  step_ = Step::Showing;
  StartAutomaticStep();
}

void SpawnBonus::GoToGarage() {
  ShowGarage(true);
  Fade(faderGarage, false);
  step_ = Step::Garage;
}

void SpawnBonus::ShowGarage(bool garage) {
  for (GameObject* o : garageObjs) {
    if (o) o->SetActive(garage);
  }
  for (GameObject* o : showroomObjs) {
    if (o) o->SetActive(!garage);
  }
}

void SpawnBonus::StartAutomaticStep() { StartRoutine(AutomaticStep(++stepTicket_)); }

Routine SpawnBonus::AutomaticStep(std::uint32_t ticket) {
  co_await WaitSeconds{kStepSeconds};
  if (ticket == stepTicket_) OnBtnNext();
}

// Day 2 reads index 1; with two entries, day 3 fails the size test and gives nullptr, as does an
// empty entry.
const TemplateRef* SpawnBonus::DayPart(const std::vector<TemplateRef>& list) const {
  // A counter below 1 names no day: it must not read before the list.
  if (curDay < 1 || static_cast<std::size_t>(curDay) > list.size()) return nullptr;
  const TemplateRef& part = list[static_cast<std::size_t>(curDay - 1)];
  return part.empty() ? nullptr : &part;
}

Ref<GameObject> SpawnBonus::Place(const TemplateRef& part, const Transform* at, bool turned) {
  Vector3 position{};
  Quaternion rotation = Quaternion::Identity();
  if (at) {
    position = at->position();
    rotation = at->rotation();
  }
  if (turned) rotation = rotation * Quaternion::AngleAxis(180, Vector3::Up());
  return runtime().Instantiate(part.name, position, rotation);
}

void SpawnBonus::Fade(OverlayFader* fader, bool out) {
  if (!fader) return;
  // Out to black from transparent, in from opaque black.
  fader->Fade(kBlack, kFadeSeconds, out ? FadeDirection::Out : FadeDirection::In);
}

}  // namespace chicane
