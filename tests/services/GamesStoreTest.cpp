// The games service's store across restarts of the service: what one pass wrote is kept once
// committed, and the order in which equal scores were reached goes on where it stopped.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/SocialIds.h"
#include "services/GamesStore.h"
#include "services/GamesTokens.h"

namespace chicane::games {
namespace {

class StoreFile : public ::testing::Test {
 protected:
  std::filesystem::path file =
      std::filesystem::temp_directory_path() /
      ("chicane-games-store-" + std::to_string(getpid()) + "-" +
       ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".sqlite3");

  void SetUp() override { Remove(); }
  void TearDown() override { Remove(); }
  void Remove() const {
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
  }
};

TEST_F(StoreFile, KeepsWhatWasCommittedAndRanksEqualScoresInTheOrderReachedAcrossRestarts) {
  const std::string board = SocialIds::leaderboard_race_count;
  std::uint32_t first = 0;
  {
    GamesStore store(file);
    first = store.CreateAccount(HashToken("a"), "Alex");
    store.SetProgress(first, SocialIds::achievement_win_5_times, {3, false});
    store.SetBest(board, first, 7);
    store.Commit();
  }
  GamesStore store(file);
  EXPECT_EQ(store.AccountOf(HashToken("a")), first);
  EXPECT_EQ(store.AccountOf(HashToken("b")), std::nullopt);
  EXPECT_EQ(store.NameOf(first), "Alex");
  EXPECT_EQ(store.Progress(first, SocialIds::achievement_win_5_times).steps, 3);
  const std::uint32_t second = store.CreateAccount(HashToken("b"), "Bo");
  store.SetBest(board, second, 7);  // reached after Alex's 7, in a later run of the service
  const auto alex = store.Best(board, first);
  const auto bo = store.Best(board, second);
  ASSERT_TRUE(alex && bo);
  EXPECT_EQ(store.RankOf(board, *alex), 1u);
  EXPECT_EQ(store.RankOf(board, *bo), 2u);
  const auto top = store.Top(board, 10);
  ASSERT_EQ(top.size(), 2u);
  EXPECT_EQ(top[0].displayName, "Alex");
  EXPECT_EQ(top[1].displayName, "Bo");
}

TEST_F(StoreFile, AStoreClosedWithoutACommitKeepsItsLastWrites) {
  std::uint32_t account = 0;
  {
    GamesStore store(file);
    account = store.CreateAccount(HashToken("a"), "Alex");
  }
  GamesStore store(file);
  EXPECT_EQ(store.AccountOf(HashToken("a")), account);
}

}  // namespace
}  // namespace chicane::games
