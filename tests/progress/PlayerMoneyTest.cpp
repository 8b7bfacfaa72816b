/*
 * Checks the coin balance from load to save. Starting a PlayerMoney reads the stored number and
 * accepts it only if the stored digest matches its decimal text; AddMoney then changes the
 * balance, writes number and digest together and tells the display, if there is one. The fixture's
 * device holds the preferences, so a second component on it loads what the first one saved.
 */
#include "progress/PlayerMoney.h"

#include <gtest/gtest.h>

#include <limits>

#include "ProgressTestSupport.h"
#include "progress/MoneyDisplay.h"

namespace chicane {
namespace {

// Stands in for the garage screen: records what it was asked to show.
class FakeDisplay : public Component, public MoneyDisplay {
 public:
  // An empty flash marks a call of the overload without a colour, so a test can tell a plain
  // update from a flashing one.
  struct Shown {
    std::string message;
    std::optional<Color> flash;
    friend bool operator==(const Shown&, const Shown&) = default;
  };
  void ShowMoney(const std::string& message) override { shown.push_back({message, std::nullopt}); }
  void ShowMoney(const std::string& message, Color clr) override { shown.push_back({message, clr}); }
  std::vector<Shown> shown;
};

class PlayerMoneyTest : public ::testing::Test {
 protected:
  // A PlayerMoney, with a garage screen beside it or (race scenes) without, after its Start.
  PlayerMoney& Start(bool withDisplay = true) {
    GameObject& object = d.device->scene().CreateObject("garage");
    // Added before the frame runs, so that the display is already beside PlayerMoney when that
    // starts. Without a display the pointer keeps its former value.
    if (withDisplay) display = &object.AddComponent<FakeDisplay>();
    PlayerMoney& money = object.AddComponent<PlayerMoney>();
    money.preface = "$ ";
    d.device->Frame(0.02f);
    return money;
  }
  [[nodiscard]] std::string Digest(std::string_view text) const { return d.progress().utilities().Md5Sum(text); }
  [[nodiscard]] const std::string& field() const { return d.progress().utilities().moneyVerifyField(); }

  test::ProgressDevice d;
  FakeDisplay* display = nullptr;
};

TEST_F(PlayerMoneyTest, LoadsTheBalanceOnlyWhenItsDigestVouchesForIt) {
  // Two outcomes must stay apart: a missing balance counts as 0, is shown and writes nothing,
  // while a balance that its digest does not confirm is reset in the store and not shown.
  const struct {
    const char* name;
    std::optional<std::int32_t> stored;
    std::optional<std::string> digestOf;  // text whose digest is stored, none for no digest
    std::int32_t balance;
    bool shown;     // the label shows the balance
    bool rewritten; // the store was reset to 0 with a fresh digest
  } cases[] = {
      {"first start", std::nullopt, std::nullopt, 0, true, false},
      {"vouched balance", 250, "250", 250, true, false},
      {"negative balance", -40, "-40", -40, true, false},
      {"digest missing", 250, std::nullopt, 0, false, true},
      {"balance edited by hand", 9999, "250", 0, false, true},
      {"digest of another salt", 250, "250p", 0, false, true},
      {"digest without balance", std::nullopt, "250", 0, true, false},
  };
  for (const auto& c : cases) {
    // The swap gives each row an unused device; `fresh` then holds the former row's device until
    // the iteration ends. Start sets `display` anew, so the old pointer is not read.
    test::ProgressDevice fresh;
    std::swap(d.device, fresh.device);
    std::swap(d.clock, fresh.clock);
    if (c.stored) d.prefs().SetInt("money", *c.stored);
    if (c.digestOf) d.prefs().SetString(field(), Digest(*c.digestOf));
    const std::string digestBefore = d.prefs().GetString(field(), "none");

    const PlayerMoney& money = Start();
    EXPECT_EQ(money.GetMoney(), c.balance) << c.name;
    if (c.shown) {
      EXPECT_EQ(display->shown, (std::vector<FakeDisplay::Shown>{{"$ " + std::to_string(c.balance), std::nullopt}}))
          << c.name;
    } else {
      EXPECT_TRUE(display->shown.empty()) << c.name;
    }
    if (c.rewritten) {
      // The default of -1 tells a stored 0 from a missing key.
      EXPECT_EQ(d.prefs().GetInt("money", -1), 0) << c.name;
      EXPECT_EQ(d.prefs().GetString(field()), Digest("0")) << c.name;
    } else {
      EXPECT_EQ(d.prefs().HasKey("money"), c.stored.has_value()) << c.name;
      EXPECT_EQ(d.prefs().GetString(field(), "none"), digestBefore) << c.name;
    }
  }
}

TEST_F(PlayerMoneyTest, AddMoneySavesAtOnceAndFlashesTheLabel) {
  PlayerMoney& money = Start();
  // Drops the plain update made at the start, leaving only what AddMoney shows.
  display->shown.clear();
  money.AddMoney(100);
  money.AddMoney(-30);
  // Adding nothing still updates the label, which is why "$ 70" is expected twice.
  money.AddMoney(0);
  EXPECT_EQ(money.GetMoney(), 70);
  EXPECT_EQ(d.prefs().GetInt("money"), 70);
  EXPECT_EQ(d.prefs().GetString(field()), Digest("70"));
  const Color flash{1, 0, 0, 0.5f};
  EXPECT_EQ(display->shown, (std::vector<FakeDisplay::Shown>{{"$ 100", flash}, {"$ 70", flash}, {"$ 70", flash}}));
}

TEST_F(PlayerMoneyTest, SavedBalanceLoadsBackInTheNextScene) {
  Start().AddMoney(-15);
  GameObject& next = d.device->scene().CreateObject("race");
  PlayerMoney& again = next.AddComponent<PlayerMoney>();
  d.device->Frame(0.02f);
  // A rejected balance would load as 0, so -15 also proves that the saved digest matches.
  EXPECT_EQ(again.GetMoney(), -15);
}

TEST_F(PlayerMoneyTest, InARaceSceneAddMoneySavesAndShowsNothing) {
  PlayerMoney& money = Start(false);
  money.AddMoney(500);
  EXPECT_EQ(d.prefs().GetInt("money"), 500);
  EXPECT_EQ(d.prefs().GetString(field()), Digest("500"));
}

TEST_F(PlayerMoneyTest, BalanceStopsAtTheEndsOfItsRangeInsteadOfWrapping) {
  using Limits = std::numeric_limits<std::int32_t>;
  PlayerMoney& money = Start();
  money.AddMoney(Limits::max());
  money.AddMoney(1);
  EXPECT_EQ(money.GetMoney(), Limits::max());
  // From the maximum, adding the minimum gives exactly -1; adding it once more would fall below
  // the range and stops at the minimum.
  money.AddMoney(Limits::min());
  money.AddMoney(Limits::min());
  EXPECT_EQ(money.GetMoney(), Limits::min());
  // The digest must cover the limited balance, or the next load would reject it.
  EXPECT_EQ(d.prefs().GetString(field()), Digest(std::to_string(Limits::min())));
}

}  // namespace
}  // namespace chicane
