/*
 * Pins down the stored form of the player's data: key names, defaults, value types, and the events
 * that changes to it queue. Tests go through GameData and then look at PlayerPrefs directly, or
 * the other way round, so a renamed key or changed default shows up even if reader and writer
 * still agree with each other. Coins, chests and sessions are also checked against the events
 * recorded by TrackingManager. The last test swaps in a FailingPrefs store to check that changes
 * of several keys reach the disk whole or not at all.
 */
#include <gtest/gtest.h>

#include "data/GameData.h"
#include "data/NewPackController.h"
#include "engine/storage/PrefStore.h"
#include "services/analytics/TrackingManager.h"
#include "tests/data/DataTestSupport.h"
#include "tests/support/HeadlessWorld.h"

#include <climits>
#include <functional>
#include <string>
#include <vector>

using data_test::EventNames;
using engine::PlayerPrefs;

namespace {

// The framework builds a new fixture, and with it a new world, for each test.
class GameDataTest : public ::testing::Test {
 protected:
  testing_support::HeadlessWorld world;
  // Returns the live list, not a copy, so its size and references into it change as events are
  // queued.
  const std::vector<AnalyticsEvent>& events() { return TrackingManager::I()->recorded(); }
};

// Every key a reader of the player's data relies on: its name, its default on a
// fresh installation and how a stored value reads back. Booleans read true only
// for a stored 1 (so a stored 2 reads false), except where the row says otherwise.
TEST_F(GameDataTest, EveryKeyReadsItsDefaultThenWhatIsStored) {
  struct Row {
    const char* key;
    int fresh;  // value read with nothing stored
    std::function<int()> read;
    int stored;    // stored under the key...
    int expected;  // ...reads as this
  };
  // Wraps a bool reader so that it fits the int column of the table, with true as 1 and false as
  // 0.
  auto b = [](bool (*f)()) { return [f] { return f() ? 1 : 0; }; };
  const std::vector<Row> rows = {
      {"level", 0, GameData::GetCurrentLevel, 41, 41},
      {"levelFailCount", 0, GameData::GetLevelFailCount, 3, 3},
      {"startIndex", 0, GameData::GetCurrentStartIndex, 77, 77},
      {"diamond", 0, GameData::GetGem, -20, -20},
      {"hint", 5, GameData::GetHint, 0, 0},
      {"freeze", 5, GameData::GetFreeze, 9, 9},
      {"magnet", 3, GameData::GetMagnet, 0, 0},
      {"timeBooster", 3, GameData::GetTimeBooster, 8, 8},
      {"spendCredits", 0, GameData::GetSpendCredits, 290, 290},
      {"StarChestProgress", 0, GameData::GetStarChestProgress, 1000, 1000},
      {"LevelChestReward", 1, GameData::GetLevelChestRewardNext, 4, 4},
      {"StarMultipleCount", 3, GameData::GetStarMultipleCount, 6, 6},
      {"session", 0, GameData::GetSessions, 12, 12},
      {"DidTrackFacebookSpendCredits", 0, b(GameData::DidTrackFacebookSpendCredits), 1, 1},
      {"usedHint", 0, b(GameData::UsedToUseHint), 1, 1},
      {"usedFreeze", 0, b(GameData::UsedToUseFreeze), 2, 0},
      {"finishTut", 0, b(GameData::IsFinishTutorial), 1, 1},
      {"firstSplash", 1, b(GameData::IsFirstSplash), 0, 0},
      {"isLoginLB", 0, b(GameData::IsLoginedLB), 1, 1},
      {"sound", 1, b(GameData::GetIsSound), 2, 0},
      {"vibrate", 1, b(GameData::GetIsVibrate), 0, 0},
      {"FreezeBoosterAnim", 1, b(GameData::ShouldShowFreezeBoosterAnim), 1,
       0},  // shown until stored
      {"isOld", 0, b(GameData::IsOldUser), 1, 1},
      {"autoFill", 1, b(GameData::IsAutoFill), 0, 0},
      {"liveMode", 1, b(GameData::IsLiveMode), 2, 0},
      {"sharedFacebook", 0, b(GameData::IsSharedFacebook), 1, 1},
      {"sharedTwitter", 0, b(GameData::IsShareTwitter), 1, 1},
  };
  for (const auto& row : rows) {
    // Must run before the row stores anything, as it checks the default of an absent key.
    EXPECT_EQ(row.read(), row.fresh) << row.key;
    // A value of another type under the key reads as the default, so the key is an int key.
    PlayerPrefs::SetString(row.key, "7");
    EXPECT_EQ(row.read(), row.fresh) << row.key << " read as a string";
    // Replaces the text stored just above, so the key also changes type from string to int. For
    // "usedFreeze" the stored 2 must read back as 0, which a plain non-zero test would get wrong.
    PlayerPrefs::SetInt(row.key, row.stored);
    EXPECT_EQ(row.read(), row.expected) << row.key;
  }
  // The key name is also public as a constant, which has to match the text in the table.
  EXPECT_EQ(std::string(GameData::keyLevelFailCount), "levelFailCount");

  // The unfinished level is text; absent and empty both mean "nothing to resume".
  EXPECT_FALSE(GameData::HasSaveGame());
  EXPECT_EQ(GameData::GetGameData(), "");
  PlayerPrefs::SetString("gameData", "");
  EXPECT_FALSE(GameData::HasSaveGame());
  PlayerPrefs::SetString("gameData", "{\"remainTime\":3}");
  EXPECT_TRUE(GameData::HasSaveGame());
  EXPECT_EQ(GameData::GetGameData(), "{\"remainTime\":3}");
  // Clearing removes the key itself and does not leave an empty text behind.
  GameData::ClearSaveGame();
  EXPECT_FALSE(PlayerPrefs::HasKey("gameData"));
  // The slot key is the pack name followed directly by the number, with no separator: "Pack03" and
  // 12 give "Pack0312".
  EXPECT_TRUE(GameData::SaveGame("Pack03", 12, "slot"));
  EXPECT_EQ(PlayerPrefs::GetString("Pack0312"), "slot");
  EXPECT_EQ(GameData::GetSaveGame("Pack03", 12), "slot");
  EXPECT_EQ(GameData::GetSaveGame("Pack03", 1), "");
  // Covers the whole test: neither reading the values nor saving a slot may queue an event.
  EXPECT_TRUE(events().empty());
}

// Every writer stores an int under its key; the increase operations start from the
// key's default, not from 0.
TEST_F(GameDataTest, WritersStoreIntsUnderTheirKeysStartingFromTheDefault) {
  struct Row {
    const char* what;
    std::function<bool()> write;
    const char* key;
    int expected;
  };
  // The rows share one store and run in order, so moving one can change the result of another.
  // IncreaseLevelFailCount gives 5 only because the row before it stored 4. Other rows start from
  // a default: hint 5 - 1 = 4, freeze 5 + 3 = 8, timeBooster 3 + 2 = 5.
  const std::vector<Row> rows = {
      {"SetCurrentLevel", [] { return GameData::SetCurrentLevel(9); }, "level", 9},
      {"SetLevelFailCount", [] { return GameData::SetLevelFailCount(4); }, "levelFailCount", 4},
      {"IncreaseLevelFailCount", GameData::IncreaseLevelFailCount, "levelFailCount", 5},
      {"IncreaseStartIndex", [] { return GameData::IncreaseStartIndex(12); }, "startIndex", 12},
      {"IncreaseHint", [] { return GameData::IncreaseHint(-1); }, "hint", 4},
      {"IncreaseFreeze", [] { return GameData::IncreaseFreeze(3); }, "freeze", 8},
      {"IncreaseMagnet", [] { return GameData::IncreaseMagnet(-1); }, "magnet", 2},
      {"SetMagnet", [] { return GameData::SetMagnet(7); }, "magnet", 7},
      {"IncreaseExtraTime", [] { return GameData::IncreaseExtraTime(2); }, "timeBooster", 5},
      {"SetTimeBooster", [] { return GameData::SetTimeBooster(1); }, "timeBooster", 1},
      {"AddSpendCredits", [] { return GameData::AddSpendCredits(90); }, "spendCredits", 90},
      {"SetSpendCredits", [] { return GameData::SetSpendCredits(10); }, "spendCredits", 10},
      {"SetTrackFacebookSpendCredits", GameData::SetTrackFacebookSpendCredits,
       "DidTrackFacebookSpendCredits", 1},
      {"IncreaseStarMultipleCount", [] { return GameData::IncreaseStarMultipleCount(1); },
       "StarMultipleCount", 4},
      {"ResetStarMultipleCount", GameData::ResetStarMultipleCount, "StarMultipleCount", 3},
      {"FinishTutorial", GameData::FinishTutorial, "finishTut", 1},
      {"ClearTutorialData", GameData::ClearTutorialData, "finishTut", 0},
      {"FirstSplash", GameData::FirstSplash, "firstSplash", 0},
      {"LoginLB", GameData::LoginLB, "isLoginLB", 1},
      {"NotLoginLB", GameData::NotLoginLB, "isLoginLB", 0},
      {"SetIsSound(0)", [] { return GameData::SetIsSound(0); }, "sound", 0},
      {"SetIsViBrate(0)", [] { return GameData::SetIsViBrate(0); }, "vibrate", 0},
      {"SaveUsedToUsedHint", GameData::SaveUsedToUsedHint, "usedHint", 1},
      {"SaveUsedTouseFreeze", GameData::SaveUsedTouseFreeze, "usedFreeze", 1},
      {"ShowFreezeBoosterAnim", GameData::ShowFreezeBoosterAnim, "FreezeBoosterAnim", 1},
      {"SetOldUser", GameData::SetOldUser, "isOld", 1},
      {"SetAutoFill(0)", [] { return GameData::SetAutoFill(0); }, "autoFill", 0},
      {"SetLiveMode(0)", [] { return GameData::SetLiveMode(0); }, "liveMode", 0},
      {"ShareFacebook", GameData::ShareFacebook, "sharedFacebook", 1},
      {"ShareTwitter", GameData::ShareTwitter, "sharedTwitter", 1},
  };
  for (const auto& row : rows) {
    EXPECT_TRUE(row.write()) << row.what;
    // INT_MIN is no row's expected value, so a key that is absent or holds another type cannot
    // pass by accident.
    EXPECT_EQ(PlayerPrefs::GetInt(row.key, INT_MIN), row.expected) << row.what;
  }
  EXPECT_TRUE(events().empty());
}

TEST_F(GameDataTest, LevelAdvanceClearsTheFailCounterAndChestsFollowTheirArithmetic) {
  GameData::SetLevelFailCount(3);
  GameData::SetCurrentLevel(8);
  EXPECT_TRUE(GameData::IncreaseLevel());
  EXPECT_EQ(GameData::GetCurrentLevel(), 9);
  EXPECT_EQ(GameData::GetLevelFailCount(), 0);

  // Star chest: stars saturate at 1000.
  PlayerPrefs::SetInt("StarChestProgress", 900);
  // 900 + 300 would be 1200; the sum is cut to 1000.
  GameData::IncreaseStarChestProgress(300);
  EXPECT_EQ(GameData::GetStarChestProgress(), 1000);

  // Level chest at L = 9 (shown 10) with N = 2: the next is ready at shown level 15.
  PlayerPrefs::SetInt("LevelChestReward", 2);
  EXPECT_TRUE(GameData::OnClaimLevelChest());
  // The claim is made at shown level 10, which is 2 * 5, and the next chest number is 3, ready at
  // 3 * 5 = 15.
  EXPECT_EQ(GameData::GetLevelChestRewardNext(), 3);
  // At L = 14 with N = 2 the blocks passed are not kept: the next is at shown level 20.
  GameData::SetCurrentLevel(14);
  PlayerPrefs::SetInt("LevelChestReward", 2);
  GameData::OnClaimLevelChest();
  // Adding one to the stored 2 would give 3. The result is 4, so the next chest is worked out from
  // the level reached: shown level 15 is already 3 * 5, which leaves 20 as the next.
  EXPECT_EQ(GameData::GetLevelChestRewardNext(), 4);
  // Counts the two claims made, not the chest number, which moved by two in the second claim.
  EXPECT_EQ(PlayerPrefs::GetInt("ClaimLevelChestTime"), 2);
}

TEST_F(GameDataTest, CoinChangesQueueSpendOrEarnEvents) {
  // A change of zero succeeds and still queues an earn event, with value 0, so three events are
  // expected below.
  EXPECT_TRUE(GameData::IncreaseGem(0, "Unknown"));
  EXPECT_TRUE(GameData::IncreaseGem(250, "Unknown"));
  EXPECT_TRUE(GameData::IncreaseGem(-90, "ShopHint"));
  EXPECT_EQ(GameData::GetGem(), 160);
  ASSERT_EQ(events().size(), 3u);
  // The values are 64-bit (0LL) because the comparison covers the type held as well as the number.
  // Comparing the whole map also proves that an earn event carries no item name.
  const AnalyticsParams earnZero = {{"virtual_currency_name", std::string("coin")}, {"value", 0LL}};
  EXPECT_EQ(events()[0].name, "earn_virtual_currency");
  EXPECT_EQ(events()[0].params, earnZero);
  EXPECT_EQ(events()[1].params.at("value"), AnalyticsValue(250LL));
  // The amount is sent as positive 90 although the change was -90; the event name carries the
  // direction.
  const AnalyticsParams spend = {{"virtual_currency_name", std::string("coin")},
                                 {"value", 90LL},
                                 {"item_name", std::string("ShopHint")}};
  EXPECT_EQ(events()[2].name, "spend_virtual_currency");
  EXPECT_EQ(events()[2].params, spend);
  EXPECT_EQ(events()[2].path, AnalyticsPath::General);
}

TEST_F(GameDataTest, ChestClaimAndSessionMilestonesAreSentOnlyAtTheirCounts) {
  std::vector<std::string> expected;
  // Runs past the last milestone on purpose: claims 4, 8, 12, 16 and 20 send an event, while 24 is
  // a multiple of 4 and must not.
  for (int claim = 1; claim <= 24; ++claim) {
    // The chest is filled again before each claim, as the claim empties it.
    PlayerPrefs::SetInt("StarChestProgress", 1000);
    ASSERT_TRUE(GameData::ResetStarChestProgress());
    EXPECT_EQ(GameData::GetStarChestProgress(), 0);
    if (claim % 4 == 0 && claim <= 20)
      expected.push_back("ua_claim_star_chest_" + std::to_string(claim));
  }
  // The same idea with a step of 2 and an end at 10. Claim 11 only shows that counting goes on
  // after the last milestone.
  for (int claim = 1; claim <= 11; ++claim) {
    ASSERT_TRUE(GameData::OnClaimLevelChest());
    if (claim % 2 == 0 && claim <= 10)
      expected.push_back("ua_claim_level_chest_" + std::to_string(claim));
  }
  // Compares order as well as content: five star chest events, then five level chest events, with
  // nothing between them.
  EXPECT_EQ(EventNames(), expected);
  EXPECT_EQ(PlayerPrefs::GetInt("ClaimStarChestTime"), 24);
  EXPECT_EQ(PlayerPrefs::GetInt("ClaimLevelChestTime"), 11);

  // Drops the chest events so that the session event is the only one left to count.
  TrackingManager::I()->ClearRecorded();
  // Six sessions go one past the milestone, so the single event must come from the fifth and not
  // be repeated by the sixth.
  for (int i = 0; i < 6; ++i) GameData::IncreaseSession();
  EXPECT_EQ(GameData::GetSessions(), 6);
  ASSERT_EQ(events().size(), 1u);
  EXPECT_EQ(events()[0].name, "user_play_SS5");
  EXPECT_EQ(events()[0].path, AnalyticsPath::AnalyticsDirect);
}

TEST_F(GameDataTest, SpendCreditsMilestoneIsSentOnceWhenPurchasesReach300) {
  PlayerPrefs::SetInt("diamond", 1000);
  auto buyHint = [] {
    // The first argument holds the price, the item and the reason; the callback hands over the
    // goods as part of the same purchase.
    return GameData::SpendCoins({90, "ShopHint", "BuyHint"},
                                [] { return GameData::IncreaseHint(3); });
  };
  // Purchases queue ordinary spend events too, so only those on the social path are counted.
  auto social = [this] {
    int n = 0;
    for (const auto& e : events()) n += e.path == AnalyticsPath::SocialDirect;
    return n;
  };
  // 90 + 90 + 110 = 290: no milestone yet.
  ASSERT_TRUE(buyHint());
  ASSERT_TRUE(buyHint());
  ASSERT_TRUE(GameData::SpendCoins({110, "Continue", "TimeUp"}));
  EXPECT_EQ(GameData::GetSpendCredits(), 290);
  EXPECT_EQ(social(), 0);
  // A level skip spends coins without counting towards the milestone.
  ASSERT_TRUE(GameData::SpendCoins({100, "SkipLevel", ""}, GameData::IncreaseLevel));
  // Still 290 and not 390, although 100 coins were spent. If the skip counted, the milestone would
  // already have been sent.
  EXPECT_EQ(GameData::GetSpendCredits(), 290);
  EXPECT_EQ(GameData::GetCurrentLevel(), 1);
  // The purchase that reaches 300 sends it, with that purchase's reason and price.
  ASSERT_TRUE(buyHint());
  // 290 + 90 = 380 passes 300 without hitting it exactly, so the check cannot be for equality.
  ASSERT_EQ(social(), 1);
  // Refers into the live event list, so it must be read before the next purchase adds events and
  // possibly moves them. Being last also shows that the milestone follows the purchase's own
  // events.
  const AnalyticsEvent& credits = events().back();
  EXPECT_EQ(credits.name, "fb_mobile_spent_credits");
  EXPECT_EQ(credits.valueToSum, 90.0);
  EXPECT_EQ(credits.params, (AnalyticsParams{{"reason", std::string("BuyHint")}}));
  EXPECT_TRUE(GameData::DidTrackFacebookSpendCredits());
  ASSERT_TRUE(buyHint());
  // The total is now 470 and still above 300, but the stored flag keeps the event from being sent
  // again.
  EXPECT_EQ(social(), 1);
  // Four hint purchases, one continue and one skip: 1000 - 360 - 110 - 100 = 430.
  EXPECT_EQ(GameData::GetGem(), 1000 - 90 * 4 - 110 - 100);
  EXPECT_EQ(GameData::GetHint(), 5 + 3 * 4);

  // Not enough coins: nothing changes and nothing is sent.
  PlayerPrefs::SetInt("diamond", 89);
  // The balance is 89, one coin short of the price of 90, which tests the limit itself.
  size_t before = events().size();
  EXPECT_FALSE(buyHint());
  EXPECT_EQ(GameData::GetGem(), 89);
  // The goods callback must have no effect when the purchase is turned down: 17 is the count from
  // before.
  EXPECT_EQ(GameData::GetHint(), 17);
  EXPECT_EQ(events().size(), before);
}

// A change of several keys that fails at its last write leaves every key as it was
// and sends nothing: the store's transaction undoes the writes already made.
// A change of several keys whose write is refused half-way never lands half on disk:
// it stays whole in memory (the game goes on with it, and the store reports the
// refusal) and lands whole at the next save point once the disk takes it.
TEST_F(GameDataTest, MultiKeyChangesFailingHalfWayLandWholeLater) {
  // One change to try: `setup` stores the starting values, writes of `failingKey` are then
  // refused, and `change` must write that key along with others.
  struct Case {
    const char* what;
    std::function<void()> setup;
    const char* failingKey;
    std::function<bool()> change;
  };
  // The same purchase serves three cases, each refusing a different key that it writes.
  auto failingCredits = [] {
    return GameData::SpendCoins({90, "ShopHint", "BuyHint"},
                                [] { return GameData::IncreaseHint(3); });
  };
  const std::vector<Case> cases = {
      {"purchase, spend total refused", [] { PlayerPrefs::SetInt("diamond", 500); }, "spendCredits",
       failingCredits},
      {"purchase, milestone flag refused",
       [] {
         PlayerPrefs::SetInt("diamond", 500);
         // 250 + 90 = 340 passes 300, so this purchase also writes the milestone flag. From a
         // total of 0 the flag would not be written and nothing would be refused.
         PlayerPrefs::SetInt("spendCredits", 250);
       },
       "DidTrackFacebookSpendCredits", failingCredits},
      {"purchase, goods refused", [] { PlayerPrefs::SetInt("diamond", 500); }, "hint",
       failingCredits},
      {"skip with coins, level refused", [] { PlayerPrefs::SetInt("diamond", 500); }, "level",
       [] {
         return GameData::SpendCoins({100, "SkipLevel", ""}, GameData::IncreaseLevel);
       }},
      {"level advance", [] { PlayerPrefs::SetInt("levelFailCount", 2); }, "level",
       GameData::IncreaseLevel},
      {"star chest claim",
       [] {
         PlayerPrefs::SetInt("StarChestProgress", 1000);
         // The claim both empties the chest and raises this count from 3 to 4, so a refused count
         // must keep the full chest on disk as well.
         PlayerPrefs::SetInt("ClaimStarChestTime", 3);
       },
       "ClaimStarChestTime", GameData::ResetStarChestProgress},
      {"level chest claim",
       [] {
         PlayerPrefs::SetInt("level", 9);
         PlayerPrefs::SetInt("ClaimLevelChestTime", 1);
       },
       "ClaimLevelChestTime", GameData::OnClaimLevelChest},
      {"pack unlock",
       [] {
         PlayerPrefs::SetInt("totalPack", 9);
         // Nine packs and a progress of 10 make the tenth pack due, and unlocking it also stores
         // 40 as the unlock level.
         PlayerPrefs::SetInt("levelProgressUnlockPack", 10);
       },
       "NearestLevelUnlockPack", [] { return !NewPackController::UnlockNextPack(40).empty(); }},
  };
  for (const auto& c : cases) {
    testing_support::TempDir dir;
    // Declared after the folder, so the store is closed before the folder goes away. From here on
    // PlayerPrefs, and with it GameData, uses this store.
    data_test::FailingPrefs prefs(dir.path());
    // Must come before the refusals start, or the starting values of the refused key would not
    // reach the disk either.
    c.setup();
    prefs.FailWritesOf(c.failingKey);
    auto before = data_test::Snapshot(prefs.store());
    // Reports success although the disk refused the write, because the change holds in memory.
    EXPECT_TRUE(c.change()) << c.what;
    auto after = data_test::Snapshot(prefs.store());
    // Guards the test itself: a change that did nothing would pass the disk check below.
    EXPECT_NE(after, before) << c.what;
    // Compares every key on disk, so keys whose own writes were not refused must be unchanged too.
    EXPECT_EQ(prefs.OnDisk(), before) << c.what;
    EXPECT_NE(prefs.store().status().problem, engine::PrefStore::WriteProblem::None) << c.what;
    // The save point tries again while the refusals are still in place, so it has to report
    // failure and keep the change for later.
    EXPECT_FALSE(GameData::SavePoint()) << c.what;
    prefs.StopFailing();
    EXPECT_TRUE(GameData::SavePoint()) << c.what;
    // The disk now equals the memory snapshot taken right after the change, so nothing was lost or
    // applied twice while waiting.
    EXPECT_EQ(prefs.OnDisk(), after) << c.what;
  }
}

}  // namespace
