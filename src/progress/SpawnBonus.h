#pragma once
// The showroom of the garage: on request it fades from the garage to a showroom view, shows
// the bonus spoiler of the day counter's day and then its bonus rims, each for ten seconds or
// until the player moves on, and fades back to the garage. A day with rims only shows the
// rims unturned and returns on the next step; a day beyond both lists, or below 1, opens an
// empty showroom that returns when the player moves on.
//
// Steps: garage → opening (1 s fade) → showing → moving on (1 s fade) → showing the rims, or
// the garage. A request that arrives in another step than the one it belongs to is ignored:
// a second opening while the showroom opens or shows makes no second showroom, and moving on
// while a fade runs does not skip. Moving on cancels the pending automatic step, so no step
// fires later over the next view or the garage. Day 1's coins are paid once a profile.

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/FieldSchema.h"
#include "platform/GameObject.h"
#include "platform/OverlayFader.h"
#include "platform/Ref.h"
#include "platform/TemplateRef.h"
#include "platform/Transform.h"
#include "progress/PlayerMoney.h"

namespace chicane {

class SpawnBonus : public Component {
 public:
  static constexpr std::int32_t kDayOneCoins = 100;
  static constexpr float kStepSeconds = 10;  // how long a part shows before the automatic step
  static constexpr float kFadeSeconds = 1;

  // Where each step of the showroom stands.
  enum class Step : std::uint8_t {
    Garage,   // the garage view; the showroom may open
    Opening,  // fading from the garage to the showroom
    Showing,  // a part (or nothing) on show; the player may move on
    Moving,   // fading from one part to the next, or back to the garage
  };

  Transform* spawnSpoilers = nullptr;
  Transform* spawnRims = nullptr;
  std::vector<TemplateRef> spoilers;  // the bonus spoiler of day N at N − 1
  std::vector<TemplateRef> rims;      // the bonus rims of day N at N − 1
  std::vector<GameObject*> garageObjs;
  std::vector<GameObject*> showroomObjs;
  OverlayFader* faderGarage = nullptr;
  OverlayFader* faderShowroom = nullptr;
  PlayerMoney* money = nullptr;
  std::int32_t curDay = 0;  // read when the showroom opens
  Ref<GameObject> spoiler;  // the spoiler copy on show
  Ref<GameObject> rim;      // the rims copy on show

  static void Fields(auto& f) {
    f.Field("spawnSpoilers", &SpawnBonus::spawnSpoilers);
    f.Field("spawnRims", &SpawnBonus::spawnRims);
    f.Field("spoilers", &SpawnBonus::spoilers);
    f.Field("rims", &SpawnBonus::rims);
    f.Field("garageObjs", &SpawnBonus::garageObjs);
    f.Field("showroomObjs", &SpawnBonus::showroomObjs);
    f.Field("faderGarage", &SpawnBonus::faderGarage);
    f.Field("faderShowroom", &SpawnBonus::faderShowroom);
    f.Field("money", &SpawnBonus::money);
  }

  SpawnBonus();

  void GoToShowroom();
  void OnBtnNext();

  [[nodiscard]] Step step() const { return step_; }

 private:
  void FirstInit();
  void PayDayOneCoins();
  void GoToGarage();
  void ShowGarage(bool garage);
  void StartAutomaticStep();
  // The day's template in `list`, or nullptr when the day has none.
  [[nodiscard]] const TemplateRef* DayPart(const std::vector<TemplateRef>& list) const;
  Ref<GameObject> Place(const TemplateRef& part, const Transform* at, bool turned);
  void Fade(OverlayFader* fader, bool out);
  Routine Open();
  Routine MoveOn();
  Routine AutomaticStep(std::uint32_t ticket);

  Step step_ = Step::Garage;
  std::uint32_t stepTicket_ = 0;  // changes whenever a step is taken, voiding the pending one
};

}  // namespace chicane
