#include "engine/SqlitePreferences.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace chicane {
namespace {

namespace fs = std::filesystem;

class SqlitePreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("chicane-prefs-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  [[nodiscard]] fs::path file() const { return folder / "prefs.sqlite3"; }

  fs::path folder;
};

TEST_F(SqlitePreferencesTest, ValuesSurviveClosingAndReopening) {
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
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself, status " << status;
    while (::read(acks[0], &value, sizeof value) == sizeof value) acknowledged = value;
    ::close(acks[0]);
    ASSERT_GT(acknowledged, 0);

    const SqlitePreferences prefs(file());
    const int counter = prefs.GetInt("counter", -1);
    EXPECT_TRUE(counter == acknowledged || counter == acknowledged + 1)
        << "round " << round << ": acknowledged " << acknowledged << ", stored " << counter;
    // The payload is written first: it is the counter's own or the next one.
    const std::string payload = prefs.GetString("payload");
    EXPECT_TRUE(payload == Payload(counter) || payload == Payload(counter + 1))
        << "round " << round << ": torn payload beside counter " << counter;
  }
}

}  // namespace
}  // namespace chicane
