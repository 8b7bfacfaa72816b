/*
 * Applies a car's tuning to its models, textures, ride height and paint, and loads and stores it.
 * Regular parts sit in installedPartsInt, one digit per category; the bonus spoiler and rims sit
 * in installedPartsInt2, and a marker digit in the first says that a bonus part takes that place.
 * Both are therefore parsed before either is applied, as LoadConfig does. The setters bring an
 * index into range, hide the alternatives, show the choice and, in the garage, pass it to the
 * price component. Their myCar argument separates the player's own car from one whose tuning is
 * passed in.
 */
#include "tuning/TuningManagerCar.h"

#include "platform/DeviceRandom.h"
#include "platform/PreferenceKeys.h"
#include "platform/Runtime.h"
#include "progress/SecureValues.h"
#include "tuning/TuningManagerGarage.h"
#include "tuning/TuningManagerPrices.h"

namespace chicane {
namespace {

constexpr std::int32_t kDefaultRimColor = 5;
// Digit positions double as category values; with a reordered enum the wrong digit would be read
// without an error.
static_assert(kSpoilerDigit == static_cast<std::size_t>(CarPartCategories::Spoyler));
static_assert(kWheelsDigit == static_cast<std::size_t>(CarPartCategories::Wheels));

void HideAll(const std::vector<GameObject*>& list) {
  for (GameObject* o : list) {
    if (o) o->SetActive(false);
  }
}

void HideAll(const std::vector<BonusPart>& list) {
  for (const BonusPart& part : list) {
    if (part.object) part.object->SetActive(false);
  }
}

// Shows entry `num` when the list has it; the index has been clamped to another list of the
// same category, which content keeps the same length.
void Show(const std::vector<GameObject*>& list, std::int32_t num) {
  // Leaves the other entries as they are, so callers run HideAll first.
  if (num >= 0 && static_cast<std::size_t>(num) < list.size() && list[num]) list[num]->SetActive(true);
}

void Show(const std::vector<BonusPart>& list, std::int32_t num) {
  if (num >= 0 && static_cast<std::size_t>(num) < list.size() && list[num].object) {
    list[num].object->SetActive(true);
  }
}

// The caller's index is changed along with the paint, so carColorInt and rimColorInt are saved in
// range. Without a palette neither the index nor the paint changes.
void Paint(const std::vector<Renderer*>& renderers, const std::vector<Color>& palette, std::int32_t& index) {
  if (palette.empty()) return;
  index = ClampIndex(index, palette.size());
  for (Renderer* r : renderers) {
    if (r) r->material.SetColor(palette[index]);
  }
}

// installedPartsInt is empty until a string has been parsed; until then every category
// reads as its first variant.
[[nodiscard]] std::int32_t Digit(const std::vector<std::int32_t>& digits, std::size_t position) {
  return position < digits.size() ? digits[position] : 0;
}

}  // namespace

void TuningManagerCar::OnEnable() {
  if (!isGarage) return;
  auto* screen = runtime().scene().FindObjectOfType<TuningManagerGarage>();
  // An offer made for the car shown before cannot be bought on this one.
  if (screen) screen->CloseBuyPartDialogs();
  LoadConfig();
  if (screen) {
    screen->SetButtonColors(colors);
    screen->SetButtonColorsRims(colorsRims);
  }
}

void TuningManagerCar::OnDisable() {
  if (isGarage) SaveConfig();
}

// A null result turns PriceCheck and PriceCheckBonus into no-ops, which lets the part setters call
// them in a race too.
TuningManagerPrices* TuningManagerCar::prices() const {
  return isGarage ? GetComponent<TuningManagerPrices>() : nullptr;
}

void TuningManagerCar::PriceCheck(CarPartCategories cat, std::int32_t num) {
  if (TuningManagerPrices* p = prices()) p->SetPart(cat, num, p->UnlockedFlags(cat), p->PartPrices(cat));
}

void TuningManagerCar::PriceCheckBonus(CarPartCategories cat, std::int32_t num) {
  if (TuningManagerPrices* p = prices()) p->SetPartBonus(cat, num, p->UnlockedFlags(cat), p->PartPrices(cat));
}

std::size_t TuningManagerCar::VariantCount(CarPartCategories cat) const {
  switch (cat) {
    case CarPartCategories::BumperFront: return frontBumper.size();
    case CarPartCategories::BumperRear: return rearBumper.size();
    case CarPartCategories::Spoyler: return spoiler.size();
    case CarPartCategories::RearLights: return rearLightsTex.size();
    case CarPartCategories::HeadLights: return frontLightsTex.size();
    case CarPartCategories::LowRide: return deltaHeight.size();
    case CarPartCategories::Wheels: return rimsFL.size();
    case CarPartCategories::WheelsBonus: return rimsBonusFL.size();
    case CarPartCategories::SpoylerBonus: return spoilerBonus.size();
    case CarPartCategories::Porog:
    case CarPartCategories::Tinting: return 0;
  }
  return 0;
}

void TuningManagerCar::LoadConfig() {
  Preferences& prefs = runtime().prefs();
  SecureValues& secure = SecureValues::Of(runtime());
  installedPartsStr = RepairInstalledParts(prefs.GetString(keys::InstalledParts(carIndex), kDefaultInstalledParts));
  // Parsed before any bonus part is applied, because the bonus setters look for the marker in the
  // spoiler and wheel digits.
  ParseInstalledPartsStr(installedPartsStr);

  const std::string bonus = secure.GetInstalledPartsStr2(carIndex);
  if (ParseInstalledPartsStr2(bonus)) {
    SetInstalledPartsStr2(bonus, true);
  } else {
    // The fields have to be parsed again from the default: the failed parse has already
    // overwritten them, and with myCar true SetInstalledPartsStr2 does not parse its argument.
    ParseInstalledPartsStr2(kDefaultTuningBonus);
    SetInstalledPartsStr2(kDefaultTuningBonus, true);
    secure.SetInstalledPartsStr2(kDefaultTuningBonus, carIndex);
  }

  SetInstalledPartsStr(installedPartsStr, true);
  runtime().log().Write("SetInstalledPartsStr from loadconfig " + installedPartsStr);

  const std::string colorKey = keys::CarColor(carIndex);
  // The setters above painted with the colour from before the load; SetColor paints again with the
  // stored index, or with a drawn one for a car that has no stored colour.
  carColorInt = prefs.HasKey(colorKey)
                    ? prefs.GetInt(colorKey)
                    : DeviceRandom::Of(runtime()).Range(0, static_cast<std::int32_t>(colors.size()));
  SetColor();
  rimColorInt = prefs.GetInt(keys::RimColor(carIndex), kDefaultRimColor);
  // Comes after the bonus rims: outside the garage SetRimsBonus replaces alloyRims, and an earlier
  // call would have painted the old renderers.
  SetColorRims();
}

void TuningManagerCar::SaveConfig() {
  Preferences& prefs = runtime().prefs();
  installedPartsStr = FormatInstalledParts(installedPartsInt, installedPartsStr.size());
  prefs.SetString(keys::InstalledParts(carIndex), installedPartsStr);
  SecureValues::Of(runtime()).SetInstalledPartsStr2(FormatTuningBonus(installedPartsInt2), carIndex);
  prefs.SetInt(keys::CarColor(carIndex), carColorInt);
  prefs.SetInt(keys::RimColor(carIndex), rimColorInt);
}

void TuningManagerCar::ParseInstalledPartsStr(std::string_view tuningStr) {
  installedPartsInt = ParseInstalledParts(tuningStr);
}

// installedPartsInt2 is replaced even when the string is not valid, so callers must act on a false
// result.
bool TuningManagerCar::ParseInstalledPartsStr2(std::string_view tuningStr) {
  const TuningBonusParse parse = ParseTuningBonus(tuningStr);
  installedPartsInt2 = parse.fields;
  return parse.valid;
}

// With myCar true the string is not read, and the digits already in installedPartsInt are applied;
// with false it is repaired and parsed first. Only the spoiler and the rims are given myCar, since
// they are the two categories with bonus counterparts.
void TuningManagerCar::SetInstalledPartsStr(std::string_view tuningStr, bool myCar) {
  if (!myCar) {
    installedPartsStr = RepairInstalledParts(tuningStr);
    ParseInstalledPartsStr(installedPartsStr);
  }
  const std::vector<std::int32_t> d = installedPartsInt;
  SetFrontBumper(Digit(d, 0), false);
  SetRearBumper(Digit(d, 1), false);
  SetSpoiler(Digit(d, kSpoilerDigit), myCar);
  SetRearLights(Digit(d, 4), false);
  SetFrontLights(Digit(d, 5), false);
  SetLowRide(Digit(d, 6), false);
  SetRims(Digit(d, kWheelsDigit), myCar);
  // The unlock flags are reloaded after the parts are applied, so the checks of this load
  // see them as they were before it.
  if (myCar) {
    if (TuningManagerPrices* p = prices()) p->SetUnlockedPartsStr();
  }
}

void TuningManagerCar::SetInstalledPartsStr2(std::string_view tuningStr2, bool myCar) {
  // The order of the test matters: for the player's own car the parse is skipped and the fields in
  // place are used, while an invalid string for another car means no bonus parts.
  if (!myCar && !ParseInstalledPartsStr2(tuningStr2)) {
    SetSpoilerBonus(kNoBonusPart, false);
    SetRimsBonus(kNoBonusPart, false);
    return;
  }
  const TuningBonusFields b = installedPartsInt2;
  SetSpoilerBonus(b[kSpoilerBonusField], myCar);
  SetRimsBonus(b[kRimsBonusField], myCar);
}

// Puts the installed variant of one category back on the car, for instance after another was
// tried. Spoiler and wheels run both setters, because each setter hides only its own lists and the
// other kind would otherwise stay visible.
void TuningManagerCar::RefreshParts(CarPartCategories cat) {
  const std::vector<std::int32_t> d = installedPartsInt;
  const TuningBonusFields b = installedPartsInt2;
  switch (cat) {
    case CarPartCategories::BumperFront: SetFrontBumper(Digit(d, 0), false); break;
    case CarPartCategories::BumperRear: SetRearBumper(Digit(d, 1), false); break;
    case CarPartCategories::Spoyler:
      SetSpoiler(Digit(d, kSpoilerDigit), true);
      SetSpoilerBonus(b[kSpoilerBonusField], true);
      break;
    case CarPartCategories::RearLights: SetRearLights(Digit(d, 4), false); break;
    case CarPartCategories::HeadLights: SetFrontLights(Digit(d, 5), false); break;
    case CarPartCategories::LowRide: SetLowRide(Digit(d, 6), false); break;
    case CarPartCategories::Wheels:
      SetRims(Digit(d, kWheelsDigit), true);
      SetRimsBonus(b[kRimsBonusField], true);
      break;
    case CarPartCategories::WheelsBonus:
      SetRimsBonus(b[kRimsBonusField], true);
      SetRims(Digit(d, kWheelsDigit), true);
      break;
    case CarPartCategories::SpoylerBonus:
      SetSpoilerBonus(b[kSpoilerBonusField], true);
      SetSpoiler(Digit(d, kSpoilerDigit), true);
      break;
    case CarPartCategories::Porog:
    case CarPartCategories::Tinting: break;
  }
}

void TuningManagerCar::SetColor(std::int32_t colorInt) {
  carColorInt = colorInt;
  SetColor();
}

void TuningManagerCar::SetColor() { Paint(colorParts, colors, carColorInt); }

void TuningManagerCar::SetColorRims(std::int32_t colorInt) {
  rimColorInt = colorInt;
  SetColorRims();
}

void TuningManagerCar::SetColorRims() { Paint(alloyRims, colorsRims, rimColorInt); }

void TuningManagerCar::SetFrontBumper(std::int32_t num, bool /*myCar*/) {
  num = ClampIndex(num, frontBumper.size());
  HideAll(frontBumper);
  Show(frontBumper, num);
  SetColor();
  PriceCheck(CarPartCategories::BumperFront, num);
}

void TuningManagerCar::SetRearBumper(std::int32_t num, bool /*myCar*/) {
  num = ClampIndex(num, rearBumper.size());
  HideAll(rearBumper);
  Show(rearBumper, num);
  SetColor();
  PriceCheck(CarPartCategories::BumperRear, num);
}

void TuningManagerCar::SetSpoiler(std::int32_t num, bool myCar) {
  // Tested before clamping, which could turn the marker into a regular variant. The regular
  // spoilers are hidden here, and the bonus one is left to SetSpoilerBonus.
  if (num == kBonusInstalledDigit) {
    if (myCar && kSpoilerDigit < installedPartsInt.size()) installedPartsInt[kSpoilerDigit] = kBonusInstalledDigit;
    HideAll(spoiler);
    return;
  }
  num = ClampIndex(num, spoiler.size());
  HideAll(spoiler);
  // The car's own bonus spoiler, when installed, takes the place of every regular one.
  if (myCar && installedPartsInt2[kSpoilerBonusField] != kNoBonusPart) return;
  Show(spoiler, num);
  SetColor();
  if (myCar) PriceCheck(CarPartCategories::Spoyler, num);
}

// Follows the same rules as SetSpoiler for four lists at once. The index is clamped to the front
// left list, and Show passes over a list that lacks the entry.
void TuningManagerCar::SetRims(std::int32_t num, bool myCar) {
  if (num == kBonusInstalledDigit) {
    if (myCar && kWheelsDigit < installedPartsInt.size()) installedPartsInt[kWheelsDigit] = kBonusInstalledDigit;
    HideRegularRims();
    return;
  }
  num = ClampIndex(num, rimsFL.size());
  HideRegularRims();
  if (myCar && installedPartsInt2[kRimsBonusField] != kNoBonusPart) return;
  ShowRegularRims(num);
  if (myCar) PriceCheck(CarPartCategories::Wheels, num);
}

// In the garage the bonus spoilers are objects already at hand, shown only while the spoiler digit
// is the marker. Outside it a copy is created at spawnSpoiler, and for another player's car that
// happens without looking at the digit.
void TuningManagerCar::SetSpoilerBonus(std::int32_t num, bool myCar) {
  if (isGarage) {
    if (num == kNoBonusPart) {
      // Clearing the field lets SetSpoiler show regular variants again on the player's own car.
      installedPartsInt2[kSpoilerBonusField] = kNoBonusPart;
      HideAll(spoilerBonus);
      return;
    }
    num = ClampIndex(num, spoilerBonus.size());
    HideAll(spoilerBonus);
    if (Digit(installedPartsInt, kSpoilerDigit) == kBonusInstalledDigit) {
      Show(spoilerBonus, num);
      PriceCheckBonus(CarPartCategories::SpoylerBonus, num);
    }
    return;
  }
  if (num == kNoBonusPart || spoilerBonus.empty() || !spawnSpoiler) return;
  num = ClampIndex(num, spoilerBonus.size());
  if (myCar && Digit(installedPartsInt, kSpoilerDigit) != kBonusInstalledDigit) return;
  MakeBonusCopy(spoilerBonus[num], *spawnSpoiler, spawnSpoiler->rotation());
}

void TuningManagerCar::SetRimsBonus(std::int32_t num, bool myCar) {
  if (isGarage) {
    if (num == kNoBonusPart) {
      installedPartsInt2[kRimsBonusField] = kNoBonusPart;
      HideBonusRims();
      return;
    }
    num = ClampIndex(num, rimsBonusFL.size());
    HideBonusRims();
    if (Digit(installedPartsInt, kWheelsDigit) == kBonusInstalledDigit) {
      for (const auto* list : {&rimsBonusFL, &rimsBonusFR, &rimsBonusRL, &rimsBonusRR}) Show(*list, num);
      PriceCheckBonus(CarPartCategories::WheelsBonus, num);
    }
    return;
  }
  if (num == kNoBonusPart || rimsBonusFL.empty() || rimsBonusRL.empty()) return;
  if (!spawnRimsFL || !spawnRimsFR || !spawnRimsRL || !spawnRimsRR) return;
  // Front and rear are clamped separately, so that each index is valid for its own list.
  const std::int32_t front = ClampIndex(num, rimsBonusFL.size());
  const std::int32_t rear = ClampIndex(num, rimsBonusRL.size());
  if (myCar && Digit(installedPartsInt, kWheelsDigit) != kBonusInstalledDigit) return;

  // The right wheels use the left rims turned over, so that their faces look outwards.
  const Quaternion halfTurn = Quaternion::AngleAxis(180, Vector3::Forward());
  GameObject* copies[] = {
      MakeBonusCopy(rimsBonusFL[front], *spawnRimsFL, spawnRimsFL->rotation()),
      MakeBonusCopy(rimsBonusFL[front], *spawnRimsFR, spawnRimsFR->rotation() * halfTurn),
      MakeBonusCopy(rimsBonusRL[rear], *spawnRimsRL, spawnRimsRL->rotation()),
      MakeBonusCopy(rimsBonusRL[rear], *spawnRimsRR, spawnRimsRR->rotation() * halfTurn),
  };
  // Rim paint now goes to four slots in the order of copies and no longer reaches the renderers
  // listed before. A slot stays null when its copy is missing or has no matching disk, and Paint
  // skips it.
  alloyRims.assign(4, nullptr);
  for (std::size_t slot = 0; slot < 4; ++slot) {
    if (!copies[slot]) continue;
    // Only direct children are searched, and the text may stand anywhere in the name, as in
    // "Wheel_Disk_2". When several match, the last one with a renderer is painted.
    for (const Transform* child : copies[slot]->transform().children()) {
      if (child->gameObject().name.find("Wheel_Disk_") == std::string::npos) continue;
      if (Renderer* disk = child->gameObject().GetComponent<Renderer>()) alloyRims[slot] = disk;
    }
  }
}

void TuningManagerCar::SetRearLights(std::int32_t num, bool /*myCar*/) {
  SetLights(CarPartCategories::RearLights, num, rearLightsTex, rearLightsIllumTex, rearLightsMesh);
}

void TuningManagerCar::SetFrontLights(std::int32_t num, bool /*myCar*/) {
  SetLights(CarPartCategories::HeadLights, num, frontLightsTex, frontLightsIllumTex, frontLightsMesh);
}

void TuningManagerCar::SetLights(CarPartCategories cat, std::int32_t num, const std::vector<Texture>& tex,
                                 const std::vector<Texture>& illum, Renderer* mesh) {
  // Ends before the price check as well, so the price component is not told of a light that cannot
  // be shown.
  if (tex.empty() || !mesh) return;
  num = ClampIndex(num, tex.size());
  mesh->material.SetMainTexture(tex[num]);
  // A variant without a glow texture of its own keeps the glow it had.
  if (static_cast<std::size_t>(num) < illum.size()) mesh->material.SetTexture("_Illum", illum[num]);
  PriceCheck(cat, num);
}

// Heights are absolute but applied as a step from the last one, so repeated calls do not add up.
// From prevHeight 0, choosing 0.25 moves by -0.25; choosing 0.125 next moves by +0.125, which
// leaves -0.125 in total. The move and the update of prevHeight must therefore stay together.
void TuningManagerCar::SetLowRide(std::int32_t num, bool /*myCar*/) {
  if (deltaHeight.empty()) return;
  num = ClampIndex(num, deltaHeight.size());
  const float delta = deltaHeight[num];
  if (!isGarage) {
    if (wheels) wheels->SetLocalPosition(wheels->localPosition() + Vector3{0, prevHeight - delta, 0});
    prevHeight = delta;
    return;
  }
  chassis.clear();
  for (Transform* child : transform().children()) {
    if (child != wheels && child != wheelsBonus) chassis.push_back(child);
  }
  for (Transform* part : chassis) part->SetLocalPosition(part->localPosition() + Vector3{0, prevHeight - delta, 0});
  prevHeight = delta;
  PriceCheck(CarPartCategories::LowRide, num);
}

// Dresses the car at random and returns the digits as a string. The colours are drawn first
// because the bumper and spoiler setters paint. With myCar false, an installed bonus part does not
// hold back the drawn spoiler or rims.
std::string TuningManagerCar::RandomTuning() {
  DeviceRandom& random = DeviceRandom::Of(runtime());
  const auto draw = [&random](std::size_t count) { return random.Range(0, static_cast<std::int32_t>(count)); };
  // Positions not drawn below keep their default digit, and the default string must be long enough
  // for each position that is written.
  std::vector<std::int32_t> digits = ParseInstalledParts(kDefaultInstalledParts);
  carColorInt = draw(colors.size());
  rimColorInt = draw(colorsRims.size());

  digits[0] = draw(frontBumper.size());
  SetFrontBumper(digits[0], false);
  digits[1] = draw(rearBumper.size());
  SetRearBumper(digits[1], false);
  digits[kSpoilerDigit] = draw(spoiler.size());
  SetSpoiler(digits[kSpoilerDigit], false);
  digits[4] = draw(rearLightsTex.size());
  SetRearLights(digits[4], false);
  digits[5] = draw(frontLightsTex.size());
  SetFrontLights(digits[5], false);
  digits[6] = draw(deltaHeight.size());
  SetLowRide(digits[6], false);
  digits[kWheelsDigit] = draw(rimsFL.size());
  SetRims(digits[kWheelsDigit], false);
  return FormatInstalledParts(digits, digits.size());
}

void TuningManagerCar::HideRegularRims() {
  for (const auto* list : {&rimsFL, &rimsFR, &rimsRL, &rimsRR}) HideAll(*list);
}

void TuningManagerCar::ShowRegularRims(std::int32_t num) {
  for (const auto* list : {&rimsFL, &rimsFR, &rimsRL, &rimsRR}) Show(*list, num);
}

void TuningManagerCar::HideBonusRims() {
  for (const auto* list : {&rimsBonusFL, &rimsBonusFR, &rimsBonusRL, &rimsBonusRR}) HideAll(*list);
}

// An empty template or a failed creation gives nullptr, which SetRimsBonus turns into an unpainted
// slot. The copy becomes a child of its mount and so moves with it.
GameObject* TuningManagerCar::MakeBonusCopy(const BonusPart& part, Transform& mount, Quaternion rotation) {
  if (part.templateRef.empty()) return nullptr;
  GameObject* copy = runtime().Instantiate(part.templateRef.name, mount.position(), rotation);
  if (copy) copy->transform().SetParent(&mount, true);
  return copy;
}

}  // namespace chicane
