#include <gtest/gtest.h>

#include "data/NewPackController.h"
#include "engine/storage/PrefStore.h"
#include "services/analytics/TrackingManager.h"
#include "tests/data/DataTestSupport.h"
#include "tests/support/HeadlessWorld.h"

#include <climits>
#include <string>
#include <vector>

using engine::PlayerPrefs;

namespace {

class NewPackControllerTest : public ::testing::Test {
 protected:
  testing_support::HeadlessWorld world;
};

// Plays cleared levels the way the game does (count the level, unlock when due)
// and records at which cleared level each pack arrived.
TEST_F(NewPackControllerTest, PacksArriveAfter2Then3Then5ThenEvery10ClearedLevels) {
  NewPackController::UpdateNewPackForOldUser();
  EXPECT_TRUE(PlayerPrefs::HasKey("totalPack"));
  EXPECT_EQ(NewPackController::LevelsToUnlockNewPack(), 2);
  std::vector<int> unlockedAt;
  std::vector<std::string> names;
  for (int cleared = 1; cleared <= 120; ++cleared) {
    int levelIndex = cleared;  // the stored level after the clear
    if (NewPackController::CountClearedLevel()) {
      names.push_back(NewPackController::UnlockNextPack(levelIndex));
      unlockedAt.push_back(cleared);
      EXPECT_EQ(NewPackController::GetLevelProgressUnlockPack(), 0);
      EXPECT_EQ(NewPackController::NewestPackName(), names.back());
    }
  }
  EXPECT_EQ(unlockedAt, (std::vector<int>{2, 5, 10, 20, 30, 40, 50, 60, 70, 80}));
  EXPECT_EQ(names.front(), "Pack01");
  EXPECT_EQ(names.back(), "Pack10");
  EXPECT_EQ(NewPackController::GetTotalPackUnlocked(), 10);
  EXPECT_FALSE(NewPackController::HasPackToUnlock());
  // With every pack unlocked the progress stays put and no further unlock happens.
  EXPECT_EQ(NewPackController::GetLevelProgressUnlockPack(), 0);
  EXPECT_FALSE(NewPackController::CountClearedLevel());
  EXPECT_EQ(NewPackController::GetLevelProgressUnlockPack(), 0);
  EXPECT_EQ(NewPackController::UnlockNextPack(200), "");
  EXPECT_FALSE(NewPackController::IncreaseTotalPackUnlocked());
  EXPECT_EQ(NewPackController::GetTotalPackUnlocked(), 10);
  // The tenth unlock sent "OutOfPack", once.
  EXPECT_EQ(data_test::EventNames(), (std::vector<std::string>{"OutOfPack"}));
  EXPECT_TRUE(world.logs().Contains("Pack10 has been unlock"));
}

TEST_F(NewPackControllerTest, StepByStepUnlockMatchesTheOneStepUnlock) {
  PlayerPrefs::SetInt("totalPack", 9);
  PlayerPrefs::SetInt("levelProgressUnlockPack", 10);
  NewPackController::ResetLevelProgressUnlockPack();
  EXPECT_TRUE(NewPackController::IncreaseTotalPackUnlocked());
  NewPackController::OnPackUnlock(70);
  EXPECT_EQ(NewPackController::GetTotalPackUnlocked(), 10);
  EXPECT_EQ(PlayerPrefs::GetInt("NearestLevelUnlockPack"), 70);
  EXPECT_EQ(data_test::EventNames(), (std::vector<std::string>{"OutOfPack"}));
}

TEST_F(NewPackControllerTest, LevelsNeededGrowWithThePacksUnlocked) {
  struct Row {
    int total;
    int needed;
  };
  // A stored count beyond the ten packs reads as ten (so the rule's 20 for 20 packs and
  // more is never reached).
  for (Row r : std::vector<Row>{{0, 2}, {1, 3}, {2, 5}, {3, 10}, {9, 10}, {19, 10}, {20, 10}, {-3, 2}}) {
    PlayerPrefs::SetInt("totalPack", r.total);
    EXPECT_EQ(NewPackController::LevelsToUnlockNewPack(), r.needed) << r.total;
  }
}

// Counters a damaged or edited store may hold read as the nearest sane value: no pack
// name is read past the list, the progress stays within what an unlock needs, and the
// unlock level's arithmetic cannot overflow.
TEST_F(NewPackControllerTest, OutOfRangeCountersReadAsTheNearestSaneValue) {
  struct Row {
    int totalPack, progress;
    int total, readProgress;
    bool packLeft;
    const char* newest;
  };
  for (Row r : std::vector<Row>{{99, 0, 10, 0, false, "Pack10"},
                                {-3, 0, 0, 0, true, ""},
                                {3, 5000, 3, 10, true, "Pack03"},
                                {3, -3, 3, 0, true, "Pack03"},
                                {INT_MAX, INT_MIN, 10, 0, false, "Pack10"}}) {
    PlayerPrefs::SetInt("totalPack", r.totalPack);
    PlayerPrefs::SetInt("levelProgressUnlockPack", r.progress);
    EXPECT_EQ(NewPackController::GetTotalPackUnlocked(), r.total) << r.totalPack;
    EXPECT_EQ(NewPackController::GetLevelProgressUnlockPack(), r.readProgress) << r.progress;
    EXPECT_EQ(NewPackController::HasPackToUnlock(), r.packLeft) << r.totalPack;
    EXPECT_EQ(NewPackController::NewestPackName(), r.newest) << r.totalPack;
    if (!r.packLeft) {
      // Every pack unlocked: nothing counts, nothing unlocks, nothing is read past the list.
      EXPECT_FALSE(NewPackController::CountClearedLevel());
      EXPECT_EQ(NewPackController::UnlockNextPack(5), "");
      EXPECT_FALSE(NewPackController::IncreaseTotalPackUnlocked());
    }
  }
  // A progress read beyond what is needed makes the next clear unlock, and the unlock
  // starts the count again.
  PlayerPrefs::SetInt("totalPack", 0);
  PlayerPrefs::SetInt("levelProgressUnlockPack", 5000);
  EXPECT_TRUE(NewPackController::CountClearedLevel());
  EXPECT_EQ(NewPackController::UnlockNextPack(4), "Pack01");
  EXPECT_EQ(NewPackController::GetLevelProgressUnlockPack(), 0);
  for (int stored : {INT_MIN, INT_MAX}) {
    PlayerPrefs::SetInt("NearestLevelUnlockPack", stored);
    EXPECT_FALSE(NewPackController::NeedPackObjectInLevel(INT_MAX)) << stored;
  }
  PlayerPrefs::SetInt("NearestLevelUnlockPack", INT_MIN);
  EXPECT_TRUE(NewPackController::NeedPackObjectInLevel(0));  // read as "never unlocked"
}

TEST_F(NewPackControllerTest, NewestPackStaysApartForTheUnlockLevelAndTenMore) {
  // Never unlocked: only levels 0 and below.
  EXPECT_TRUE(NewPackController::NeedPackObjectInLevel(0));
  EXPECT_FALSE(NewPackController::NeedPackObjectInLevel(1));
  NewPackController::OnPackUnlock(7);
  EXPECT_TRUE(NewPackController::NeedPackObjectInLevel(7));
  EXPECT_TRUE(NewPackController::NeedPackObjectInLevel(17));
  EXPECT_FALSE(NewPackController::NeedPackObjectInLevel(18));
}

}  // namespace
