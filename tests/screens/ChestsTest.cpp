#include <gtest/gtest.h>

#include "data/ChestReward.h"
#include "data/GameData.h"
#include "engine/storage/PrefStore.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/HomeChests.h"
#include "screens/StateHome.h"
#include "screens/StateOpenChest.h"
#include "services/analytics/TrackingManager.h"
#include "tests/screens/ScreensFixture.h"

#include <string>
#include <vector>

namespace screens_test {
namespace {

using engine::PlayerPrefs;

class ChestsTest : public ScreensTest {
 protected:
  HomeChests* chests() { return Screen("Home")->GetComponent<HomeChests>(); }
  StateOpenChest* popup() { return Popup<StateOpenChest>("OpenChest"); }
  // The home screen entered again, as after a level.
  void EnterHome() {
    states->FindStateByName("Home")->OnEnter(false);
    world.AdvanceSeconds(0.5);
  }
  bool Shown(const std::string& element) {
    engine::GameObject* go = Child(Screen("Home"), element);
    return go && go->activeInHierarchy();
  }
  bool Sent(const std::string& name) {
    for (const auto& e : TrackingManager::I()->recorded())
      if (e.name == name) return true;
    return false;
  }
};

// Both chests from the stored progress: text, bar, look, pulse and button.
TEST_F(ChestsTest, TheChestsShowTheirProgressAndWakeWhenReady) {
  struct Row {
    int level, next, stars;
    const char* levelText;
    float levelFill;
    bool levelReady;
    const char* starText;
    bool starReady;
  };
  for (const Row& r : std::vector<Row>{{9, 2, 0, "10/10", 1, true, "0/1000", false},
                                       {5, 2, 999, "6/10", 0.2f, false, "999/1000", false},
                                       {0, 1, 1000, "1/5", 0.2f, false, "1000/1000", true},
                                       {14, 2, 5000, "15/10", 1, true, "1000/1000", true},
                                       {3, 1, -3, "4/5", 0.8f, false, "0/1000", false}}) {
    SCOPED_TRACE(r.levelText + std::string(" ") + r.starText);
    PlayerPrefs::SetInt("level", r.level);
    PlayerPrefs::SetInt("LevelChestReward", r.next);
    PlayerPrefs::SetInt("StarChestProgress", r.stars);
    EnterHome();
    EXPECT_EQ(chests()->TextLevelChestProgress->text, r.levelText);
    EXPECT_NEAR(chests()->ImageProgressLevel->fillAmount(), r.levelFill, 1e-5);
    EXPECT_EQ(chests()->ButtonLevelChest->IsInteractable(), r.levelReady);
    EXPECT_EQ(Shown("LevelChestCompletePart"), r.levelReady);
    EXPECT_EQ(Shown("LevelChestIncompletePart"), !r.levelReady);
    EXPECT_EQ(chests()->levelPulsing(), r.levelReady);
    EXPECT_EQ(chests()->TextStarChestProgress->text, r.starText);
    EXPECT_EQ(chests()->ButtonStarChest->IsInteractable(), r.starReady);
    EXPECT_EQ(Shown("StarChestCompletePart"), r.starReady);
    EXPECT_EQ(chests()->starPulsing(), r.starReady);
  }
  // Leaving home stops the pulses.
  states->LoadState("Game");
  world.AdvanceSeconds(0.5);
  EXPECT_FALSE(chests()->starPulsing());
  EXPECT_FALSE(chests()->levelPulsing());
}

// A tap on a ready chest consumes it and opens the chest popup with the reward stored
// for it; Claim — the only way out, tapped twice — grants that reward once, says which
// chest it was, and the coins fly to the home counter.
TEST_F(ChestsTest, AClaimedChestGrantsTheRewardShownOnceAndTheCoinsFlyHome) {
  PlayerPrefs::SetInt("StarChestProgress", 1000);
  PlayerPrefs::SetInt("diamond", 5);
  EnterHome();
  TapOn("Home", "ButtonStarChest");
  world.AdvanceSeconds(0.3);
  ASSERT_EQ(states->TopPopup(), "OpenChest");
  EXPECT_EQ(GameData::GetStarChestProgress(), 0);
  auto pending = GameData::GetPendingChestReward();
  ASSERT_TRUE(pending.has_value());
  EXPECT_TRUE(pending->isStarChest);
  EXPECT_EQ(popup()->reward(), *pending);
  // The chest bursts open and shows the reward; the touches wait for it.
  EXPECT_TRUE(popup()->_canvasGroup->blocksRaycasts == false);
  world.AdvanceSeconds(1);
  EXPECT_TRUE(popup()->_canvasGroup->blocksRaycasts);
  EXPECT_EQ(popup()->TextCoinQuanlity->text, "+" + std::to_string(pending->coins));
  int shownBoosters = 0;
  for (auto* icon : {&popup()->Hint, &popup()->Freeze, &popup()->Magnet, &popup()->ExtraTime})
    shownBoosters += (*icon)->activeInHierarchy();
  EXPECT_EQ(shownBoosters, pending->caseIndex == 1 ? 2 : 1);
  PressBack();
  EXPECT_EQ(states->TopPopup(), "OpenChest");

  int hints = GameData::GetHint(), freezes = GameData::GetFreeze(), magnets = GameData::GetMagnet(),
      times = GameData::GetTimeBooster();
  TapOn("OpenChest", "ButtonClaim");
  TapOn("OpenChest", "ButtonClaim");
  world.AdvanceSeconds(0.1);
  EXPECT_EQ(GameData::GetGem(), 5 + pending->coins);
  EXPECT_EQ(GameData::GetHint(), hints + pending->hint);
  EXPECT_EQ(GameData::GetFreeze(), freezes + pending->freeze);
  EXPECT_EQ(GameData::GetMagnet(), magnets + pending->magnet);
  EXPECT_EQ(GameData::GetTimeBooster(), times + pending->extraTime);
  EXPECT_FALSE(GameData::HasPendingChestReward());
  EXPECT_TRUE(Sent("ClaimStarChest"));
  // The home counter counts up from the old balance to the new one.
  auto* home = states->stateHome.get();
  EXPECT_EQ(home->CoinQuanlity->text, "5");
  world.AdvanceSeconds(2);
  EXPECT_EQ(home->CoinQuanlity->text, std::to_string(5 + pending->coins));
  EXPECT_FALSE(states->IsPopupShowing("OpenChest"));
  EXPECT_EQ(Opened("OpenChest"), 1);
}

// A reward drawn but never claimed (the game was closed or killed in the popup) is
// offered again as soon as the home screen is in front — the same one, not drawn anew —
// and a stored reward out of the rule shows and grants only what the rule allows.
TEST_F(ChestsTest, ARewardLeftPendingIsOfferedAgainUnchangedAndReadSanely) {
  struct Case {
    const char* text;
    int coins, boosters;
  };
  for (const Case& c : std::vector<Case>{
           {R"({"chest":"level","coins":11,"hint":0,"freeze":2,"magnet":0,"extraTime":0})", 11, 2},
           {R"({"chest":"star","coins":99999,"hint":50,"freeze":0,"magnet":-4,"extraTime":7})", 19, 2}}) {
    SCOPED_TRACE(c.text);
    PlayerPrefs::SetInt("diamond", 0);
    int boosters = GameData::GetHint() + GameData::GetFreeze() + GameData::GetMagnet() + GameData::GetTimeBooster();
    PlayerPrefs::SetString("PendingChestReward", c.text);
    ChestReward expected = *ChestReward::FromText(c.text);
    world.AdvanceSeconds(1.5);
    ASSERT_EQ(states->TopPopup(), "OpenChest");
    EXPECT_EQ(popup()->reward(), expected);
    EXPECT_EQ(popup()->TextCoinQuanlity->text, "+" + std::to_string(c.coins));
    TapOn("OpenChest", "ButtonClaim");
    world.AdvanceSeconds(2);
    EXPECT_EQ(GameData::GetGem(), c.coins);
    EXPECT_EQ(GameData::GetHint() + GameData::GetFreeze() + GameData::GetMagnet() + GameData::GetTimeBooster(),
              boosters + c.boosters);
    EXPECT_FALSE(states->IsPopupShowing("OpenChest"));
  }
  // An unreadable record is dropped, not offered forever.
  PlayerPrefs::SetString("PendingChestReward", "{broken");
  world.AdvanceSeconds(1);
  EXPECT_FALSE(states->IsPopupShowing("OpenChest"));
  EXPECT_FALSE(GameData::HasPendingChestReward());
}

// The level chest opens from the same rule; claiming it sets the next one five levels on.
TEST_F(ChestsTest, TheLevelChestOpensLikeTheStarChestAndMovesOnByFiveLevels) {
  PlayerPrefs::SetInt("level", 9);
  PlayerPrefs::SetInt("LevelChestReward", 2);
  EnterHome();
  TapOn("Home", "ButtonLevelChest");
  TapOn("Home", "ButtonLevelChest");
  world.AdvanceSeconds(1.5);
  ASSERT_EQ(states->TopPopup(), "OpenChest");
  EXPECT_FALSE(popup()->reward().isStarChest);
  EXPECT_EQ(GameData::GetLevelChestRewardNext(), 3);
  EXPECT_EQ(PlayerPrefs::GetInt("ClaimLevelChestTime"), 1);
  TapOn("OpenChest", "ButtonClaim");
  world.AdvanceSeconds(2);
  EXPECT_TRUE(Sent("ClaimLevelChest"));
  EXPECT_EQ(chests()->TextLevelChestProgress->text, "10/15");
  EXPECT_FALSE(chests()->ButtonLevelChest->IsInteractable());
}

}  // namespace
}  // namespace screens_test
