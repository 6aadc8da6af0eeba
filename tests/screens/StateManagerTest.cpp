/*
 * Checks how the state manager moves between full-screen states and stacks popups over them.
 * Loading a screen marks the manager busy and raises an input shield for a short time, while
 * closing a popup raises no busy flag but keeps its name on the stack until it has gone. The tests
 * therefore step the clock to points just before and just after a transition ends and compare
 * canvases, stack and flags. The last test uses a world without screens, where the same flow is
 * kept by name alone and nothing has to be waited for.
 */
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "screens/GameState.h"
#include "tests/screens/ScreensFixture.h"

#include <string>
#include <vector>

namespace screens_test {
namespace {

using Names = std::vector<std::string>;

class StateManagerTest : public ScreensTest {};

TEST_F(StateManagerTest, StartsAtHomeWithEveryOtherScreenHidden) {
  EXPECT_EQ(states->CurrentStateName(), "Home");
  EXPECT_TRUE(CanvasEnabled("Home"));
  for (const char* name : {"Game", "Pause", "Clear", "TimeUp", "StateBoosterSelect", "Shop"})
    EXPECT_FALSE(CanvasEnabled(name)) << name;
  EXPECT_FALSE(states->IsShieldOn());
  EXPECT_FALSE(states->IsBusy());
}

TEST_F(StateManagerTest, PopupsStackOncePerNameAndAClosingOneStillCounts) {
  EXPECT_TRUE(states->LoadPopup("Setting"));
  EXPECT_TRUE(states->IsBusy());
  EXPECT_TRUE(states->IsShieldOn());
  // A name already on the stack is refused, so one popup cannot be stacked twice.
  EXPECT_FALSE(states->LoadPopup("Setting"));
  EXPECT_TRUE(states->LoadPopup("Shop"));  // same frame: pushed too, on top
  EXPECT_EQ(states->showingPopups(), (Names{"Setting", "Shop"}));
  // The popup loaded later must also draw above the earlier one, not merely follow it in the list.
  EXPECT_GT(Screen("Shop")->GetComponent<engine::Canvas>()->sortingOrder,
            Screen("Setting")->GetComponent<engine::Canvas>()->sortingOrder);
  // Waits out the opening; both flags were still up right after the load.
  world.AdvanceSeconds(0.45);
  EXPECT_FALSE(states->IsBusy());
  EXPECT_FALSE(states->IsShieldOn());

  states->ExitPopUp();
  EXPECT_FALSE(states->IsBusy()) << "closing does not set busy";
  world.AdvanceSeconds(0.2);
  EXPECT_FALSE(states->LoadPopup("Shop")) << "still on the stack while it shrinks away";
  EXPECT_EQ(states->TopPopup(), "Shop");
  // Now 0.45 s after the close, the popup has left the stack and its name can be loaded again.
  world.AdvanceSeconds(0.25);
  EXPECT_EQ(states->showingPopups(), (Names{"Setting"}));
  EXPECT_FALSE(CanvasEnabled("Shop"));
  EXPECT_TRUE(states->LoadPopup("Shop"));
  // Shop was requested three times, but the refused request during the closing is not recorded,
  // which leaves 2.
  EXPECT_EQ(Opened("Shop"), 2);
}

TEST_F(StateManagerTest, AStateChangeShieldsInputForPointThreeSecondsThenHidesThePreviousState) {
  // Taken before the change starts, because the tap below goes to a screen position and not to a
  // named button.
  engine::Vec2 play = CentreOf("Home", "ButtonPlay");
  states->LoadState("Game");
  EXPECT_TRUE(states->IsBusy());
  EXPECT_TRUE(CanvasEnabled("Game"));
  Tap(play);                  // Home's Play is still on screen, under the shield
  states->LoadState("Home");  // ignored while busy
  // At 0.2 s the change is still running: both canvases are on, and the current name stays the old
  // one until the previous state is hidden.
  world.AdvanceSeconds(0.2);
  EXPECT_TRUE(CanvasEnabled("Home"));
  EXPECT_EQ(states->CurrentStateName(), "Home");
  // The total is now 0.32 s, just past the 0.3 s of the change.
  world.AdvanceSeconds(0.12);
  EXPECT_FALSE(CanvasEnabled("Home"));
  EXPECT_EQ(states->CurrentStateName(), "Game");
  EXPECT_FALSE(states->IsShieldOn());
  EXPECT_FALSE(states->IsBusy());
  EXPECT_TRUE(states->showingPopups().empty()) << "the tap during the change reached Play";

  // Cleared so that the message found below can come only from loading the state that is already
  // current. Such a load is logged and must not set busy, since no transition follows that would
  // clear it.
  world.logs().Clear();
  states->LoadState("Game");
  EXPECT_TRUE(world.logs().Contains("Game"));
  EXPECT_FALSE(states->IsBusy());
  EXPECT_EQ(states->CurrentStateName(), "Game");
}

TEST_F(StateManagerTest, ClosingWithNothingOpenWarnsAndChangesNothing) {
  states->ExitPopUp();
  states->ExitPopUpAll();
  // One warning from each of the two calls.
  EXPECT_EQ(world.logs().Count("NO CURRENT POP-UP"), 2);
  EXPECT_EQ(states->CurrentStateName(), "Home");
  EXPECT_TRUE(CanvasEnabled("Home"));
  EXPECT_FALSE(states->IsShieldOn());
}

TEST_F(StateManagerTest, ExitAllDropsTheLowerPopupsAtOnceAndEmptiesTheStackAfterPointFour) {
  for (const char* name : {"Setting", "Shop", "Rating"}) states->LoadPopup(name);
  world.AdvanceSeconds(0.5);
  states->ExitPopUpAll();
  // Only the top popup plays its closing; those beneath it vanish in the same call.
  EXPECT_FALSE(CanvasEnabled("Setting"));
  EXPECT_FALSE(CanvasEnabled("Shop"));
  EXPECT_TRUE(CanvasEnabled("Rating"));
  EXPECT_TRUE(states->IsShieldOn());
  world.AdvanceSeconds(0.2);
  EXPECT_TRUE(states->LoadPopup("Clear")) << "opened while the others close";
  // The three closing popups still count beside the new one, hence 4.
  EXPECT_EQ(states->showingPopups().size(), 4u);
  // 0.42 s after the call, just past the 0.4 s of the closing.
  world.AdvanceSeconds(0.22);
  EXPECT_FALSE(CanvasEnabled("Rating"));
  // Only the popups that were open are closed; the new one is on screen and stays.
  EXPECT_EQ(states->showingPopups(), (Names{"Clear"}));
  EXPECT_TRUE(CanvasEnabled("Clear"));
}

// A popup that counts its back-key presses.
class BackKeySpy : public GameState {
 public:
  void OnKeyBack() override { ++presses; }
  int presses = 0;
};

TEST_F(StateManagerTest, TheBackKeyGoesToTheTopPopupOnlyAndNeverToOneOnItsWayOut) {
  BackKeySpy* spies[2];
  for (int i = 0; i < 2; ++i) {
    engine::GameObject* go = world.scene().CreateGameObject(i == 0 ? "SpyA" : "SpyB");
    go->AddComponent<engine::Canvas>();
    spies[i] = go->AddComponent<BackKeySpy>();
    spies[i]->Init();
    // LoadPopup looks popups up by name, so the spies have to be registered here before they can
    // be opened.
    states->popups.emplace_back(spies[i]);
  }
  states->LoadPopup("SpyA");
  states->LoadPopup("SpyB");
  world.AdvanceSeconds(0.5);
  PressBack();
  EXPECT_EQ(spies[0]->presses, 0);
  EXPECT_EQ(spies[1]->presses, 1);

  states->ExitPopUp();
  // A few frames only, so SpyB is still on the stack when the key arrives. The key must not fall
  // through to SpyA either.
  world.StepFrames(3);
  PressBack();  // SpyB is leaving: nobody takes the key
  EXPECT_EQ(spies[0]->presses, 0);
  EXPECT_EQ(spies[1]->presses, 1);
  // With SpyB gone, SpyA is the top popup and gets its first press.
  world.AdvanceSeconds(0.5);
  PressBack();
  EXPECT_EQ(spies[0]->presses, 1);
}

TEST_F(StateManagerTest, AnUnknownNameIsAnErrorThatLeavesTheMachineFree) {
  // The failed load must leave busy and shield down, as no transition would ever lower them again.
  EXPECT_FALSE(states->LoadPopup("Nowhere"));
  states->LoadState("Nowhere");
  EXPECT_TRUE(world.logs().Contains("No popup named Nowhere"));
  EXPECT_TRUE(world.logs().Contains("No state named Nowhere"));
  EXPECT_FALSE(states->IsBusy());
  EXPECT_FALSE(states->IsShieldOn());
  EXPECT_TRUE(states->showingPopups().empty());
  EXPECT_EQ(states->CurrentStateName(), "Home");
}

// Gameplay runs in scenes built without screens too; the flow is then kept by name.
TEST(StateManagerWithoutScreens, KeepsThePopupFlowByNameAndClosesAtOnce) {
  testing_support::HeadlessWorld world;
  StateManager* states = StateManager::I();
  world.StepFrames(1);
  EXPECT_TRUE(states->LoadPopup("TimeUp"));
  EXPECT_FALSE(states->LoadPopup("TimeUp"));
  states->LoadPopup("Shop");
  EXPECT_EQ(states->showingPopups(), (Names{"TimeUp", "Shop"}));
  states->ExitPopUp();
  EXPECT_EQ(states->TopPopup(), "TimeUp");
  states->ExitPopUpAll();
  EXPECT_TRUE(states->showingPopups().empty());
  // The history of opened popups outlives the closing, and the refused second TimeUp is not in it.
  EXPECT_EQ(states->openedPopups(), (Names{"TimeUp", "Shop"}));
  EXPECT_FALSE(states->IsBusy());
}

}  // namespace
}  // namespace screens_test
