/*
 * Checks what the fail popup offers after a lost level and what each way out does to the stored
 * progress. Remote settings, the stored fail count and the day's free-skip record decide whether
 * the skip or the home button is shown, so the tests set them before the popup opens. Opening the
 * popup itself adds one failure to the count. The tests then tap skip, restart or home, several
 * times where the effect must happen only once, and read coins, level and relief.
 */
#include <gtest/gtest.h>

#include "core/LevelFailSupporter.h"
#include "engine/ui/Button.h"
#include "screens/StateBoosterSelection.h"
#include "screens/StateFail.h"
#include "tests/screens/LevelEndFixture.h"

namespace screens_test {
namespace {

class FailTest : public LevelEndTest {
 protected:
  // A time-up declined: the fail popup, fully open.
  void Fail(int level = 2) {
    TimeUp(level, 0);
    world.AdvanceSeconds(2.2);
    TapOn("TimeUp", "ButtonNoThanks");
    world.AdvanceSeconds(0.8);
    ASSERT_EQ(states->showingPopups(), std::vector<std::string>{"Fail"});
  }
  StateFail* fail() { return Popup<StateFail>("Fail"); }
};

// When the skip takes the home button's place, and which variant it offers.
TEST_F(FailTest, TheSkipOfferFollowsTheRemoteSwitchTheFailCountAndTheDay) {
  struct Case {
    int enableSkip, minFails, failsBefore;
    bool freeSkipUsedToday;
    bool skip, video;
  } cases[] = {
      {0, 1, 0, false, false, false},  // no skip: home always
      {2, 1, 0, false, true, false},   // coins from the first failure
      {2, 3, 1, false, false, false},  // second failure of three
      {2, 3, 2, false, true, false},   // the third
      {3, 1, 0, false, true, true},    // video, dead until one is ready
      {1, 1, 0, false, true, false},   // free video skip, but no video is ready: coins
      {1, 1, 0, true, true, false},    // free skip used today: coins
  };
  // The rows share one set of stored values, so each row writes everything it depends on and
  // closes its popup before the next one starts.
  for (const Case& c : cases) {
    SCOPED_TRACE("enableSkip " + std::to_string(c.enableSkip) + " min " + std::to_string(c.minFails) +
                 " before " + std::to_string(c.failsBefore));
    FirebaseRemoteConfigMgr::enableSkip = c.enableSkip;
    FirebaseRemoteConfigMgr::minLevelFailCount = c.minFails;
    // The popup counts the present failure before it decides. With a minimum of 3, a stored 1
    // becomes 2 and leaves the home button, while a stored 2 becomes 3 and brings the skip.
    GameData::SetLevelFailCount(c.failsBefore);
    // Removes the record an earlier row may have left; otherwise the free skip would still read as
    // used today.
    engine::PlayerPrefs::DeleteKey("FREE_SKIP_LEVEL");
    if (c.freeSkipUsedToday) TimeFromEventHelper::OnEventExecute("FREE_SKIP_LEVEL");
    states->LoadPopup("Fail");
    world.AdvanceSeconds(0.6);
    EXPECT_EQ(GameData::GetLevelFailCount(), c.failsBefore + 1);
    EXPECT_EQ(Shown("Fail", "ButtonSkip"), c.skip);
    EXPECT_EQ(Shown("Fail", "ButtonHome"), !c.skip);
    if (c.skip) {
      EXPECT_EQ(fail()->isSkipByVideo(), c.video);
      EXPECT_EQ(Shown("Fail", "PanelSkipVideo"), c.video);
      EXPECT_EQ(Shown("Fail", "PanelSkipCoin"), !c.video);
      EXPECT_EQ(fail()->ButtonSkip->IsInteractable(), !c.video) << "no video is ever ready here";
    }
    states->ExitPopUp();
    world.AdvanceSeconds(0.5);
  }
}

// −100 coins and one level, in one write, however often Skip is tapped.
TEST_F(FailTest, ACoinSkipPaysOnceAndAdvancesOneLevel) {
  FirebaseRemoteConfigMgr::enableSkip = 2;
  FirebaseRemoteConfigMgr::minLevelFailCount = 1;
  engine::PlayerPrefs::SetInt("diamond", 250);
  Fail(2);
  Tap2("Fail", "ButtonSkip");
  TapOn("Fail", "ButtonSkip");
  // Read with no time stepped since the taps: 250 - 100 coins, level 2 to 3 and the cleared fail
  // count must already be stored before the popup starts to change.
  EXPECT_EQ(GameData::GetGem(), 150);
  EXPECT_EQ(GameData::GetCurrentLevel(), 3);
  EXPECT_EQ(GameData::GetLevelFailCount(), 0);
  world.AdvanceSeconds(1.5);
  EXPECT_EQ(states->showingPopups(), std::vector<std::string>{"StateBoosterSelect"});
  // Checked again after the transition, so a late second payment or level step would show up here.
  EXPECT_EQ(GameData::GetGem(), 150);
  EXPECT_EQ(GameData::GetCurrentLevel(), 3);
  EXPECT_FALSE(StateBoosterSelection::OpenWhenRestart);
}

TEST_F(FailTest, ACoinSkipWith99CoinsOpensTheShopAndChangesNothing) {
  FirebaseRemoteConfigMgr::enableSkip = 2;
  FirebaseRemoteConfigMgr::minLevelFailCount = 1;
  // One coin below the price of 100. The shop comes on top of the fail popup, which stays open
  // underneath.
  engine::PlayerPrefs::SetInt("diamond", 99);
  Fail(2);
  TapOn("Fail", "ButtonSkip");
  world.AdvanceSeconds(0.5);
  EXPECT_EQ(states->showingPopups(), (std::vector<std::string>{"Fail", "Shop"}));
  EXPECT_EQ(GameData::GetGem(), 99);
  EXPECT_EQ(GameData::GetCurrentLevel(), 2);
}

// Restart asks the failure relief with the objects left; Home clears the relief. Each once.
TEST_F(FailTest, RestartCarriesTheReliefAndHomeClearsIt) {
  Fail();
  // Taken before the tap, because the relief is worked out from the objects still on the board at
  // that moment.
  int left = static_cast<int>(logic()->DragableObjects().size());
  ASSERT_GT(left, 0);
  Tap2("Fail", "ButtonRestart");
  EXPECT_EQ(GameLogicController::ObjectCountToSubtract, LevelFailSupporter::GetObjectWillSubtract(left));
  EXPECT_TRUE(StateBoosterSelection::OpenWhenRestart);
  world.AdvanceSeconds(0.6);
  EXPECT_EQ(states->showingPopups(), std::vector<std::string>{"StateBoosterSelect"});
  EXPECT_EQ(Opened("StateBoosterSelect"), 1);
  // This flag is static and outlives the popup, so it is put back by hand before the second half.
  StateBoosterSelection::OpenWhenRestart = false;
  states->ExitPopUpAll();
  world.AdvanceSeconds(0.5);

  // Starts from a non-zero relief, so that the 0 expected after Home proves it was cleared.
  GameLogicController::ObjectCountToSubtract = 3;
  states->LoadPopup("Fail");
  world.AdvanceSeconds(0.6);
  Tap2("Fail", "ButtonHome");
  EXPECT_EQ(GameLogicController::ObjectCountToSubtract, 0);
  world.AdvanceSeconds(1);
  EXPECT_EQ(states->CurrentStateName(), "Home");
  EXPECT_TRUE(states->showingPopups().empty());
}

TEST_F(FailTest, AHugeStoredFailCountStillShowsASanePopup) {
  FirebaseRemoteConfigMgr::enableSkip = 2;
  // One more failure still fits a 32-bit int, and the count is far above the minimum, so the skip
  // shows. The negative count below leaves the home button in place.
  GameData::SetLevelFailCount(2000000000);
  states->LoadPopup("Fail");
  world.AdvanceSeconds(0.6);
  EXPECT_TRUE(Shown("Fail", "ButtonSkip"));
  GameData::SetLevelFailCount(-7);
  states->ExitPopUp();
  world.AdvanceSeconds(0.5);
  states->LoadPopup("Fail");
  world.AdvanceSeconds(0.6);
  EXPECT_TRUE(Shown("Fail", "ButtonHome"));
}

}  // namespace
}  // namespace screens_test
