// `chicane profile` run as its own process over data folders prepared here.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "ProgressTestSupport.h"
#include "app/DataFolder.h"
#include "engine/SqlitePreferences.h"
#include "progress/ValueText.h"

namespace chicane {
namespace {

namespace fs = std::filesystem;

// A status of -1 stands for a process that did not exit by itself, so it cannot be mistaken for an
// exit code.
struct ProcessResult {
  int status = -1;
  std::string out, err;
};

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string Slurp(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class ProfileCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep runs that happen at the same time out of each other's folders.
    root = fs::temp_directory_path() / ("chicane-profile-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a run that ended before its TearDown may have left under the same name.
    fs::remove_all(root);
    fs::create_directories(root / "data");
  }
  void TearDown() override { fs::remove_all(root); }

  // `env` is put before the command as a shell assignment, so it reaches only that process. `args`
  // goes to the shell as it stands, so callers quote their paths.
  ProcessResult Profile(const std::string& args, const std::string& env = "") {
    const std::string command = env + " '" CHICANE_BINARY "' profile " + args + " >'" + (root / "out").string() +
                                "' 2>'" + (root / "err").string() + "'";
    const int raw = std::system(command.c_str());
    // std::system returns a wait status, not the exit code, so it has to be unpacked first.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(root / "out"), Slurp(root / "err")};
  }
  std::string DataArg() const { return "--data '" + (root / "data").string() + "'"; }

  // Writes a profile the way the game does, through the secure store and the coin digest.
  void StoreProgress(fs::path folder, std::int32_t coins, bool withDigest) {
    // The store is open only inside this function; it is closed again by the time the command
    // reads it from another process.
    SqlitePreferences prefs(app::PrefsFile(folder));
    Analytics analytics;
    ProgressContext progress(prefs, analytics, ProgressSettings{},
                             std::make_unique<test::FixedClock>(test::At(2026, 12, 23, 2, 47, 5)));
    SecureValues& v = progress.secureValues();
    v.SetRaceCount("12");
    v.SetWinCount("5");
    // The command reports a tenth of the stored number: 123.4 here appears as a mileage_km of
    // 12.34.
    v.SetMileage(FormatFloat(123.4f));
    v.SetCurDay("4");
    // The selected car and the coins are plain integers in the preferences and do not pass through
    // the secure store; the coins are covered by the digest instead.
    prefs.SetInt("SelectedCarIndex", 2);
    prefs.SetInt("money", coins);
    if (withDigest) prefs.SetString(progress.utilities().moneyVerifyField(), progress.utilities().Md5Sum(FormatInt32(coins)));
  }

  fs::path root;
};

TEST_F(ProfileCommandTest, FreshFolderShowsTheDefaultsAndCreatesNothing) {
  const ProcessResult run = Profile(DataArg() + " --json");
  ASSERT_EQ(run.status, 0) << run.err;
  nlohmann::json out = nlohmann::json::parse(run.out);
  EXPECT_EQ(out["open_cars"], nlohmann::json::array({0})) << "only the starter car";
  ASSERT_EQ(out["cars"].size(), 4u);
  for (const auto& car : out["cars"]) {
    EXPECT_EQ(car["installed_parts"], "000000000");
    EXPECT_EQ(car["tuning_bonus"], "99999999");
    EXPECT_EQ(car["unlocked"].size(), 7u);
    EXPECT_EQ(car["unlocked"]["Wheels"], "100000000");
  }
  // With the car lists taken out, the rest is compared as a whole, so an extra or missing key
  // fails too.
  out.erase("open_cars");
  out.erase("cars");
  EXPECT_EQ(out,
            (nlohmann::json{{"coins", 0}, {"races", 0}, {"wins", 0}, {"mileage_km", 0}, {"day", 1}, {"selected_car", 0}}));
  // Looking at a profile must not create a store: the defaults come from the command, not from a
  // file it wrote.
  EXPECT_TRUE(fs::is_empty(root / "data"));
}

TEST_F(ProfileCommandTest, StoredProgressIsShownDeciphered) {
  StoreProgress(root / "data", 1500, true);
  const ProcessResult json = Profile(DataArg() + " --json");
  ASSERT_EQ(json.status, 0) << json.err;
  nlohmann::json out = nlohmann::json::parse(json.out);
  out.erase("open_cars");
  out.erase("cars");
  EXPECT_EQ(out, (nlohmann::json{{"coins", 1500}, {"races", 12}, {"wins", 5},
                                 {"mileage_km", 12.34}, {"day", 4}, {"selected_car", 2}}));
  const ProcessResult text = Profile(DataArg());
  ASSERT_EQ(text.status, 0) << text.err;
  // The text form is compared in full: it has the six single values in a fixed order and no car
  // lists.
  EXPECT_EQ(text.out, "coins         1500\nraces         12\nwins          5\nmileage_km    12.34\nday           4\n"
                      "selected_car  2\n");
}

TEST_F(ProfileCommandTest, DamagedValuesShowAsTheGameWouldLoadThemAndStayStored) {
  // Without a digest the 1500 coins are not vouched for, so the command has to show 0.
  StoreProgress(root / "data", 1500, false);
  {
    // The inner scope closes the store before the command opens it.
    SqlitePreferences prefs(app::PrefsFile(root / "data"));
    prefs.SetString("Race", "not*base64");
  }
  const ProcessResult run = Profile(DataArg() + " --json");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto out = nlohmann::json::parse(run.out);
  EXPECT_EQ(out["coins"], 0);
  EXPECT_EQ(out["races"], 0);
  // One damaged value does not affect its neighbours.
  EXPECT_EQ(out["wins"], 5);

  // When the game itself loads such a balance it writes 0 and a new digest. The command shows the
  // same 0 but must leave the number, the missing digest and the damaged text as they were.
  SqlitePreferences after(app::PrefsFile(root / "data"));
  EXPECT_EQ(after.GetInt("money"), 1500);
  EXPECT_FALSE(after.HasKey(ProgressSettings{}.moneyVerifyField));
  EXPECT_EQ(after.GetString("Race"), "not*base64");
}

// Every file of the folder with its bytes.
std::map<std::string, std::string> Files(const fs::path& folder) {
  // Comparing two of these maps finds a file that was added, removed or changed, including any
  // that SQLite puts beside the store.
  std::map<std::string, std::string> out;
  for (const auto& entry : fs::directory_iterator(folder)) out[entry.path().filename().string()] = Slurp(entry.path());
  return out;
}

TEST_F(ProfileCommandTest, StoreItMayOnlyReadIsShownAndLeftAsItWas) {
  // Permissions do not hold back root: then the program runs as nobody, from a copy that
  // nobody may run.
  std::string prefix;
  std::string binary = CHICANE_BINARY;
  if (::geteuid() == 0) {
    fs::copy_file(binary, root / "chicane");
    binary = (root / "chicane").string();
    // Clearing the supplementary groups matters as well, since root's groups could still grant
    // access.
    prefix = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  }
  struct Case {
    const char* title;
    bool writerKilled;  // the game died with its write-ahead log beside the store
  };
  for (const Case c : {Case{"closed store", false}, Case{"store of a killed game", true}}) {
    SCOPED_TRACE(c.title);
    const fs::path folder = root / (c.writerKilled ? "killed" : "closed");
    fs::create_directories(folder);
    if (c.writerKilled) {
      // The child plays the killed game. StoreProgress closes its store normally, then a second
      // connection writes car 3 and is still open at _exit, which runs no destructors. SQLite
      // therefore gets no chance to fold the log into the store and delete it, as it does when the
      // last connection closes.
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        StoreProgress(folder, 1500, true);
        SqlitePreferences prefs(app::PrefsFile(folder));
        prefs.SetInt("SelectedCarIndex", 3);
        ::_exit(0);
      }
      int status = 0;
      // Waiting makes sure that the child's writes are finished and its locks released before the
      // files are examined.
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ASSERT_TRUE(fs::exists(app::PrefsFile(folder).string() + "-wal"));
    } else {
      StoreProgress(folder, 1500, true);
    }
    // Both the store and its folder lose write permission, so the command can neither change the
    // store nor create helper files beside it.
    fs::permissions(app::PrefsFile(folder), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const auto before = Files(folder);
    // The shell opens the two output files before setpriv changes the user, so they can be written
    // even when the program itself runs as nobody.
    const std::string command = prefix + "'" + binary + "' profile --json --data '" + folder.string() + "' >'" +
                                (root / "out").string() + "' 2>'" + (root / "err").string() + "'";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << raw << ": " << Slurp(root / "err");
    EXPECT_EQ(Slurp(root / "err"), "");
    nlohmann::json out = nlohmann::json::parse(Slurp(root / "out"));
    out.erase("open_cars");
    out.erase("cars");
    // Car 3 exists only in the log of the killed game, so seeing it proves that the log was read
    // and not just the main file.
    EXPECT_EQ(out, (nlohmann::json{{"coins", 1500}, {"races", 12}, {"wins", 5}, {"mileage_km", 12.34}, {"day", 4},
                                   {"selected_car", c.writerKilled ? 3 : 2}}));
    EXPECT_EQ(Files(folder), before);
    // Deleting entries needs write permission on their folder, so it is given back for TearDown.
    fs::permissions(folder, fs::perms::owner_all);
  }
}

TEST_F(ProfileCommandTest, DamagedRowIsSkippedWithALine) {
  StoreProgress(root / "data", 1500, true);
  {
    // The rows are copied by column position into a table that accepts anything, then a row with a
    // NULL key is added; the original table would be in the way of such a row.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(app::PrefsFile(root / "data").c_str(), &db), SQLITE_OK);
    // A table without the store's constraints, as another writer could leave it.
    const int rc = sqlite3_exec(db,
                                "ALTER TABLE prefs RENAME TO old; CREATE TABLE prefs (key, int_value, text_value);"
                                "INSERT INTO prefs SELECT * FROM old; DROP TABLE old;"
                                "INSERT INTO prefs VALUES (NULL, 5, NULL)",
                                nullptr, nullptr, nullptr);
    // Closed before the result is checked, so a failed statement does not leave the connection
    // open.
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK);
  }
  const ProcessResult run = Profile(DataArg() + " --json");
  ASSERT_EQ(run.status, 0) << run.err;
  // The bad row costs only itself: the command still succeeds and the other rows are read.
  EXPECT_EQ(nlohmann::json::parse(run.out)["coins"], 1500);
  EXPECT_NE(run.err.find("skipped row"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("no key"), std::string::npos) << run.err;
}

TEST_F(ProfileCommandTest, DefaultFolderIsUnderTheDataHome) {
  fs::create_directories(root / "xdg" / "chicane");
  StoreProgress(root / "xdg" / "chicane", 7, true);
  // No --data is given here, so the folder has to come from the environment, with "chicane"
  // appended to it.
  const ProcessResult run = Profile("--json", "XDG_DATA_HOME='" + (root / "xdg").string() + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(nlohmann::json::parse(run.out)["coins"], 7);
}

TEST_F(ProfileCommandTest, UnopenableFolderFailsWithOneLine) {
  std::ofstream(root / "plainfile") << "x";
  fs::create_directories(root / "garbage");
  // SQLite opens such a file without complaint and reports it only once it reads the contents, so
  // a check of the open call alone would miss this case.
  std::ofstream(root / "garbage" / "prefs.sqlite3") << "this is not a database, only some text that is long enough";
  fs::create_directories(root / "dirstore" / "prefs.sqlite3");
  // Four ways to fail: a file where the folder should be, a store that is no database, a directory
  // in the store's place, and no folder at all.
  for (const fs::path& folder : {root / "plainfile", root / "garbage", root / "dirstore", root / "missing"}) {
    const ProcessResult run = Profile("--data '" + folder.string() + "'");
    EXPECT_EQ(run.status, 1) << folder;
    EXPECT_TRUE(run.out.empty()) << folder;
    EXPECT_FALSE(run.err.empty()) << folder;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << folder << ": " << run.err;
  }
  // The failed run must not have created the folder it was pointed at.
  EXPECT_FALSE(fs::exists(root / "missing"));
}

TEST(DataFolder, ResolvesTheOptionThenTheDataHome) {
  // The option wins over both others and is taken as it is, without "chicane" appended.
  EXPECT_EQ(app::ResolveDataFolder("/d", "/x", "/h"), fs::path("/d"));
  EXPECT_EQ(app::ResolveDataFolder("", "/x", "/h"), fs::path("/x/chicane"));
  EXPECT_EQ(app::ResolveDataFolder("", nullptr, "/h"), fs::path("/h/.local/share/chicane"));
  // A relative or empty data home is to be ignored.
  EXPECT_EQ(app::ResolveDataFolder("", "rel", "/h"), fs::path("/h/.local/share/chicane"));
  EXPECT_EQ(app::ResolveDataFolder("", "", "/h"), fs::path("/h/.local/share/chicane"));
  // With no usable base left the answer is nullopt, not a path relative to the working directory.
  EXPECT_EQ(app::ResolveDataFolder("", nullptr, nullptr), std::nullopt);
  EXPECT_EQ(app::ResolveDataFolder("", nullptr, ""), std::nullopt);
}

}  // namespace
}  // namespace chicane
