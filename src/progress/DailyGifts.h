#pragma once
// The daily gift: when its scene starts, counts one more gift day once more than 24 hours
// have passed since the last one was counted, and shows the gift notice. The day counter and
// the time it last moved are secure values; the time moves only when a day is counted, so
// however often the player starts in between, the next gift comes more than a day after the
// last. A clock set back before the last counted day counts nothing until it has passed that
// time by more than a day again, and loses nothing.

#include <cstdint>

#include "platform/Component.h"
#include "platform/FieldSchema.h"
#include "platform/GameObject.h"

namespace chicane {

class DailyGifts : public Component {
 public:
  GameObject* giftGui = nullptr;  // the gift notice, shown when a day has been counted
  std::int32_t days = 0;          // gift days; the counter does not pass it

  static void Fields(auto& f) {
    f.Field("giftGui", &DailyGifts::giftGui);
    f.Field("days", &DailyGifts::days);
  }

 protected:
  void Start() override;

 private:
  void ShowGift(bool shown);
};

}  // namespace chicane
