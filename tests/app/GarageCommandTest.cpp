// `chicane garage` run as its own process over one profile, the way a script would use it:
// what it refuses with status 2 and a reason, what is bad usage (status 1), and what the
// screen and `chicane profile` show after each purchase.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "ProgramRun.h"
#include "app/DataFolder.h"
#include "engine/SqlitePreferences.h"
#include "platform/Analytics.h"
#include "progress/ProgressContext.h"
#include "progress/SystemLocalClock.h"
#include "progress/ValueText.h"

namespace chicane {
namespace {

namespace fs = std::filesystem;

using Outcome = test::ProgramOutcome;

// Runs garage, race and profile commands one after another on a data folder and checks their exit
// status, their messages and the state they leave. Each test has a folder of its own, and its
// commands share nothing but the profile there, so the order of the steps matters: a later step
// relies on the coins, cars and parts that earlier ones left. Earn writes a balance straight into
// the store between commands, and Screen reads the garage back as JSON.
class GarageCommand : public ::testing::Test {
 protected:
  fs::path root;

  void SetUp() override {
    root = fs::temp_directory_path() / ("chicane-garage-cli-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "data");
  }
  void TearDown() override {
    // A failed test leaves its folder behind, so that the profile and the output can be looked at.
    if (!HasFailure()) fs::remove_all(root);
  }

  Outcome Chicane(const std::string& args) const { return test::RunChicane(root, args); }
  // The arguments come after the parent command's --data, so they may begin with another of its
  // options, as in "--json show".
  Outcome Garage(const std::string& args) const {
    return Chicane("garage --data '" + (root / "data").string() + "' " + args);
  }
  nlohmann::json Screen() const {
    const Outcome run = Garage("--json show");
    // EXPECT and not ASSERT, because ASSERT needs a function that returns void. If the output is
    // no JSON, the parse below throws and ends the test.
    EXPECT_EQ(run.status, 0) << run.err;
    return nlohmann::json::parse(run.out);
  }
  // Coins as races leave them: the balance and its digest.
  void Earn(std::int32_t coins) const {
    // Sets the balance and does not add to it. The store is open only within this call, so it is
    // closed again before the next command starts.
    SqlitePreferences prefs(app::PrefsFile(root / "data"));
    Analytics analytics;
    ProgressContext progress(prefs, analytics, ProgressSettings{}, std::make_unique<SystemLocalClock>());
    prefs.SetInt("money", coins);
    // The digest is of the coins as decimal text, "10000" for 10000. Without a matching digest the
    // balance would read as 0.
    prefs.SetString(progress.utilities().moneyVerifyField(), progress.utilities().Md5Sum(FormatInt32(coins)));
  }
};

TEST_F(GarageCommand, RefusesWithTwoAndAReasonAndBuysOnceTheCoinsAreThere) {
  struct Step {
    const char* args;
    int status;
    const char* reason;  // in the error output; empty for none
  };
  // All of these run with no coins. Car 0 is open from the start, which is why buying it is
  // refused while tuning it gets as far as the price.
  const Step poor[] = {
      {"buy 1", 2, "not enough coins for car 1: it costs 8000 coins, the player has 0 coins"},
      {"select 1", 2, "car 1 is locked: buy it first"},
      {"tune 1 Rims 2", 2, "car 1 is locked"},
      {"tune 0 Rims 2", 2, "Rims 2 is locked: it costs 1400 coins; add --buy"},
      {"tune 0 Rims 2 --buy", 2, "not enough coins for Rims 2"},
      {"buy 0", 2, "car 0 is already open"},
  };
  for (const Step& s : poor) {
    const Outcome run = Garage(s.args);
    EXPECT_EQ(run.status, s.status) << s.args << "\n" << run.err;
    EXPECT_NE(run.err.find(s.reason), std::string::npos) << s.args << "\n" << run.err;
    // The first newline must be the last character, so that a script gets the reason as a single
    // line.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
  }

  Earn(10000);
  const Step rich[] = {
      {"buy 1", 0, ""},
      {"buy 1", 2, "car 1 is already open"},
      {"select 1", 0, ""},
      {"tune 1 Rims 2 --buy", 0, ""},
      {"tune 1 Rims 2", 0, ""},  // bought: installs without paying again
      {"paint 1 --body 4 --rims 3", 0, ""},
  };
  for (const Step& s : rich) {
    const Outcome run = Garage(s.args);
    EXPECT_EQ(run.status, s.status) << s.args << "\n" << run.err;
    if (*s.reason) {
      EXPECT_NE(run.err.find(s.reason), std::string::npos) << s.args << "\n" << run.err;
    }
  }

  const nlohmann::json screen = Screen();
  // Rims 2 costs 1750 for car 1, not the 1400 asked for car 0, so 250 coins are left. That would
  // not pay for the part again, so the repeated tune can succeed only if it is free.
  EXPECT_EQ(screen["coins"], 10000 - 8000 - 1750);
  EXPECT_EQ(screen["selected"], 1);
  EXPECT_EQ(screen["shown"], 1) << "the garage opens on the selected car";
  EXPECT_EQ(screen["cars"][1]["open"], true);
  EXPECT_EQ(screen["cars"][2]["price"], 15000);
  // One digit for each part category, holding the number of the installed part: the last one is
  // the rims, now 2.
  EXPECT_EQ(screen["tuning"]["installed_parts"], "000000002");
  EXPECT_EQ(screen["tuning"]["body_color"], 4);
  EXPECT_EQ(screen["tuning"]["rim_color"], 3);
  // One digit for each part, 1 for unlocked. Parts 0 and 2 are open and part 1 is still locked, so
  // a purchase opens only the part paid for.
  EXPECT_EQ(screen["tuning"]["unlocked"]["Wheels"], "101000000");

  const Outcome profile = Chicane("profile --json --data '" + (root / "data").string() + "'");
  ASSERT_EQ(profile.status, 0) << profile.err;
  const nlohmann::json stored = nlohmann::json::parse(profile.out);
  EXPECT_EQ(stored["open_cars"], nlohmann::json::array({0, 1}));
  EXPECT_EQ(stored["selected_car"], 1);
  EXPECT_EQ(stored["cars"][1]["installed_parts"], "000000002");
  EXPECT_EQ(stored["cars"][1]["tuning_bonus"], "99999999");
  EXPECT_EQ(stored["cars"][1]["unlocked"]["Wheels"], "101000000");
  // The rims were bought for car 1, so car 0 still has just its part 0.
  EXPECT_EQ(stored["cars"][0]["unlocked"]["Wheels"], "100000000");
}

TEST_F(GarageCommand, BadUsageAndUnusableFoldersExitWithOne) {
  const char* const usage[] = {
      "buy 7", "tune 0 Wings 1", "tune 0 Rims 9", "paint 0", "paint 0 --body 40", "press Canvas/NoSuchButton",
      "", "buy", "tune 0 Rims two", "show --colour 3",
  };
  for (const char* args : usage) {
    const Outcome run = Garage(args);
    EXPECT_EQ(run.status, 1) << args << "\n" << run.err;
    EXPECT_FALSE(run.err.empty()) << args;
  }
  // This button exists but is not shown now, which is a refusal. The unknown button in the list
  // above is bad usage.
  EXPECT_EQ(Garage("press Canvas/Buy").status, 2) << "a button the screen does not show is refused";
  // A plain file stands where the data folder should be, so no store can be opened under it.
  std::ofstream(root / "file") << "not a folder";
  EXPECT_EQ(Chicane("garage --data '" + (root / "file").string() + "' show").status, 1);
}

TEST_F(GarageCommand, ARaceRefusesACarThatIsNotOpen) {
  // Car 2 is a valid number, but nothing was bought in this profile, so the status is 2 and not
  // the 1 of bad usage.
  const Outcome run = Chicane("race --car 2 --data '" + (root / "data").string() + "'");
  EXPECT_EQ(run.status, 2) << run.err;
  EXPECT_NE(run.err.find("car 2 is not open"), std::string::npos) << run.err;
}

TEST_F(GarageCommand, PressWalksTheScreenAndTheBackKeyLeaves) {
  Earn(9000);
  // Next goes from car 0 to car 1, Buy opens the dialog, and Yes pays 8000 of the 9000 coins.
  const Outcome run = Garage("press Canvas/Next Canvas/Buy Canvas/DialogBuying/Yes Escape");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("car 1  open"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("coins 1000"), std::string::npos) << run.out;
}

// The garage of the component-tuned cars: its refusals and usage errors, a purchase, and what
// the profile keeps, which a tried locked part never is.
TEST_F(GarageCommand, TheTunedGarageTriesBuysAndStoresParts) {
  // Uses the same data folder as the other garage, so the coins from Earn count here too.
  const auto tuned = [&](const std::string& args) {
    return Chicane("tuned-garage --data '" + (root / "data").string() + "' " + args);
  };
  struct Step {
    const char* args;
    int status;
    const char* reason;  // in the error output; empty for none
  };
  // The lower-case "spoiler" is accepted as a category, and only the part number 4 is turned down.
  // The last two steps succeed, and the colour 3 they store is checked further down.
  const Step steps[] = {
      {"part 0 Spoiler 2", 2, "Spoiler 2 is locked: it costs 1600 coins; add --buy to buy it"},
      {"part 0 Spoiler 2 --buy", 2, "not enough coins for Spoiler 2: it costs 1600 coins, the player has 0 coins"},
      {"part 1 Spoiler 1", 2, "car 1 is locked"},
      {"part 0 Wings 1", 1, "no part category \"Wings\""},
      {"part 0 spoiler 4", 1, "car 0 has 4 parts of Spoiler (0 to 3)"},
      {"paint 0 40", 1, "car 0 has no colour 40"},
      {"press Canvas/NoSuchButton", 1, "no button"},
      {"part 0 Rims 0", 0, ""},
      {"paint 0 3", 0, ""},
  };
  for (const Step& s : steps) {
    const Outcome run = tuned(s.args);
    EXPECT_EQ(run.status, s.status) << s.args << "\n" << run.err;
    if (*s.reason) {
      EXPECT_NE(run.err.find(s.reason), std::string::npos) << s.args << "\n" << run.err;
    }
  }
  Earn(2000);
  const Outcome bought = tuned("--json part 0 Spoiler 2 --buy");
  ASSERT_EQ(bought.status, 0) << bought.err;
  const nlohmann::json screen = nlohmann::json::parse(bought.out);
  EXPECT_EQ(screen["coins"], 400);
  // Spoiler is category 3 counted from 0, so its part number 2 is the fourth digit.
  EXPECT_EQ(screen["installed_parts"], "000200000");
  EXPECT_EQ(screen["body_color"], 3);
  EXPECT_EQ(screen["categories"][3]["name"], "Spoiler");
  // The screen shows one digit for each of the car's four spoilers, while the store keeps nine
  // digits for the same category.
  EXPECT_EQ(screen["categories"][3]["unlocked"], "1010");

  // Trying a locked part and leaving keeps the spoiler bought.
  const Outcome tried = tuned("press Canvas/Tuning/Categories/Spoiler Canvas/Tuning/Parts/Part3");
  ASSERT_EQ(tried.status, 0) << tried.err;
  EXPECT_NE(tried.out.find("installed 000200000"), std::string::npos) << tried.out;
  // Reads the store itself, to show that the part just tried did not reach the profile.
  SqlitePreferences prefs(app::PrefsFile(root / "data"));
  EXPECT_EQ(prefs.GetString("InstalledParts0"), "000200000");
  // Despite the key's name a 1 marks an unlocked part: here 0 and 2 of category 3 for car 0.
  EXPECT_EQ(prefs.GetString("LockedParts03"), "101000000");
  EXPECT_EQ(prefs.GetInt("CarColor0"), 3);
}

// The free-coins offer over the simulated networks: a video watched to its end pays the
// garage's 1000 coins once, a closed one or none at all pays nothing, and bad settings are
// bad usage.
TEST_F(GarageCommand, FreeCoinsPayForAVideoWatchedToTheEnd) {
  struct Step {
    const char* ads;
    int status;
    const char* line;  // in the output or the error output
    std::int32_t coins;
  };
  // The coins are the total after each step, not what the step paid, so they stay at 1000 once the
  // first video is paid. Values of exactly 0 or 1 for fill, failure and skip leave nothing to
  // chance.
  const Step steps[] = {
      {"latency=1,length=2,fill=1,failure=0,skip=0", 0,
       "Advert: network A, rewarded video, placement rewardedVideo, completed", 1000},
      {"latency=1,length=2,fill=1,failure=0,skip=1", 0,
       "Advert: network A, rewarded video, placement rewardedVideo, skipped", 1000},
      {"fill=0", 2, "no video can be shown now", 1000},
      {"off", 2, "no video can be shown now", 1000},
      {"fill=2", 1, "--ads: 'fill' must be between 0 and 1", 1000},
  };
  for (const Step& step : steps) {
    const Outcome run = Garage(std::string("--ads ") + step.ads + " free-coins");
    EXPECT_EQ(run.status, step.status) << step.ads << ": " << run.err;
    EXPECT_NE((run.out + run.err).find(step.line), std::string::npos) << step.ads << ": " << run.out << run.err;
    EXPECT_EQ(Screen()["coins"], step.coins) << step.ads;
  }
}

}  // namespace
}  // namespace chicane
