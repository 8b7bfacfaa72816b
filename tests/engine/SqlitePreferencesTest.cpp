/*
 * Checks what the SQLite store keeps in its file and how it behaves when that file is damaged,
 * read-only, impossible to open or cut off in the middle of a write. Several tests write through
 * one store in an inner block, whose end closes it, and then open a second store, so the values
 * they check come from the file and not from memory. The fixture gives each test a folder of its
 * own, plants foreign data with plain SQL and compares the folder's bytes before and after. The
 * last test forks a writer, kills it at varying moments and compares the file with what the writer
 * had acknowledged through a pipe.
 */
#include "engine/SqlitePreferences.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace chicane {
namespace {

namespace fs = std::filesystem;

class SqlitePreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name together keep tests that run side by side in separate
    // processes out of each other's folders.
    folder = fs::temp_directory_path() / ("chicane-prefs-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An earlier process with the same id may have died before TearDown, so leftovers are cleared
    // first.
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  [[nodiscard]] fs::path file() const { return folder / "prefs.sqlite3"; }

  // Runs SQL on the file as another program would, past the store's own checks.
  void Sql(const std::string& sql) const {
    sqlite3* db = nullptr;
    // sqlite3_open creates the file when there is none, so a test can call this before any store
    // has existed.
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The message belongs to SQLite and must be copied before it is freed; it stays null when the
    // SQL succeeds. The result is asserted last, so the database is closed even when the SQL
    // failed.
    const std::string why = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << why;
  }
  // Every file of the folder with its bytes.
  [[nodiscard]] std::map<std::string, std::string> Files() const {
    // Files come from the folder in no fixed order; the map sorts them by name, so two snapshots
    // can be compared directly.
    std::map<std::string, std::string> out;
    for (const auto& entry : fs::directory_iterator(folder)) {
      std::ifstream in(entry.path(), std::ios::binary);
      out[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
    }
    return out;
  }

  fs::path folder;
};

TEST_F(SqlitePreferencesTest, DamagedRowsAreSkippedWithALineEachAndTheRestLoads) {
  // A table as another writer could have made it: none of the store's own constraints.
  Sql("CREATE TABLE prefs (key, int_value, text_value);"
      "INSERT INTO prefs VALUES ('money', 2500, NULL);"
      "INSERT INTO prefs VALUES (NULL, 5, NULL);"
      "INSERT INTO prefs VALUES (x'4b6579', 5, NULL);"
      "INSERT INTO prefs VALUES ('empty', NULL, NULL);"
      "INSERT INTO prefs VALUES ('real', 1.5, NULL);"
      "INSERT INTO prefs VALUES ('blob', NULL, x'00ff');"
      "INSERT INTO prefs VALUES ('PlayerName', NULL, 'Alex');");
  // The read-write store goes first and the read-only one must then report the same lines, which
  // shows that opening the file for writing neither repaired nor removed the bad rows.
  for (const auto access : {SqlitePreferences::Access::ReadWrite, SqlitePreferences::Access::ReadOnly}) {
    std::vector<std::string> lines;
    const SqlitePreferences prefs(file(), access, [&](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(prefs.GetInt("money"), 2500);
    EXPECT_EQ(prefs.GetString("PlayerName"), "Alex");
    for (const char* key : {"Key", "empty", "real", "blob"}) EXPECT_FALSE(prefs.HasKey(key)) << key;
    // Row numbers start at 1 and count the good rows too: money is row 1, so the first skipped row
    // is 2.
    const std::vector<std::string> expected = {
        file().string() + ": skipped row 2 of the store: no key",
        file().string() + ": skipped row 3 of the store: a key that is not text",
        file().string() + ": skipped row 4 of the store: \"empty\" has no value",
        file().string() + ": skipped row 5 of the store: \"real\" has a value that is neither an integer nor a text",
        file().string() + ": skipped row 6 of the store: \"blob\" has a value that is neither an integer nor a text",
    };
    EXPECT_EQ(lines, expected);
  }
}

TEST_F(SqlitePreferencesTest, ReadOnlyStoreReadsEverythingAndChangesNothing) {
  {
    SqlitePreferences prefs(file());
    prefs.SetInt("money", 2500);
    prefs.SetString("PlayerName", "Alex");
  }
  const auto before = Files();
  // A single file means that closing left no journal or other side file, which would blur the
  // comparison at the end.
  ASSERT_EQ(before.size(), 1u) << "a closed store is one file";
  {
    SqlitePreferences prefs(file(), SqlitePreferences::Access::ReadOnly);
    EXPECT_EQ(prefs.GetInt("money"), 2500);
    EXPECT_EQ(prefs.GetString("PlayerName"), "Alex");
    EXPECT_THROW(prefs.SetInt("money", 1), StoreError);
    EXPECT_THROW(prefs.SetString("PlayerName", "Bo"), StoreError);
    EXPECT_THROW(prefs.DeleteKey("money"), StoreError);
    // A batch may be opened on a read-only store; it is the write inside it that throws.
    // EXPECT_THROW catches the exception, so the batch then ends normally.
    Preferences::Batch batch(prefs);
    EXPECT_THROW(prefs.SetInt("money", 1), StoreError);
    EXPECT_EQ(prefs.GetInt("money"), 2500) << "a refused write is not seen either";
  }
  EXPECT_EQ(Files(), before);
}

TEST_F(SqlitePreferencesTest, ReadOnlyStoreSeesTheCommitsOfAWriterAtWork) {
  SqlitePreferences writer(file());
  writer.SetInt("money", 2500);
  // The writer is still open here. Its write was made outside any batch, so it is already
  // committed and a second connection can read it.
  EXPECT_EQ(SqlitePreferences(file(), SqlitePreferences::Access::ReadOnly).GetInt("money"), 2500);
}

TEST_F(SqlitePreferencesTest, ReadOnlyStoreOfAnEmptyDatabaseIsEmpty) {
  // Setting the version makes a real database file without the table of preferences. A read-only
  // store cannot create that table, so it must take its absence as no keys.
  Sql("PRAGMA user_version = 1");
  const SqlitePreferences prefs(file(), SqlitePreferences::Access::ReadOnly);
  EXPECT_FALSE(prefs.HasKey("money"));
}

TEST_F(SqlitePreferencesTest, ValuesSurviveClosingAndReopening) {
  // The length is given because a string built from the literal alone would end at the NUL and
  // hold just "a".
  const std::string withNul("a\0b", 3);
  {
    SqlitePreferences prefs(file());
    prefs.SetInt("money", -250);
    prefs.SetInt("max", 2147483647);
    prefs.SetString("PlayerName", "J\xC3\xBCrgen");
    prefs.SetString("empty", "");
    prefs.SetString("nul", withNul);
    prefs.SetString("gone", "x");
    prefs.DeleteKey("gone");
    prefs.SetString("replaced", "first");
    prefs.SetString("replaced", "second");
  }
  const SqlitePreferences prefs(file());
  EXPECT_EQ(prefs.GetInt("money"), -250);
  EXPECT_EQ(prefs.GetInt("max"), 2147483647);
  EXPECT_EQ(prefs.GetString("PlayerName"), "J\xC3\xBCrgen");
  EXPECT_TRUE(prefs.HasKey("empty"));
  // An empty text is a stored value, so the fallback must not replace it.
  EXPECT_EQ(prefs.GetString("empty", "fallback"), "");
  EXPECT_EQ(prefs.GetString("nul"), withNul);
  EXPECT_FALSE(prefs.HasKey("gone"));
  EXPECT_EQ(prefs.GetString("replaced"), "second");
  EXPECT_FALSE(prefs.HasKey("never"));
  EXPECT_EQ(prefs.GetInt("never", 7), 7);
}

TEST_F(SqlitePreferencesTest, KeyReadAsTheOtherKindGivesTheDefault) {
  {
    SqlitePreferences prefs(file());
    prefs.SetInt("count", 5);
    // Digits in a text must not turn into a number, neither in the open store nor after a round
    // trip through the file.
    prefs.SetString("name", "12");
    prefs.SetString("switched", "text");
    prefs.SetInt("switched", 3);
    EXPECT_EQ(prefs.GetString("count", "fallback"), "fallback");
    EXPECT_EQ(prefs.GetInt("name", -1), -1);
  }
  const SqlitePreferences prefs(file());
  EXPECT_EQ(prefs.GetString("count", "fallback"), "fallback");
  EXPECT_EQ(prefs.GetInt("count"), 5);
  EXPECT_EQ(prefs.GetInt("name", -1), -1);
  EXPECT_EQ(prefs.GetString("name"), "12");
  // Writing the other kind replaced the value instead of keeping both.
  EXPECT_EQ(prefs.GetInt("switched"), 3);
  EXPECT_EQ(prefs.GetString("switched", "fallback"), "fallback");
}

TEST_F(SqlitePreferencesTest, UnopenableFileIsAStoreErrorNamingIt) {
  // A folder stands where the database file should be, so SQLite cannot open it.
  fs::create_directories(folder / "adir");
  try {
    SqlitePreferences prefs(folder / "adir");
    FAIL() << "a folder opened as a store";
  } catch (const StoreError& e) {
    EXPECT_NE(std::string(e.what()).find((folder / "adir").string()), std::string::npos) << e.what();
  }
}

// A value large enough to span several pages, so that a torn write would show.
std::string Payload(int i) { return std::to_string(i) + std::string(20000, static_cast<char>('a' + i % 26)); }

// All four rounds use the same file, so each writer goes on from the counter that the killed one
// before it left.
TEST_F(SqlitePreferencesTest, ProcessKilledWhileWritingLeavesTheValueFromBeforeOrAfter) {
  for (int round = 0; round < 4; ++round) {
    int acks[2];
    ASSERT_EQ(::pipe(acks), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(acks[0]);
      // The child never returns into the test program: it ends by the signal or here.
      try {
        // The child opens its own store after the fork, because a SQLite connection must not be
        // carried across one. The parent has none open at that point: its store below closes at
        // the end of each round.
        SqlitePreferences prefs(file());
        for (int i = prefs.GetInt("counter", 0) + 1;; ++i) {
          prefs.SetString("payload", Payload(i));
          prefs.SetInt("counter", i);
          // Acknowledged only once both writes returned, so they must survive.
          if (::write(acks[1], &i, sizeof i) != sizeof i) ::_exit(2);
        }
      } catch (...) {
        ::_exit(3);
      }
    }
    ::close(acks[1]);
    int acknowledged = 0, value = 0, seen = 0;
    // Let the writer get well under way; each round kills it at another point of its loop.
    while (seen < 5 + 3 * round && ::read(acks[0], &value, sizeof value) == sizeof value) {
      acknowledged = value;
      ++seen;
    }
    ::usleep(static_cast<useconds_t>(700 * round));
    // SIGKILL cannot be caught, so no destructor or handler of the writer gets to tidy up the
    // file.
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Exit codes 2 and 3 mean the child failed by itself, and the round would then prove nothing
    // about being killed.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself, status " << status;
    while (::read(acks[0], &value, sizeof value) == sizeof value) acknowledged = value;
    ::close(acks[0]);
    // The loop above also read what was still in the pipe at the kill. It reaches the end because
    // the parent closed its own writing end, leaving the dead child's as the last one.
    ASSERT_GT(acknowledged, 0);

    const SqlitePreferences prefs(file());
    const int counter = prefs.GetInt("counter", -1);
    // The kill may fall after the counter was stored but before its acknowledgement was sent: with
    // 7 acknowledged, the file may hold 7 or 8.
    EXPECT_TRUE(counter == acknowledged || counter == acknowledged + 1)
        << "round " << round << ": acknowledged " << acknowledged << ", stored " << counter;
    // The payload is written first: it is the counter's own or the next one.
    const std::string payload = prefs.GetString("payload");
    // With counter 7 stored, payload 8 may already be there if the kill came between the two
    // writes. Any other text is a torn or lost write.
    EXPECT_TRUE(payload == Payload(counter) || payload == Payload(counter + 1))
        << "round " << round << ": torn payload beside counter " << counter;
  }
}

}  // namespace
}  // namespace chicane
