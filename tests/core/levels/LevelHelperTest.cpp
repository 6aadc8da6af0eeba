/*
 * Checks how LevelHelper settles a level's pairs, seconds and bonus time from the built-in table,
 * the formulas, the remote values and the custom rules. Most inputs are static members, so a test
 * sets them, calls LevelHelper and relies on the fixture to restore the shared ones. LevelHelper
 * takes an index starting at 0, while rule keys use the level number: index 4 is matched by the
 * key "5".
 */
#include <gtest/gtest.h>

#include "core/Constant.h"
#include "core/CustomLevel.h"
#include "core/LevelHelper.h"
#include "data/FirebaseRemoteConfigMgr.h"
#include "data/GameData.h"
#include "screens/StateGame.h"
#include "tests/support/HeadlessWorld.h"

#include <climits>
#include <cmath>

using Mgr = FirebaseRemoteConfigMgr;

namespace {

// Resets the statics both before and after each test, because they outlive the fixture and would
// otherwise leak into whatever runs next. MIN_TIME_MERGE_OBJECT is set back by hand since
// computing a level's time overwrites it with the remote value.
class LevelHelperTest : public ::testing::Test {
 protected:
  LevelHelperTest() {
    Mgr::ResetToBuiltInDefaults();
    StateGame::isCheating = false;
    Constant::MIN_TIME_MERGE_OBJECT = 2;
  }
  ~LevelHelperTest() override {
    Mgr::ResetToBuiltInDefaults();
    StateGame::isCheating = false;
  }
  void UseRules(const std::string& text) {
    Mgr::customLevel = text;
    // Cleared before the load so that the new text is not passed over as already loaded.
    Mgr::CustomLevelDataLoaded = false;
    Mgr::LoadLevelData();
    ASSERT_TRUE(Mgr::CustomLevelData);
  }
  testing_support::HeadlessWorld world;
};

// The default time is the plain table value, while GetTimeByLevel also applies the built-in factor
// of 0.5: index 1 has 520 seconds by default and 260 in play.
TEST_F(LevelHelperTest, FirstNineLevelsComeFromTheBuiltInTable) {
  const int pairs[] = {0, 30, 20, 30, 40, 60, 55, 60, 60};
  const float times[] = {0, 520, 120, 260, 440, 539, 393, 548, 348};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(LevelHelper::GetObjectCountByLevel(i), pairs[i]) << i;
    EXPECT_EQ(LevelHelper::GetDefaultTimeByLevel(i), times[i]) << i;
    EXPECT_FLOAT_EQ(LevelHelper::GetTimeByLevel(i), times[i] * 0.5f) << i;
  }
}

TEST_F(LevelHelperTest, EdgeLevelsOfTheFormulas) {
  struct Case {
    int index;
    LevelDifficulty difficulty;
    int pairs;
    // Seconds before the 0.5 factor, which the check below applies: index 10 has 192 here and is
    // expected to return 96.
    float defaultTime;
  } cases[] = {
      {9, LevelDifficulty::Hard, 110, 511.83f},                     // (2 + 0.82) x 110 x 1.5 x 1.1
      {10, LevelDifficulty::Easy, 64, 192.0f},                      // (2 + 1) x 64
      {11, LevelDifficulty::Medium, 80, 2.59f * 80 * 1.3f},         // medium position 5
      {19, LevelDifficulty::Hard, 110, 2.91f * 110 * 1.5f * 1.1f},  // hard position 1
      {409, LevelDifficulty::Hard, 110, 511.83f},  // 20 hard levels later: position 0 again
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LevelHelper::GetLevelDifficulty(c.index), c.difficulty) << c.index;
    EXPECT_EQ(LevelHelper::GetObjectCountByLevel(c.index), c.pairs) << c.index;
    EXPECT_FLOAT_EQ(LevelHelper::GetTimeByLevel(c.index), c.defaultTime * 0.5f) << c.index;
  }
}

// Levels 1 to 500: the classes, and each class walking its own table level by level.
TEST_F(LevelHelperTest, EveryLevelUpTo500FollowsItsClass) {
  // Both values differ from the built-in ones, so the expected times come out only if the remote
  // settings are really used.
  Mgr::minTimeMatchObject = 2.5f;
  Mgr::percentTimeLevel = 0.8f;
  int hardSeen = 0;
  for (int number = 10; number <= 500; ++number) {
    const int index = number - 1;
    const bool hard = number % 10 == 0;
    const LevelDifficulty expected =
        hard ? LevelDifficulty::Hard
             : (index % 2 == 0 ? LevelDifficulty::Easy : LevelDifficulty::Medium);
    ASSERT_EQ(LevelHelper::GetLevelDifficulty(index), expected) << number;
    double variation = 0, pairs = 0, factor = 1;
    if (hard) {
      // The counter moves only on hard levels: level 10 takes entry 0, level 20 entry 1, and level
      // 210, the 21st hard one, is back at entry 0.
      variation = LevelHelper::RANDOM_ARRAY_LEVEL_HARD[hardSeen++ % 20];
      pairs = 110;
      factor = 1.5 * 1.1;
    } else if (index % 2 == 0) {
      // Even indices are never hard: the easy table advances once per even index.
      variation = LevelHelper::RANDOM_ARRAY_LEVEL_EASY[(index / 2 - 1) % 20];
      pairs = 64;
    } else {
      // Odd indices share their positions with the hard levels, which skip ahead.
      variation = LevelHelper::RANDOM_ARRAY_LEVEL_MEDIUM[((index + 1) / 2 - 1) % 20];
      // Index 11 takes entry 5. Entry 4 would belong to index 9, but that is level 10, a hard one,
      // so the medium levels pass over it.
      pairs = 80;
      factor = 1.3;
    }
    ASSERT_EQ(LevelHelper::GetObjectCountByLevel(index), static_cast<int>(pairs)) << number;
    double expectedTime = (2.5 + variation) * pairs * factor * 0.8;
    // The tolerance grows with the expected time, because the expectation is worked out in double
    // and the constants in the game code need not be.
    ASSERT_NEAR(LevelHelper::GetTimeByLevel(index), expectedTime, expectedTime * 1e-5) << number;
  }
  EXPECT_EQ(hardSeen, 50);
  // Each time computation took the remote seconds per pair.
  EXPECT_EQ(Constant::MIN_TIME_MERGE_OBJECT, 2.5f);
}

// The bonus is the whole number of failure blocks times the bonus seconds: 7 / 5 gives one block
// and 30 seconds, 10 / 5 gives two and 60. A block size of 0 counts as 1, so 5 failures give 150.
TEST_F(LevelHelperTest, BonusTimeGrowsPerBlockOfFailures) {
  struct Case {
    int fails;
    int minFails;
    int bonus;
    int expected;
  } cases[] = {
      {7, 5, 30, 30},
      {4, 5, 30, 0},
      {10, 5, 30, 60},
      {7, 5, -1, 0},
      {5, 0, 30, 150},  // a divisor of 0 never reaches the division
      {-3, 1, 30, 0},   // a corrupt negative counter gives no negative bonus
      {INT_MAX, 1, INT_MAX, LevelHelper::MAX_BONUS_SECONDS},  // capped, never overflowing
  };
  for (const auto& c : cases) {
    GameData::SetLevelFailCount(c.fails);
    Mgr::minLevelFailCount = c.minFails;
    Mgr::bonusTime = c.bonus;
    EXPECT_EQ(LevelHelper::GetBonusTime(), c.expected)
        << c.fails << " / " << c.minFails << " x " << c.bonus;
  }
}

// Pairs and time are judged separately, so one rule can supply just one of them. Level 30 takes
// its 33 pairs from "from30", but the time of 0 there is refused and the default time is used.
TEST_F(LevelHelperTest, CustomRulesWinOnlyWithPositiveValues) {
  UseRules(R"({"level": {
      "5": {"count": [25], "time": [90]},
      "6": {"count": [0], "time": [-4]},
      "7": {"count": [500], "time": [100000]},
      "from30": {"count": [33], "time": [0]}}})");
  // Shows which times are scaled: a rule's 90 seconds stay 90, while the default 260 seconds of
  // index 3 become 65.
  Mgr::percentTimeLevel = 0.25f;
  struct Case {
    int index;
    int pairs;
    float time;
  } cases[] = {
      {4, 25, 90},                                    // level 5: both from the rule, no factor
      {5, 60, 539 * 0.25f},                           // level 6: 0 and -4 fall back
      // level 7: capped to what the field holds and what the clock shows
      {6, Constant::MAX_LEVEL_OBJECT_COUNT, LevelHelper::MAX_LEVEL_SECONDS},
      {29, 33, LevelHelper::GetDefaultTimeByLevel(29) * 0.25f},
      {3, 30, 260 * 0.25f},  // no rule applies
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LevelHelper::GetObjectCountByLevel(c.index), c.pairs) << c.index;
    EXPECT_FLOAT_EQ(LevelHelper::GetTimeByLevel(c.index), c.time) << c.index;
  }
  auto choice = LevelHelper::ChooseObjectCount(4);
  ASSERT_TRUE(choice.rule);
  EXPECT_EQ(choice.rule->dataKey, "5");
  // Level 6 does have a rule, but its -4 was refused, so no rule is named as the source of the
  // time.
  EXPECT_EQ(LevelHelper::ChooseTime(5).rule, nullptr);
}

TEST_F(LevelHelperTest, CheatLayoutHasAFullFieldAndADayOnTheClock) {
  // The rule would give 10 pairs and 20 seconds, which proves that the cheat layout takes
  // precedence over custom rules.
  UseRules(R"({"level": {"count": [10], "time": [20]}})");
  StateGame::isCheating = true;
  EXPECT_EQ(LevelHelper::GetObjectCountByLevel(12), 120);
  EXPECT_EQ(LevelHelper::GetTimeByLevel(12), 86400.0f);
}

// The level number index + 1 does not fit an int for INT_MAX, and % gives zero or a negative
// result for a negative index, which can't serve as a table position. Any of the three classes is
// accepted; what matters is a valid pair count and a time above zero.
TEST_F(LevelHelperTest, CorruptLevelIndicesStayInsideTheTables) {
  for (int index : {-1, -10, -11, INT_MIN, INT_MAX - 1, INT_MAX}) {
    int pairs = LevelHelper::GetObjectCountByLevel(index);
    EXPECT_TRUE(pairs == 64 || pairs == 80 || pairs == 110) << index;
    EXPECT_GT(LevelHelper::GetTimeByLevel(index), 0) << index;
  }
}

}  // namespace
