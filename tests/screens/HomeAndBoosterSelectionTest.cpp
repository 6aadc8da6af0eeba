/*
 * Covers the booster selection popup and the buttons of the home screen that lead to it or around
 * it. The selection takes its look from the stored level, the stock and a stored choice per
 * booster, and corrects that choice when the booster is locked or used up. Play then consumes the
 * chosen boosters and enters the game, while an empty booster leads to its shop and back. The home
 * tests follow Play into the selection or into a saved level, then the back key and the other
 * buttons.
 */
#include <gtest/gtest.h>

#include "engine/platform/Shell.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/StateBoosterSelection.h"
#include "screens/StateHome.h"
#include "screens/StateShopBooster.h"
#include "screens/StatusPanel.h"
#include "tests/screens/LevelEndFixture.h"

namespace screens_test {
namespace {

class BoosterSelectionTest : public LevelEndTest {
 protected:
  // Level and origin are set before the popup loads, since it decides its look on opening. The
  // origin is a static flag, so writing it on each call keeps one opening from affecting the next;
  // true brings the close button.
  void Open(int storedLevel, bool fromHome = false) {
    GameData::SetCurrentLevel(storedLevel);
    StateBoosterSelection::IsFromHome = fromHome;
    states->LoadPopup("StateBoosterSelect");
    world.AdvanceSeconds(0.5);
  }
  void CloseAll() {
    states->ExitPopUpAll();
    world.AdvanceSeconds(0.6);
  }
  StateBoosterSelection* select() { return Popup<StateBoosterSelection>("StateBoosterSelect"); }
};

// The looks and the stored flag of the magnet by level, stock and stored choice (extra
// time follows the same rules from stored level 19).
TEST_F(BoosterSelectionTest, TheMagnetsLookAndFlagByLevelStockAndChoice) {
  // The level column is the stored one, which is one less than the level shown to the player, so
  // the magnet unlocks at stored level 14. The last two columns tell what opening the popup leaves
  // behind.
  struct Case {
    int level, owned, flag;
    bool locked, active, inactive, outOfStock;
    int flagAfter;
    const char* count;
  } cases[] = {
      {13, 3, 1, true, false, true, false, 0, "3"},   // shown level 14: locked, switched off
      {14, 3, 1, false, true, false, false, 1, "3"},  // shown level 15: the choice holds
      {14, 3, 0, false, false, true, false, 0, "3"},
      {14, 0, 1, false, false, false, true, 0, ""},   // none left: out of stock, no stale count
      {14, -5, 1, false, false, false, true, 0, ""},  // a damaged count reads as none
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " owned " + std::to_string(c.owned));
    GameData::SetMagnet(c.owned);
    engine::PlayerPrefs::SetInt("magnetActive", c.flag);
    Open(c.level);
    EXPECT_EQ(Shown("StateBoosterSelect", "MagnetLockedPart"), c.locked);
    // A locked booster is checked by its locked part and its flag alone; the other columns of that
    // row are not compared.
    if (!c.locked) {
      EXPECT_EQ(Shown("StateBoosterSelect", "MagnetActivePart"), c.active);
      EXPECT_EQ(Shown("StateBoosterSelect", "MagnetDisactivePart"), c.inactive);
      EXPECT_EQ(Shown("StateBoosterSelect", "MagnetOutOfStockPart"), c.outOfStock);
      EXPECT_EQ(select()->magnet.Quantity->text, c.count);
    }
    // Opening alone must have written the flag back. The default of -1 tells a missing key from a
    // stored 0.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("magnetActive", -1), c.flagAfter);
    CloseAll();
  }
}

TEST_F(BoosterSelectionTest, ATapSwitchesAnOwnedBoosterAndPlayConsumesItOnce) {
  GameData::SetMagnet(1);
  GameData::SetTimeBooster(1);
  // Stored level 19 is the first at which both boosters are unlocked, so both can be tapped.
  Open(19);
  TapOn("StateBoosterSelect", "ButtonMagnet");
  TapOn("StateBoosterSelect", "ButtonExtraTime");
  EXPECT_TRUE(StateBoosterSelection::IsMagnetActive());
  EXPECT_TRUE(StateBoosterSelection::IsTimeActive());
  // One of each is owned, so a second consumption from the repeated tap would show as a wrong
  // count.
  Tap2("StateBoosterSelect", "ButtonPlay");
  world.AdvanceSeconds(1);
  EXPECT_EQ(GameData::GetMagnet(), 0);
  EXPECT_EQ(GameData::GetTimeBooster(), 0);
  EXPECT_EQ(states->CurrentStateName(), "Game");
  // Waits for the level to finish spawning before the popup is opened over it. The limit of 1800
  // frames keeps a spawn that never ends from hanging the test.
  for (int i = 0; i < 60 * 30 && gm->IsSpawning(); ++i) world.StepFrames(1);
  Open(19);
  EXPECT_TRUE(Shown("StateBoosterSelect", "MagnetOutOfStockPart"));
  EXPECT_FALSE(StateBoosterSelection::IsMagnetActive()) << "switched off with the stock gone";
}

// Out of stock: the shop opens for that kind; from home, the selection it comes back to
// keeps its close button and its back key.
TEST_F(BoosterSelectionTest, TheShopDetourKeepsCloseWhenOpenedFromHome) {
  GameData::SetTimeBooster(0);
  Open(19, true);
  EXPECT_TRUE(Shown("StateBoosterSelect", "ButtonClose"));
  TapOn("StateBoosterSelect", "ButtonExtraTime");
  world.AdvanceSeconds(0.6);
  // The booster shop takes the place of the selection instead of lying on top of it, so the
  // selection is opened anew on the way back and must still know that it came from home.
  EXPECT_EQ(states->showingPopups(), std::vector<std::string>{"StateShopBooster"});
  EXPECT_EQ(StateShopBooster::BoosterType, BoosterType::ExtraTime);
  TapOn("StateShopBooster", "ButtonClose");
  world.AdvanceSeconds(0.6);
  EXPECT_EQ(states->showingPopups(), std::vector<std::string>{"StateBoosterSelect"});
  EXPECT_TRUE(Shown("StateBoosterSelect", "ButtonClose"));
  PressBack();
  world.AdvanceSeconds(0.6);
  EXPECT_TRUE(states->showingPopups().empty());
}

TEST_F(BoosterSelectionTest, PlayOnTheTutorialLevelNeverAsksForAnAd) {
  Pelorin::Ads::AdsLimiter::TimerForNextInterTime = 1e9;
  // Stored level 0 is the tutorial level. Play must still lead into the game, with no ad request
  // made on the way.
  Open(0);
  TapOn("StateBoosterSelect", "ButtonPlay");
  world.AdvanceSeconds(1);
  EXPECT_EQ(Requests("StartNewLevel"), 0);
  EXPECT_EQ(states->CurrentStateName(), "Game");
}

class HomeTest : public LevelEndTest {};

TEST_F(HomeTest, PlayTappedTwiceOpensTheBoosterSelectionOnceAndWorksAgainAfterClose) {
  world.AdvanceSeconds(0.5);
  Tap2("Home", "ButtonPlay");
  world.AdvanceSeconds(0.6);
  EXPECT_EQ(Opened("StateBoosterSelect"), 1);
  EXPECT_TRUE(Shown("StateBoosterSelect", "ButtonClose"));
  TapOn("StateBoosterSelect", "ButtonClose");
  world.AdvanceSeconds(0.6);
  // The guard that swallowed the second tap must be released once the popup closes, or Play would
  // stay dead.
  TapOn("Home", "ButtonPlay");
  world.AdvanceSeconds(0.6);
  EXPECT_EQ(Opened("StateBoosterSelect"), 2);
}

// With an unfinished level, Play goes straight into it; no touch gets through until the
// level has been rebuilt.
TEST_F(HomeTest, PlayResumesTheUnfinishedLevelBehindTheShield) {
  StartLevel(3);
  TapOn("Game", "ButtonPause");
  world.AdvanceSeconds(0.5);
  TapOn("Pause", "ButtonHome");
  world.AdvanceSeconds(1);
  ASSERT_EQ(states->CurrentStateName(), "Home");
  // Going home through the pause popup must leave a saved game behind; without one, Play would
  // open the booster selection and the rest would test nothing.
  ASSERT_TRUE(GameData::HasSaveGame());
  Tap2("Home", "ButtonPlay");
  // Stops between two moments: after 0.4 s the game state is entered but the board is still empty,
  // and 0.3 s later the objects are back and the shield is off.
  world.AdvanceSeconds(0.4);
  EXPECT_EQ(states->CurrentStateName(), "Game");
  EXPECT_TRUE(states->IsShieldOn()) << "the state change is over, the restore is not";
  EXPECT_TRUE(logic()->DragableObjects().empty());
  world.AdvanceSeconds(0.3);
  EXPECT_FALSE(states->IsShieldOn());
  EXPECT_FALSE(logic()->DragableObjects().empty());
  EXPECT_EQ(Opened("StateBoosterSelect"), 0);
}

TEST_F(HomeTest, TheBackKeySendsTheAppAwayUnlessASettingsOrShopPopupIsUp) {
  world.AdvanceSeconds(0.5);
  auto& shell = world.scene().GetSystem<engine::Shell>();
  PressBack();
  EXPECT_EQ(shell.records().size(), 1u);
  TapOn("Home", "ButtonSetting");
  world.AdvanceSeconds(0.5);
  // Both handlers are called directly, with no time between them, so the home screen's own handler
  // has to hold back; the record count stays at the one from the first press.
  Popup<GameState>("Setting")->OnKeyBack();
  states->FindStateByName("Home")->OnKeyBack();
  EXPECT_EQ(shell.records().size(), 1u);
}

TEST_F(HomeTest, TheOtherButtonsOpenTheirScreens) {
  world.AdvanceSeconds(0.5);
  const std::pair<const char*, const char*> buttons[] = {
      {"ButtonShop", "Shop"}, {"ButtonSetting", "Setting"}, {"ButtonLeaderboard", "Leaderboard"}};
  for (auto [button, popup] : buttons) {
    TapOn("Home", button);
    world.AdvanceSeconds(0.5);
    EXPECT_EQ(states->showingPopups(), std::vector<std::string>{popup});
    // Each popup is closed before the next button, because the whole list of showing popups is
    // compared.
    states->ExitPopUp();
    world.AdvanceSeconds(0.5);
  }
  // This button opens no popup, only a message that disappears by itself within 2 s.
  TapOn("Home", "ButtonCollection");
  EXPECT_TRUE(StatusPanel::I()->IsShowing());
  EXPECT_EQ(StatusPanel::I()->key(), "home.coming_soon");
  world.AdvanceSeconds(2);
  EXPECT_FALSE(StatusPanel::I()->IsShowing());
  // The balance is written straight to the store, so the counter has to be refreshed by hand; a
  // negative one is shown as 0.
  engine::PlayerPrefs::SetInt("diamond", -40);
  states->stateHome->UpdateCoinQuanlity();
  EXPECT_EQ(states->stateHome->CoinQuanlity->text, "0");
}

}  // namespace
}  // namespace screens_test
