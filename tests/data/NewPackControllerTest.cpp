#include <gtest/gtest.h>

#include "data/NewPackController.h"
#include "engine/storage/PrefStore.h"
#include "services/analytics/TrackingManager.h"
#include "tests/data/DataTestSupport.h"
#include "tests/support/HeadlessWorld.h"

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
  for (Row r : std::vector<Row>{{0, 2}, {1, 3}, {2, 5}, {3, 10}, {9, 10}, {19, 10}, {20, 20}}) {
    PlayerPrefs::SetInt("totalPack", r.total);
    EXPECT_EQ(NewPackController::LevelsToUnlockNewPack(), r.needed) << r.total;
  }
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
