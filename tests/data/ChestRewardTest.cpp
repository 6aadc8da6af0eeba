#include <gtest/gtest.h>

#include "data/ChestReward.h"
#include "data/GameData.h"
#include "engine/platform/Random.h"
#include "engine/storage/PrefStore.h"
#include "services/analytics/TrackingManager.h"
#include "tests/data/DataTestSupport.h"
#include "tests/support/HeadlessWorld.h"

#include <map>
#include <set>
#include <string>
#include <vector>

using engine::PlayerPrefs;

namespace {

class ChestRewardTest : public ::testing::Test {
 protected:
  testing_support::HeadlessWorld world;
};

// Fixed seeds give fixed rewards: the draw takes the coins, then the case, then the
// coin flip of its slots, from the game's seeded generator.
TEST_F(ChestRewardTest, ASeededDrawIsAlwaysTheSame) {
  struct Row {
    uint64_t seed;
    int coins, hint, freeze, magnet, extraTime;
  };
  std::vector<Row> table;
  for (uint64_t seed : {1, 2, 3, 4, 5, 6}) {
    engine::RandomGenerator random(seed);
    ChestReward r = ChestReward::Draw(random, true);
    table.push_back({seed, r.coins, r.hint, r.freeze, r.magnet, r.extraTime});
    engine::RandomGenerator again(seed);
    EXPECT_EQ(ChestReward::Draw(again, true), r) << seed;
  }
  // Case 1 for seeds 1 and 2, case 2 for 3, 4 and 6, case 3 for 5.
  const std::vector<Row> expected = {
      {1, 17, 0, 1, 1, 0}, {2, 13, 0, 1, 1, 0}, {3, 11, 2, 0, 0, 0},
      {4, 16, 2, 0, 0, 0}, {5, 7, 0, 0, 0, 2},  {6, 6, 2, 0, 0, 0},
  };
  for (size_t i = 0; i < table.size(); ++i) {
    const Row& got = table[i];
    const Row& want = expected[i];
    EXPECT_EQ(std::vector<int>({got.coins, got.hint, got.freeze, got.magnet, got.extraTime}),
              std::vector<int>({want.coins, want.hint, want.freeze, want.magnet, want.extraTime}))
        << "seed " << got.seed;
  }
}

// Over many openings every reward keeps the rule — 6..19 coins, exactly two boosters,
// either one of each slot (freeze + magnet or hint + extra time) or two of one kind —
// and every coin amount, case and pairing turns up in about its share.
TEST_F(ChestRewardTest, EveryDrawKeepsTheRuleAndEveryOutcomeTurnsUp) {
  engine::RandomGenerator random(2024);
  std::map<std::string, int> shapes;
  std::map<int, int> coins, cases;
  const int kDraws = 6000;
  for (int i = 0; i < kDraws; ++i) {
    ChestReward r = ChestReward::Draw(random, i % 2 == 0);
    ASSERT_GE(r.coins, 6);
    ASSERT_LE(r.coins, 19);
    ASSERT_EQ(r.boosterCount(), 2);
    ASSERT_EQ(r.Sane(), r) << r.ToText();
    std::string shape = std::to_string(r.hint) + std::to_string(r.freeze) + std::to_string(r.magnet) +
                        std::to_string(r.extraTime);
    ++shapes[shape];
    ++coins[r.coins];
    ++cases[r.caseIndex];
  }
  // hint+extra time, freeze+magnet, two hints, two freezes, two magnets, two extra times
  EXPECT_EQ(shapes.size(), 6u);
  for (const char* s : {"1001", "0110", "2000", "0200", "0020", "0002"}) {
    EXPECT_GT(shapes[s], kDraws / 6 * 0.8) << s;
    EXPECT_LT(shapes[s], kDraws / 6 * 1.2) << s;
  }
  EXPECT_EQ(coins.size(), 14u);
  for (auto [c, n] : coins) EXPECT_GT(n, kDraws / 14 * 0.7) << c;
  for (int c = 1; c <= 3; ++c) EXPECT_GT(cases[c], kDraws / 3 * 0.9) << c;
}

// A stored reward is read back as the nearest one the rule allows, so a damaged or
// edited store never grants more than a chest can hold.
TEST_F(ChestRewardTest, AStoredRewardReadsAsTheNearestOneTheRuleAllows) {
  struct Row {
    const char* text;
    bool readable;
    bool star;
    int coins, hint, freeze, magnet, extraTime;
  };
  const std::vector<Row> rows = {
      {R"({"chest":"star","coins":12,"hint":1,"freeze":0,"magnet":0,"extraTime":1})", true, true, 12, 1, 0, 0, 1},
      {R"({"chest":"level","coins":5000,"hint":0,"freeze":2,"magnet":0,"extraTime":0})", true, false, 19, 0, 2, 0, 0},
      {R"({"chest":"level","coins":-3,"hint":0,"freeze":0,"magnet":9999,"extraTime":0})", true, false, 6, 0, 0, 2, 0},
      {R"({"coins":1e300,"hint":2,"freeze":2,"magnet":2,"extraTime":2})", true, false, 19, 1, 0, 0, 1},
      {R"({"coins":"many","hint":-5,"freeze":1,"magnet":null,"extraTime":2})", true, false, 6, 0, 1, 0, 1},
      {R"({"coins":10})", true, false, 10, 0, 0, 0, 0},
      {R"([1,2,3])", false, false, 0, 0, 0, 0, 0},
      {"not a reward", false, false, 0, 0, 0, 0, 0},
      {"", false, false, 0, 0, 0, 0, 0},
  };
  for (const Row& r : rows) {
    auto reward = ChestReward::FromText(r.text);
    ASSERT_EQ(reward.has_value(), r.readable) << r.text;
    if (!reward) continue;
    EXPECT_EQ(reward->isStarChest, r.star) << r.text;
    EXPECT_EQ(std::vector<int>({reward->coins, reward->hint, reward->freeze, reward->magnet, reward->extraTime}),
              std::vector<int>({r.coins, r.hint, r.freeze, r.magnet, r.extraTime}))
        << r.text;
    EXPECT_LE(reward->boosterCount(), 2) << r.text;
    // What is read back stays the same through another store and read.
    EXPECT_EQ(ChestReward::FromText(reward->ToText()), reward) << r.text;
  }
}

ChestReward Reward(int coins, int hint, int freeze, int magnet, int extraTime, bool star = true) {
  ChestReward r;
  r.isStarChest = star;
  r.coins = coins;
  r.hint = hint;
  r.freeze = freeze;
  r.magnet = magnet;
  r.extraTime = extraTime;
  return r.Sane();
}

// Opening a chest consumes its progress and stores the drawn reward together; the
// reward stays pending (and no other chest opens) until Claim grants it, exactly once.
TEST_F(ChestRewardTest, AnOpenedChestKeepsItsRewardPendingUntilOneClaimGrantsIt) {
  PlayerPrefs::SetInt("StarChestProgress", 1000);
  PlayerPrefs::SetInt("diamond", 40);
  ChestReward drawn = Reward(13, 0, 1, 1, 0);
  ASSERT_TRUE(GameData::OpenStarChest(drawn));
  EXPECT_EQ(GameData::GetStarChestProgress(), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("ClaimStarChestTime"), 1);
  ASSERT_TRUE(GameData::HasPendingChestReward());
  EXPECT_EQ(GameData::GetPendingChestReward(), drawn);
  // Another chest waits for this reward to be claimed.
  PlayerPrefs::SetInt("level", 4);
  EXPECT_FALSE(GameData::OpenLevelChest(Reward(6, 2, 0, 0, 0, false)));
  EXPECT_EQ(GameData::GetLevelChestRewardNext(), 1);
  EXPECT_EQ(GameData::GetPendingChestReward(), drawn);

  TrackingManager::I()->ClearRecorded();
  auto granted = GameData::ClaimPendingChestReward();
  ASSERT_TRUE(granted.has_value());
  EXPECT_EQ(*granted, drawn);
  EXPECT_EQ(GameData::GetGem(), 53);
  EXPECT_EQ(GameData::GetFreeze(), 6);
  EXPECT_EQ(GameData::GetMagnet(), 4);
  EXPECT_EQ(GameData::GetHint(), 5);
  EXPECT_EQ(GameData::GetTimeBooster(), 3);
  EXPECT_FALSE(GameData::HasPendingChestReward());
  ASSERT_EQ(TrackingManager::I()->recorded().size(), 1u);  // the coin earning
  // A second claim grants nothing.
  EXPECT_FALSE(GameData::ClaimPendingChestReward().has_value());
  EXPECT_EQ(GameData::GetGem(), 53);
  EXPECT_EQ(GameData::GetFreeze(), 6);
  // Now the level chest opens.
  EXPECT_TRUE(GameData::OpenLevelChest(Reward(6, 2, 0, 0, 0, false)));
  EXPECT_EQ(GameData::GetLevelChestRewardNext(), 2);
}

// A chest opening or a claim whose writes the disk refuses half-way lands whole or not at
// all: the progress is never consumed on disk without its reward stored, and a reward is
// never granted in part nor forgotten. The change stays in effect in memory and reaches the
// disk, whole, at the next save point that can write.
TEST_F(ChestRewardTest, AnOpeningOrClaimRefusedByTheDiskLandsWholeOrNotAtAll) {
  struct Case {
    const char* what;
    const char* failingKey;
    bool claim;
  };
  for (const Case& c : std::vector<Case>{{"opening, claim count refused", "ClaimStarChestTime", false},
                                         {"opening, reward refused", "PendingChestReward", false},
                                         {"claim, a booster refused", "timeBooster", true},
                                         {"claim, the coins refused", "diamond", true}}) {
    testing_support::TempDir dir;
    data_test::FailingPrefs prefs(dir.path());
    PlayerPrefs::SetInt("StarChestProgress", 1000);
    PlayerPrefs::SetInt("diamond", 7);
    if (c.claim) ASSERT_TRUE(GameData::OpenStarChest(Reward(9, 1, 0, 0, 1)));
    prefs.FailWritesOf(c.failingKey);
    auto before = data_test::Snapshot(prefs.store());
    if (c.claim) {
      ASSERT_TRUE(GameData::ClaimPendingChestReward().has_value()) << c.what;
      EXPECT_EQ(GameData::GetGem(), 16) << c.what;
      EXPECT_FALSE(GameData::HasPendingChestReward()) << c.what;
    } else {
      ASSERT_TRUE(GameData::OpenStarChest(Reward(9, 1, 0, 0, 1))) << c.what;
      EXPECT_TRUE(GameData::HasPendingChestReward()) << c.what;
    }
    auto after = data_test::Snapshot(prefs.store());
    EXPECT_EQ(prefs.OnDisk(), before) << c.what << ": nothing of the change is on disk";
    prefs.StopFailing();
    EXPECT_TRUE(GameData::SavePoint()) << c.what;
    EXPECT_EQ(prefs.OnDisk(), after) << c.what << ": all of it is";
  }
}

// Both claims of the star multiplier bank the stars and count in one step:
// "StarMultipleCount" goes up by one for a plain claim and back to 3 for a claim with a
// video. The chest keeps its cap: stars beyond a full chest are not kept.
TEST_F(ChestRewardTest, BankingStarsSaturatesTheChestAndCountsThePlainClaims) {
  EXPECT_EQ(GameData::GetStarMultipleCount(), 3);
  struct Step {
    int stars;
    bool video;
    int progress;
    int count;
  };
  for (Step s : std::vector<Step>{{0, false, 0, 4},
                                  {35, false, 35, 5},
                                  {955, true, 990, 3},
                                  {35, false, 1000, 4},
                                  {500, false, 1000, 5},
                                  {500, true, 1000, 3}}) {
    ASSERT_TRUE(GameData::BankMultipliedStars(s.stars, s.video));
    EXPECT_EQ(GameData::GetStarChestProgress(), s.progress) << s.stars;
    EXPECT_EQ(GameData::GetStarMultipleCount(), s.count) << s.stars;
  }

  // The stars and the count reach the disk together.
  testing_support::TempDir dir;
  data_test::FailingPrefs prefs(dir.path());
  PlayerPrefs::SetInt("StarChestProgress", 100);
  prefs.FailWritesOf("StarMultipleCount");
  auto before = prefs.OnDisk();
  EXPECT_TRUE(GameData::BankMultipliedStars(50, false));
  EXPECT_EQ(GameData::GetStarChestProgress(), 150);
  EXPECT_EQ(prefs.OnDisk(), before);
}

}  // namespace
