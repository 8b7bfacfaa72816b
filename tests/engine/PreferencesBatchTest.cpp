// Batches of preferences writes, the same on the SQLite store and the in-memory one, and
// what the SQLite store keeps of a batch when the process dies inside it.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

#include "engine/MemoryPreferences.h"
#include "engine/SqlitePreferences.h"

namespace chicane {
namespace {

namespace fs = std::filesystem;

struct StoreKind {
  const char* name;
  bool onDisk;
  friend std::ostream& operator<<(std::ostream& out, const StoreKind& kind) { return out << kind.name; }
};

class PreferencesBatchTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("chicane-batch-" + std::to_string(::getpid()) + "-" + GetParam().name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    store = Open();
    store->SetInt("money", 100);
    store->SetString("digest", "of 100");
    store->SetString("name", "Alex");
  }
  void TearDown() override {
    store.reset();
    fs::remove_all(folder);
  }
  [[nodiscard]] std::unique_ptr<Preferences> Open() const {
    if (GetParam().onDisk) return std::make_unique<SqlitePreferences>(folder / "prefs.sqlite3");
    return std::make_unique<MemoryPreferences>();
  }
  // What a later run of the program finds: the file reopened, or the same object in memory.
  [[nodiscard]] Preferences& Reopened() {
    if (GetParam().onDisk) {
      store.reset();
      store = Open();
    }
    return *store;
  }
  void ExpectBefore(const Preferences& prefs) const {
    EXPECT_EQ(prefs.GetInt("money"), 100);
    EXPECT_EQ(prefs.GetString("digest"), "of 100");
    EXPECT_EQ(prefs.GetString("name"), "Alex");
    EXPECT_FALSE(prefs.HasKey("Race"));
  }
  // The writes of a race's reward, across the three kinds of write.
  static void WriteReward(Preferences& prefs) {
    prefs.SetInt("money", 2600);
    prefs.SetString("digest", "of 2600");
    prefs.SetString("Race", "1");
    prefs.DeleteKey("name");
  }

  fs::path folder;
  std::unique_ptr<Preferences> store;
};

TEST_P(PreferencesBatchTest, WritesAreSeenAtOnceAndKeptWhenTheBatchEnds) {
  {
    Preferences::Batch batch(*store);
    WriteReward(*store);
    EXPECT_EQ(store->GetInt("money"), 2600);
    EXPECT_FALSE(store->HasKey("name"));
  }
  Preferences& after = Reopened();
  EXPECT_EQ(after.GetInt("money"), 2600);
  EXPECT_EQ(after.GetString("digest"), "of 2600");
  EXPECT_EQ(after.GetString("Race"), "1");
  EXPECT_FALSE(after.HasKey("name"));
}

TEST_P(PreferencesBatchTest, BatchEndedByAnExceptionUndoesEveryWriteOfTheOutermost) {
  // Inner batches join the outer one: the inner that ended well is undone with it, and so
  // is a write the outer one made after an inner one failed.
  const std::function<void(Preferences&)> cases[] = {
      [](Preferences& p) {
        Preferences::Batch batch(p);
        WriteReward(p);
        throw std::runtime_error("fails");
      },
      [](Preferences& p) {
        Preferences::Batch outer(p);
        {
          Preferences::Batch inner(p);
          WriteReward(p);
        }
        throw std::runtime_error("fails");
      },
      [](Preferences& p) {
        Preferences::Batch outer(p);
        try {
          Preferences::Batch inner(p);
          p.SetInt("money", 1);
          throw std::runtime_error("fails");
        } catch (const std::runtime_error&) {
        }
        p.SetString("Race", "1");
      },
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    try {
      cases[i](*store);
    } catch (const std::runtime_error&) {
    }
    ExpectBefore(*store);
    ExpectBefore(Reopened());
  }
}

// What only a file shows: when the commit happens, and what a dead process left.
class SqliteBatchTest : public PreferencesBatchTest {};

TEST_P(SqliteBatchTest, NestedBatchesCommitOnceWithTheOutermost) {
  {
    Preferences::Batch outer(*store);
    {
      Preferences::Batch inner(*store);
      WriteReward(*store);
    }
    // Another reader of the file still sees the store from before the outer batch.
    ExpectBefore(SqlitePreferences(folder / "prefs.sqlite3", SqlitePreferences::Access::ReadOnly));
  }
  EXPECT_EQ(SqlitePreferences(folder / "prefs.sqlite3", SqlitePreferences::Access::ReadOnly).GetInt("money"), 2600);
}

TEST_P(SqliteBatchTest, ProcessDyingInsideABatchLeavesNoneOfItsWrites) {
  store.reset();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SqlitePreferences prefs(folder / "prefs.sqlite3");
    Preferences::Batch batch(prefs);
    WriteReward(prefs);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  ExpectBefore(Reopened());
}

INSTANTIATE_TEST_SUITE_P(Stores, PreferencesBatchTest,
                         ::testing::Values(StoreKind{"Sqlite", true}, StoreKind{"Memory", false}),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Stores, SqliteBatchTest, ::testing::Values(StoreKind{"Sqlite", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace chicane
