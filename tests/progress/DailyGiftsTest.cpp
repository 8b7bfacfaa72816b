// The daily gift over one profile, driven by the local clock: each row is one start of the
// gift's scene at the clock's time, in order.

#include "progress/DailyGifts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "ProgressTestSupport.h"
#include "platform/PreferenceKeys.h"
#include "progress/ValueText.h"

namespace chicane {
namespace {

using namespace std::chrono_literals;

class DailyGiftsTest : public ::testing::Test {
 protected:
  DailyGiftsTest() {
    d.content.AddScene("Gift", {"scenes/Gift.json", nlohmann::json::parse(R"({"objects": [
        {"name": "Gift", "components": [{"type": "DailyGifts", "fields": {"giftGui": "Notice", "days": 7}}]},
        {"name": "Notice"}]})")});
  }
  // Starts the scene at `now`; true when the gift notice shows.
  bool StartAt(LocalDateTime now) {
    d.clock->now_ = now;
    d.device->LoadSceneNow("Gift");
    d.device->Frame(0.02f);
    return d.device->scene().FindIncludingInactive("Notice")->activeSelf();
  }
  [[nodiscard]] std::int32_t Day() const { return d.progress().secureValues().GetCurDay(); }
  [[nodiscard]] LocalDateTime Last() const { return d.progress().secureValues().GetDateLate(); }

  test::ProgressDevice d;
  const LocalDateTime t0 = test::At(2026, 12, 23, 2, 47, 5);
};

TEST_F(DailyGiftsTest, OneDayIsCountedOnlyMoreThanADayAfterTheLast) {
  struct Row {
    const char* what;
    LocalDateTime now;
    bool gift;
    std::int32_t day;
    LocalDateTime last;  // the stored last play time afterwards
  };
  const LocalDateTime day2 = t0 + 25h;
  const LocalDateTime day3 = day2 + 24h + 1s;
  const Row rows[] = {
      {"first start", t0, true, 1, t0},
      {"same time again", t0, false, 1, t0},
      {"23 h later", t0 + 23h, false, 1, t0},
      {"25 h later", day2, true, 2, day2},
      {"the clock set back", t0 + 2h, false, 2, day2},
      {"exactly 24 h after the last gift", day2 + 24h, false, 2, day2},
      {"a second more", day3, true, 3, day3},
      {"away ten days", day3 + 240h, true, 4, day3 + 240h},
      {"the same start again", day3 + 240h, false, 4, day3 + 240h},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(StartAt(r.now), r.gift) << r.what;
    EXPECT_EQ(Day(), r.day) << r.what;
    EXPECT_EQ(FormatDateTime(Last()), FormatDateTime(r.last)) << r.what;
  }
}

TEST_F(DailyGiftsTest, TheCounterStopsAtTheLastGiftDayAndBeyondItTheGiftSwitchesOff) {
  struct Row {
    std::int32_t stored;
    bool gift;
    std::int32_t day;
    bool enabled;
  };
  for (const Row& r : {Row{6, true, 7, true}, Row{7, false, 7, true}, Row{8, false, 8, false}, Row{0, true, 1, true}}) {
    d.progress().secureValues().SetCurDay(FormatInt32(r.stored));
    d.progress().secureValues().SetDateLate(FormatDateTime(t0));
    EXPECT_EQ(StartAt(t0 + 48h), r.gift) << "stored day " << r.stored;
    EXPECT_EQ(Day(), r.day) << "stored day " << r.stored;
    EXPECT_EQ(d.device->scene().FindObjectOfType<DailyGifts>()->enabled(), r.enabled) << "stored day " << r.stored;
  }
}

// A damaged last play time is repaired to now by the secure store: no gift is counted from it.
TEST_F(DailyGiftsTest, ADamagedLastPlayTimeCountsNoGift) {
  ASSERT_TRUE(StartAt(t0));
  d.prefs().SetString(keys::LastPlayTime, "not a cipher text");
  EXPECT_FALSE(StartAt(t0 + 100h));
  EXPECT_EQ(Day(), 1);
  EXPECT_TRUE(StartAt(t0 + 100h + 24h + 1s));
  EXPECT_EQ(Day(), 2);
}

}  // namespace
}  // namespace chicane
