/*
 * Decides at Start whether the player gets another gift day, taking the day counter and the last
 * counted time from SecureValues and the current time from the ProgressContext's clock.
 */
#include "progress/DailyGifts.h"

#include <chrono>

#include "platform/PreferenceKeys.h"
#include "platform/Runtime.h"
#include "progress/ProgressContext.h"
#include "progress/ValueText.h"

namespace chicane {

void DailyGifts::ShowGift(bool shown) {
  if (giftGui) giftGui->SetActive(shown);
}

void DailyGifts::Start() {
  ShowGift(false);
  ProgressContext& progress = ProgressContext::Of(runtime());
  SecureValues& values = progress.secureValues();
  if (values.GetCurDay() > days) {
    SetEnabled(false);
    return;
  }
  const LocalDateTime now = progress.clock().Now();
  // Tested on the key because GetDateLate answers an absent time with the current one: the 24-hour
  // test would then fail at every start and no date would ever be stored.
  if (!runtime().prefs().HasKey(keys::LastPlayTime)) {
    // First start: day 1 is a gift day.
    Preferences::Batch batch(runtime().prefs());
    ShowGift(true);
    values.SetDateLate(FormatDateTime(now));
    values.SetCurDay("1");
    return;
  }
  const LocalDateTime last = values.GetDateLate();
  if (last > now) return;
  // Strictly more than 24 hours; calendar days do not matter.
  if (now - last <= std::chrono::hours{24}) return;
  const std::int32_t day = values.GetCurDay();
  if (day >= days) return;
  Preferences::Batch batch(runtime().prefs());
  ShowGift(true);
  values.SetDateLate(FormatDateTime(now));
  values.SetCurDay(FormatInt32(day + 1));
}

}  // namespace chicane
