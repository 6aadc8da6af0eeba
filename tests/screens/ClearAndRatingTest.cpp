#include <gtest/gtest.h>

#include "data/NewPackController.h"
#include "engine/platform/Shell.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "screens/StateClear.h"
#include "services/platform/RatingCotroller.h"
#include "tests/screens/LevelEndFixture.h"

namespace screens_test {
namespace {

class ClearTest : public LevelEndTest {
 protected:
  // The clear popup over a level, with every pack unlocked unless told otherwise (no
  // progress animation holds the buttons back).
  void OpenClear(int currentLevel = 5, bool packLeft = false) {
    StartLevel(2);
    gm->SetCurrentLevel(currentLevel);
    GameData::SetCurrentLevel(currentLevel + 1);
    engine::PlayerPrefs::SetInt(NewPackController::totalPackUnlockKey, packLeft ? 0 : 10);
    states->LoadPopup("Clear");
    world.AdvanceSeconds(0.5);
  }
  void CloseAll() {
    states->ExitPopUpAll();
    world.AdvanceSeconds(0.6);
  }
  StateClear* clear() { return Popup<StateClear>("Clear"); }
  std::vector<std::string> Urls() { return world.scene().GetSystem<engine::Shell>().OpenedUrls(); }
};

TEST_F(ClearTest, AReadyChestHidesNextSoThePlayerGoesHome) {
  struct Case {
    int starProgress, levelChestNext, storedLevel;
    bool ready;
  } cases[] = {{999, 3, 6, false}, {1000, 3, 6, true}, {0, 2, 9, true}, {0, 2, 8, false}};
  for (const Case& c : cases) {
    engine::PlayerPrefs::SetInt("StarChestProgress", c.starProgress);
    engine::PlayerPrefs::SetInt("LevelChestReward", c.levelChestNext);
    GameData::SetCurrentLevel(c.storedLevel);
    EXPECT_EQ(StateClear::IsChestReady(), c.ready) << c.starProgress << " " << c.storedLevel;
  }
  engine::PlayerPrefs::SetInt("StarChestProgress", 1000);
  OpenClear();
  EXPECT_FALSE(Shown("Clear", "ButtonNext"));
  EXPECT_TRUE(Shown("Clear", "TextReward"));
  Tap2("Clear", "ButtonHome");
  world.AdvanceSeconds(1);
  EXPECT_EQ(states->CurrentStateName(), "Home");
  EXPECT_LE(Requests("WinHome"), 1);
}

// The pack progress counts up by one level's worth; both buttons are dead until it ends.
TEST_F(ClearTest, TheProgressAnimationHoldsBothButtonsBack) {
  engine::PlayerPrefs::SetInt(NewPackController::levelProgressUnlockPackKey, 3);
  engine::PlayerPrefs::SetInt(NewPackController::totalPackUnlockKey, 3);  // 10 levels a pack
  StartLevel(2);
  states->LoadPopup("Clear");
  world.AdvanceSeconds(0.2);
  EXPECT_EQ(clear()->ProgressText->text, "20%");
  world.AdvanceSeconds(0.3);
  TapOn("Clear", "ButtonNext");  // the popup is open, the progress still counts
  world.AdvanceSeconds(0.2);
  EXPECT_EQ(states->showingPopups(), std::vector<std::string>{"Clear"});
  world.AdvanceSeconds(1.0);
  EXPECT_EQ(clear()->ProgressText->text, "30%");
  TapOn("Clear", "ButtonNext");
  world.AdvanceSeconds(0.6);
  EXPECT_EQ(states->TopPopup(), "StateBoosterSelect");
  EXPECT_EQ(StateClear::Nearest(37.5), 38);
  EXPECT_EQ(StateClear::Nearest(12.5), 12);
}

// The rating request: after the second level or the second clear of a run, never once
// rated, at most once a day; either answer goes on to the booster selection.
TEST_F(ClearTest, TheRatingRequestConditions) {
  struct Case {
    int currentLevel;
    bool rated, shownToday;
    bool due;
  } cases[] = {{1, false, false, true}, {1, true, false, false}, {1, false, true, false}, {4, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.currentLevel) + (c.rated ? " rated" : "") + (c.shownToday ? " today" : ""));
    engine::PlayerPrefs::SetInt(RatingCotroller::KEY_RATE, c.rated ? 1 : 0);
    engine::PlayerPrefs::DeleteKey("RateShow");
    if (c.shownToday) TimeFromEventHelper::OnEventExecute("RateShow");
    OpenClear(c.currentLevel);
    if (clear()->count() == 2) continue;  // the second entry of the run is due by count
    int before = Opened("Rating") + Opened("StateBoosterSelect");
    Tap2("Clear", "ButtonNext");
    world.AdvanceSeconds(0.6);
    EXPECT_EQ(states->TopPopup(), c.due ? "Rating" : "StateBoosterSelect");
    EXPECT_EQ(Opened("Rating") + Opened("StateBoosterSelect"), before + 1);
    CloseAll();
  }
}

TEST_F(ClearTest, RatingEitherWayLeadsToTheBoosterSelectionAndRateIsStoredOnce) {
  for (const char* answer : {"ButtonLater", "ButtonRate", "ButtonRate"}) {
    SCOPED_TRACE(answer);
    states->LoadPopup("Rating");
    world.AdvanceSeconds(0.5);
    Tap2("Rating", answer);
    world.AdvanceSeconds(0.6);
    EXPECT_EQ(states->showingPopups(), std::vector<std::string>{"StateBoosterSelect"});
    CloseAll();
  }
  EXPECT_EQ(Urls(), (std::vector<std::string>(2, RatingCotroller::StoreLink())));
  EXPECT_TRUE(RatingCotroller::isRated());
  EXPECT_EQ(RatingCotroller::StoreLink(), "https://store.twinfall.example/app/com.twinfall.game");
}

TEST_F(ClearTest, HomeAfterTheFirstTwoLevelsNeverAsksForAnAd) {
  for (int level : {0, 1}) {
    OpenClear(level);
    TapOn("Clear", "ButtonHome");
    world.AdvanceSeconds(1);
    EXPECT_EQ(states->CurrentStateName(), "Home");
  }
  EXPECT_EQ(Requests("WinHome"), 0);
}

}  // namespace
}  // namespace screens_test
