// `chicane race` run as its own process on a profile with rows that its store cannot have
// written: the rows are skipped with a line each, and the race is run and stored.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/SqlitePreferences.h"

namespace chicane {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(DamagedProfileRace, SkipsTheDamagedRowsAndStoresTheRace) {
  const fs::path root = fs::temp_directory_path() / ("chicane-damaged-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "data");
  const fs::path file = root / "data" / "prefs.sqlite3";
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // The table as another writer could leave it, without the store's own constraints.
    const int rc = sqlite3_exec(db,
                                "CREATE TABLE prefs (key, int_value, text_value);"
                                "INSERT INTO prefs VALUES (NULL, 5, NULL);"
                                "INSERT INTO prefs VALUES ('SelectedCarIndex', NULL, NULL);"
                                "INSERT INTO prefs VALUES ('PlayerName', NULL, 'Alex');",
                                nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK);
  }
  const std::string command = "'" CHICANE_BINARY "' race --laps 1 --seed 3 --data '" + (root / "data").string() +
                              "' >'" + (root / "out").string() + "' 2>'" + (root / "err").string() + "'";
  const int raw = std::system(command.c_str());
  const std::string err = Slurp(root / "err");
  ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << raw << "\n" << err;
  EXPECT_NE(err.find(file.string() + ": skipped row 1 of the store: no key"), std::string::npos) << err;
  EXPECT_NE(err.find(file.string() + ": skipped row 2 of the store: \"SelectedCarIndex\" has no value"),
            std::string::npos)
      << err;
  EXPECT_NE(Slurp(root / "out").find("races 1"), std::string::npos) << Slurp(root / "out");

  const SqlitePreferences after(file, SqlitePreferences::Access::ReadOnly);
  EXPECT_EQ(after.GetString("PlayerName"), "Alex");
  EXPECT_TRUE(after.HasKey("money"));
  fs::remove_all(root);
}

}  // namespace
}  // namespace chicane
