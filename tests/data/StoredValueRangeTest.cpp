// Hostile stored values: a number edited into the preference file (or left by
// damage) reads within its key's range, and the increase operations saturate, so
// nothing built on a stored value overflows.
#include <gtest/gtest.h>

#include "data/GameData.h"
#include "data/SaveHealth.h"
#include "engine/storage/PrefStore.h"
#include "engine/storage/StorageFaults.h"
#include "tests/support/HeadlessWorld.h"

#include <climits>
#include <functional>
#include <string>
#include <vector>

using engine::PlayerPrefs;

namespace {

class StoredValueRange : public ::testing::Test {
 protected:
  testing_support::HeadlessWorld world;
};

TEST_F(StoredValueRange, EachKeyReadsWithinItsRange) {
  struct Row {
    const char* key;
    int stored;
    std::function<int()> read;
    int expected;
  };
  const std::vector<Row> rows = {
      {"level", INT_MAX, GameData::GetCurrentLevel, GameData::MAX_LEVEL_INDEX},
      {"level", -5, GameData::GetCurrentLevel, 0},
      {"level", 1234, GameData::GetCurrentLevel, 1234},
      {"levelFailCount", INT_MAX, GameData::GetLevelFailCount, 1000000},
      {"startIndex", INT_MIN, GameData::GetCurrentStartIndex, 0},
      {"diamond", INT_MAX, GameData::GetGem, 999999999},
      {"diamond", INT_MIN, GameData::GetGem, -999999999},
      {"diamond", -20, GameData::GetGem, -20},  // a negative balance is the callers' business
      {"hint", -3, GameData::GetHint, 0},
      {"freeze", INT_MAX, GameData::GetFreeze, 999999},
      {"magnet", -1, GameData::GetMagnet, 0},
      {"timeBooster", 7, GameData::GetTimeBooster, 7},
      {"StarChestProgress", 5000, GameData::GetStarChestProgress, 1000},
      {"StarChestProgress", -1, GameData::GetStarChestProgress, 0},
      {"LevelChestReward", 0, GameData::GetLevelChestRewardNext, 1},
      {"LevelChestReward", INT_MAX, GameData::GetLevelChestRewardNext, GameData::MAX_LEVEL_INDEX / 5 + 2},
      {"session", INT_MIN, GameData::GetSessions, 0},
      {"StarMultipleCount", INT_MAX, GameData::GetStarMultipleCount, 1000000000},
  };
  for (const Row& r : rows) {
    PlayerPrefs::SetInt(r.key, r.stored);
    EXPECT_EQ(r.read(), r.expected) << r.key << " = " << r.stored;
  }
}

// The increases never wrap: each saturates at its key's end, from any stored value.
TEST_F(StoredValueRange, IncreasesSaturate) {
  struct Row {
    const char* key;
    int stored;
    std::function<bool()> change;
    int expected;
  };
  const std::vector<Row> rows = {
      {"level", INT_MAX, GameData::IncreaseLevel, GameData::MAX_LEVEL_INDEX},
      {"levelFailCount", INT_MAX, GameData::IncreaseLevelFailCount, 1000000},
      {"startIndex", INT_MAX, [] { return GameData::IncreaseStartIndex(INT_MAX); }, 1000000000},
      {"diamond", INT_MAX, [] { return GameData::IncreaseGem(INT_MAX, "Unknown"); }, 999999999},
      {"diamond", INT_MIN, [] { return GameData::IncreaseGem(INT_MIN, "Shop"); }, -999999999},
      {"hint", INT_MAX, [] { return GameData::IncreaseHint(INT_MAX); }, 999999},
      {"spendCredits", INT_MAX, [] { return GameData::AddSpendCredits(INT_MAX); }, 1000000000},
      {"StarChestProgress", INT_MAX, [] { return GameData::IncreaseStarChestProgress(INT_MAX); }, 1000},
      {"StarMultipleCount", INT_MAX, [] { return GameData::IncreaseStarMultipleCount(INT_MAX); }, 1000000000},
      {"session", INT_MAX, GameData::IncreaseSession, 1000000000},
      {"ClaimStarChestTime", INT_MAX, GameData::ResetStarChestProgress, 1000000},
  };
  for (const Row& r : rows) {
    PlayerPrefs::SetInt(r.key, r.stored);
    EXPECT_TRUE(r.change()) << r.key;
    EXPECT_EQ(PlayerPrefs::GetInt(r.key), r.expected) << r.key << " from " << r.stored;
  }
  // The level chest from the largest level: the next chest stays within its range.
  PlayerPrefs::SetInt("level", INT_MAX);
  EXPECT_TRUE(GameData::OnClaimLevelChest());
  EXPECT_EQ(GameData::GetLevelChestRewardNext(), (GameData::MAX_LEVEL_INDEX + 1) / 5 + 1);
}

// What the player is told about saving: each notice once, a new reason told again,
// and nothing while all is well.
TEST_F(StoredValueRange, SaveNoticesAreDueOncePerReason) {
  SaveHealth::Reset();
  EXPECT_EQ(SaveHealth::TakeNotice(), SaveHealth::Notice::None);
  testing_support::TempDir dir;
  auto store = engine::PrefStore::Open(dir.path() + "/prefs.db");
  PlayerPrefs::SetStore(store.get());
  engine::StorageFaults::Arm(engine::StorageFaults::Fault::DiskFull);
  GameData::IncreaseLevel();
  EXPECT_EQ(SaveHealth::PeekNotice(), SaveHealth::Notice::CannotSave);
  EXPECT_EQ(SaveHealth::TakeNotice(), SaveHealth::Notice::CannotSave);
  EXPECT_EQ(SaveHealth::TextKey(SaveHealth::Notice::CannotSave, SaveHealth::Problem()),
            "storage.cannot_save.disk_full");
  GameData::IncreaseLevel();
  EXPECT_EQ(SaveHealth::TakeNotice(), SaveHealth::Notice::None);  // told already
  EXPECT_TRUE(SaveHealth::Unsaved());
  engine::StorageFaults::Disarm();
  EXPECT_TRUE(GameData::SavePoint());
  EXPECT_FALSE(SaveHealth::Unsaved());
  EXPECT_EQ(SaveHealth::TakeNotice(), SaveHealth::Notice::None);
  // The save container failing is a reason of its own.
  SaveHealth::NoteContainerSave(false);
  EXPECT_TRUE(SaveHealth::Unsaved());
  EXPECT_EQ(SaveHealth::TakeNotice(), SaveHealth::Notice::CannotSave);
  EXPECT_EQ(SaveHealth::TextKey(SaveHealth::Notice::CannotSave, SaveHealth::Problem()),
            "storage.cannot_save.failed");
  SaveHealth::NoteContainerSave(true);
  EXPECT_FALSE(SaveHealth::Unsaved());
  PlayerPrefs::SetStore(&world.prefs());
  EXPECT_EQ(GameData::GetCurrentLevel(), 0);  // the world's own store was never touched
  SaveHealth::Reset();
}

}  // namespace
