/*
 * Checks that pausing holds the level and that each way out of the pause popup takes effect once.
 * The tests open the popup through the real button or the back key, choose a way out, and keep
 * pressing while the popup shrinks away. Results are read from the popup list, the current state,
 * ad requests and tracked events. Those counters add up over a test, so where several runs share a
 * world they are compared as differences.
 */
#include <gtest/gtest.h>

#include "core/LevelHelper.h"
#include "engine/ui/RectTransform.h"
#include "screens/StateBoosterSelection.h"
#include "screens/StatePause.h"
#include "services/analytics/TrackingManager.h"
#include "tests/screens/ScreensFixture.h"

#include <string>

namespace screens_test {
namespace {

using Pelorin::Ads::AdsLimiter;

class PauseTest : public ScreensTest {
 protected:
  void OpenPause() {
    TapOn("Game", "ButtonPause");
    world.AdvanceSeconds(0.5);
    ASSERT_EQ(states->TopPopup(), "Pause");
  }
  // Counts the recorded events of that name so far; each match adds 1, since a bool converts to 0
  // or 1.
  int Events(const std::string& name) {
    int n = 0;
    for (auto& e : TrackingManager::I()->recorded()) n += e.name == name;
    return n;
  }
  // Every button of the popup and the back key in turn, a press every other frame, for as
  // long as the popup shrinks away (the home screen's state change drops the shield before
  // the popup has gone).
  int HammerWhileClosing() {
    const char* presses[] = {"ButtonResume", "ButtonRestart", "ButtonHome", "ButtonClose", "back"};
    int n = 0;
    // Cycles through the five presses until the popup is gone. The limit of 200 ends the loop if
    // it never closes, and the returned count shows how many presses really landed in the closing
    // phase.
    for (; states->IsPopupShowing("Pause") && n < 200; ++n) {
      EXPECT_TRUE(Screen("Pause")->GetComponent<StatePause>()->IsClosing());
      std::string press = presses[n % 5];
      if (press == "back")
        PressBack();
      else
        TapOn("Pause", press);
    }
    return n;
  }
  // Returns without waiting for the popup to close, so that the caller can press again during the
  // closing.
  void Choose(const std::string& button) { TapOn("Pause", button); }
};

TEST_F(PauseTest, ThePauseButtonFreezesTheLevelAndTheComboBarAndSavesTheLevel) {
  StartLevel(2);
  // Gives the bar a running combo, so that there is a changing value for the pause to hold.
  bar->IncreaseCombo();
  world.AdvanceSeconds(1);
  OpenPause();
  EXPECT_TRUE(gm->DisableTouch());
  EXPECT_TRUE(GameData::HasSaveGame());
  float held = bar->fill;
  float time = clock->RemainTime();
  world.AdvanceSeconds(3);
  // Compared exactly: three seconds under the popup may not move the bar or the clock at all.
  EXPECT_EQ(bar->fill, held);
  EXPECT_EQ(clock->RemainTime(), time);
  EXPECT_FALSE(Child(Screen("Game"), "TRButton")->activeSelf()) << "hidden under a popup";
}

TEST_F(PauseTest, OnTheTutorialLevelThePauseButtonDoesNothingAndTheClockIsHidden) {
  StartLevel(0);
  TapOn("Game", "ButtonPause");
  world.AdvanceSeconds(0.5);
  EXPECT_TRUE(states->showingPopups().empty());
  EXPECT_FALSE(gm->DisableTouch());
  engine::Vec2 min = game->TransformTimeProgress->anchorMin();
  // Anchors are fractions of the parent, so adding 1 to y lifts the panel by the parent's full
  // height and out of view.
  EXPECT_FLOAT_EQ(min.y, game->TransformTimeProgressAnchorMin.y + 1) << "one parent height up";
}

// Each way out is taken once, whether or not an interstitial comes first, however often
// the buttons and the back key are pressed while the popup shrinks away (the state
// change to the home screen drops the shield before the popup has gone).
TEST_F(PauseTest, EachWayOutActsOnceHoweverOftenThePopupIsTappedWhileItLeaves) {
  for (bool ads : {false, true}) {
    for (const char* way : {"ButtonResume", "ButtonRestart", "ButtonHome"}) {
      SCOPED_TRACE(std::string(way) + (ads ? " with an ad" : ""));
      // All six runs share one world, and the previous one may have ended at home or under the
      // booster selection, so that is cleared first.
      if (states->CurrentStateName() != "Game" || !states->showingPopups().empty()) {
        states->ExitPopUpAll();
        world.AdvanceSeconds(0.5);
      }
      StartLevel(3);
      // The timer decides whether an interstitial is due: 1000 lets one come, 0 holds it back.
      AdsLimiter::TimerForNextInterTime = ads ? 1000 : 0;
      int closeAds = Requests("PauseClose"), homeAds = Requests("PauseHome");
      int restarts = Events("PAUSE_RESTART"), selections = Opened("StateBoosterSelect");
      OpenPause();
      Choose(way);
      // Ten presses are two full rounds of the five, enough for every button and the back key to
      // have been tried twice.
      EXPECT_GE(HammerWhileClosing(), 10);
      world.AdvanceSeconds(0.5);
      std::string w = way;
      EXPECT_EQ(Requests("PauseClose") - closeAds, ads && w == "ButtonResume" ? 1 : 0);
      EXPECT_EQ(Requests("PauseHome") - homeAds, ads && w == "ButtonHome" ? 1 : 0);
      // Restart is tracked and opens the selection once, and it asks for neither pause ad even
      // when one is due.
      EXPECT_EQ(Events("PAUSE_RESTART") - restarts, w == "ButtonRestart" ? 1 : 0);
      EXPECT_EQ(Opened("StateBoosterSelect") - selections, w == "ButtonRestart" ? 1 : 0);
      EXPECT_EQ(states->CurrentStateName(), w == "ButtonHome" ? "Home" : "Game");
      if (w == "ButtonResume") {
        EXPECT_TRUE(states->showingPopups().empty());
        EXPECT_FALSE(gm->DisableTouch());
      } else if (w == "ButtonRestart") {
        EXPECT_EQ(states->TopPopup(), "StateBoosterSelect") << "closed by a second tap";
        EXPECT_TRUE(CanvasEnabled("StateBoosterSelect"));
        EXPECT_TRUE(gm->DisableTouch()) << "resumed by a second tap";
      } else {
        EXPECT_TRUE(gm->DisableTouch()) << "resumed by a second tap";
        EXPECT_TRUE(states->showingPopups().empty());
        EXPECT_TRUE(logic()->DragableObjects().empty()) << "the level was left";
        EXPECT_TRUE(GameData::HasSaveGame()) << "home keeps the level to resume";
      }
    }
  }
}

TEST_F(PauseTest, TheBackKeyPausesAndOnThePopupGoesHomeThroughAnInterstitial) {
  StartLevel(3);
  PressBack();
  world.AdvanceSeconds(0.5);
  ASSERT_EQ(states->TopPopup(), "Pause");
  AdsLimiter::TimerForNextInterTime = 1000;
  PressBack();
  world.AdvanceSeconds(0.6);
  EXPECT_EQ(Requests("PauseHome"), 1);
  EXPECT_EQ(states->CurrentStateName(), "Home");
}

TEST_F(PauseTest, RestartGoesThroughTheBoosterSelectionAndStartsTheLevelAsARestart) {
  StartLevel(3, 8);
  GameLogicController::ObjectCountToSubtract = 3;  // relief left from an earlier failure
  OpenPause();
  Choose("ButtonRestart");
  // Checked before any time passes, so the relief has to be cleared by the tap itself and not by
  // the later restart.
  EXPECT_EQ(GameLogicController::ObjectCountToSubtract, 0) << "a restart here earns no relief";
  EXPECT_TRUE(StateBoosterSelection::OpenWhenRestart);
  world.AdvanceSeconds(0.6);
  // Taken before Play is pressed, so the difference measured below belongs to the restart alone.
  int startIndex = GameData::GetCurrentStartIndex();
  TapOn("StateBoosterSelect", "ButtonPlay");
  TapOn("StateBoosterSelect", "ButtonPlay");  // once is enough
  world.AdvanceSeconds(0.6);
  EXPECT_TRUE(states->showingPopups().empty());
  EXPECT_EQ(states->CurrentStateName(), "Game");
  EXPECT_FALSE(StateBoosterSelection::OpenWhenRestart);
  // The restarted level takes the regular object count for index 3, not the 8 this test passed to
  // its first start.
  int pairs = LevelHelper::GetObjectCountByLevel(3);
  EXPECT_EQ(gm->ObjectCount(), pairs);
  // A start moves the index on by half the object count. With 20 objects that is 10, and a second
  // restart from the repeated tap would make it 20.
  EXPECT_EQ(GameData::GetCurrentStartIndex(), startIndex + pairs / 2)
      << "one restart, counted once";
}

}  // namespace
}  // namespace screens_test
