/*
 * Drives the in-level HUD, the coin counter, a tab bar and the screen layout in a headless game
 * and reads the widgets back. Tests on the fixture share one pattern: set GameData or start a
 * level, tap or call a handler, advance simulated time, then compare. GameData holds the real
 * amounts and the widgets follow later, so the order of data change, refresh and elapsed time
 * matters. Time runs at 60 frames a second, which lets frame counts stand for durations. The
 * layout tests build their own world, because the device or the first screen has to be chosen
 * before the first frame.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "foundation/GPoolManager.h"
#include "screens/BoosterButton.h"
#include "screens/CoinPart.h"
#include "screens/LightEffectNoLoop.h"
#include "screens/NavigationButton.h"
#include "screens/NavigationButtonManager.h"
#include "screens/StateShopBooster.h"
#include "core/DragableObject.h"
#include "core/WallManager.h"
#include "engine/render/Camera.h"
#include "services/platform/NoInternetController.h"
#include "tests/screens/ScreensFixture.h"
#include "ui/CustomBaseButton.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace screens_test {
namespace {

class HudTest : public ScreensTest {};

// Level indices start at 0 while the lock goes by the shown number, so index 8 is still locked and
// index 9 is not. The locked row holds five freezes to prove that the level outranks the stock.
TEST_F(HudTest, BoosterButtonsShowTheirLockedStockedAndOutOfStockLooks) {
  struct Case {
    int levelIndex;
    int freezes;
    BoosterUIState look;
  } cases[] = {
      {8, 5, BoosterUIState::Locked},    // shown level 9
      {9, 5, BoosterUIState::Unlocked},  // shown level 10
      {9, 0, BoosterUIState::OutOfStock},
  };
  BoosterButton* freeze = game->ButtonFreeze.get();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levelIndex);
    GameData::SetCurrentLevel(c.levelIndex);
    // IncreaseFreeze takes a change, not a total. Passing wanted minus held sets an exact stock:
    // the last row wants 0 with 5 held, so it adds -5.
    GameData::IncreaseFreeze(c.freezes - GameData::GetFreeze());
    game->UpdateBoosterUI();
    EXPECT_EQ(freeze->state(), c.look);
    EXPECT_EQ(freeze->_lockPart->activeSelf(), c.look == BoosterUIState::Locked);
    EXPECT_EQ(freeze->_counter->activeSelf(), c.look == BoosterUIState::Unlocked);
    EXPECT_EQ(freeze->_outOfStockPart->activeSelf(), c.look == BoosterUIState::OutOfStock);
    // Running out does not disable the button; only the lock does.
    EXPECT_EQ(freeze->Interactable(), c.look != BoosterUIState::Locked);
  }
  EXPECT_EQ(freeze->_textLevelRequired->text, "关卡10");
  // The last row left the stock at 0, so adding 7 must show exactly 7.
  GameData::IncreaseFreeze(7);
  game->UpdateBoosterUI();
  EXPECT_EQ(freeze->_textCount->text, "7");
}

TEST_F(HudTest, TwoHintTapsWithinHalfASecondUseOneHint) {
  StartLevel(5, 6);
  GameData::IncreaseHint(3 - GameData::GetHint());
  TapOn("Game", "ButtonHint");
  // This tap falls within the lock started by the first, so the stock goes from 3 to 2 and not to
  // 1.
  TapOn("Game", "ButtonHint");
  world.AdvanceSeconds(0.2);
  EXPECT_EQ(GameData::GetHint(), 2);
  EXPECT_EQ(game->ButtonHint->_textCount->text, "2");
  world.AdvanceSeconds(1.5);  // the hint's match has played; the lock is over
  TapOn("Game", "ButtonHint");
  EXPECT_EQ(GameData::GetHint(), 1);
}

TEST_F(HudTest, WithoutAHintATapOpensTheHintShopAndClosingItResumesTheLevel) {
  StartLevel(5, 6);
  // Adding the negated stock empties it whatever the save data held before.
  GameData::IncreaseHint(-GameData::GetHint());
  game->UpdateBoosterUI();
  TapOn("Game", "ButtonHint");
  world.AdvanceSeconds(0.5);
  EXPECT_EQ(states->TopPopup(), "StateShopBooster");
  EXPECT_EQ(StateShopBooster::BoosterType, BoosterType::Hint);
  // The level is held while the shop covers it, and a save exists in case the player does not come
  // back.
  EXPECT_TRUE(gm->DisableTouch());
  EXPECT_TRUE(GameData::HasSaveGame());
  TapOn("StateShopBooster", "ButtonClose");
  // The repeated tap meets a popup that is already closing; the popup list must still end empty
  // and touch must come back.
  TapOn("StateShopBooster", "ButtonClose");
  world.AdvanceSeconds(0.5);
  EXPECT_TRUE(states->showingPopups().empty());
  EXPECT_FALSE(gm->DisableTouch());
}

TEST_F(HudTest, TheFreezeButtonDoesNothingBelowTheTenthLevelWhateverTheStock) {
  StartLevel(3, 6);
  // Indices 0, 4 and 8 are shown as levels 1, 5 and 9, the last one being the edge just below the
  // unlock.
  for (int index : {0, 4, 8}) {
    GameData::SetCurrentLevel(index);
    for (int stock : {0, 5}) {
      GameData::IncreaseFreeze(stock - GameData::GetFreeze());
      // Calling the handler directly bypasses the button's disabled state, so the handler itself
      // has to refuse.
      game->OnFreezeTimeClicked();
      EXPECT_EQ(GameData::GetFreeze(), stock);
      EXPECT_FALSE(clock->IsFreeze());
      EXPECT_TRUE(states->showingPopups().empty());
    }
  }
}

TEST_F(HudTest, TheClockPanelShowsTheTimeAndFrostWhileTheFreezeButtonRestsUntilItThaws) {
  StartLevel(10, 6);
  // The panel copies the clock's text during a frame, so one must pass before the two can be
  // compared.
  world.StepFrames(1);
  EXPECT_EQ(game->TimeText->text, clock->TimeText);
  int freezes = GameData::GetFreeze();
  TapOn("Game", "ButtonFreeze");
  world.AdvanceSeconds(0.4);
  EXPECT_TRUE(clock->IsFreeze());
  EXPECT_EQ(GameData::GetFreeze(), freezes - 1);
  for (auto& frost : game->FreezeImages) {
    EXPECT_TRUE(frost->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(frost->alpha, 1);
  }
  EXPECT_FALSE(game->ButtonFreeze->Interactable());
  // A tap during the freeze must not spend a second booster.
  TapOn("Game", "ButtonFreeze");
  EXPECT_EQ(GameData::GetFreeze(), freezes - 1);
  // Together with the 0.4 s above this is about 10.9 s after the tap, past the end of the freeze.
  world.AdvanceSeconds(10.5);
  EXPECT_FALSE(clock->IsFreeze());
  EXPECT_FALSE(game->FreezeImages[0]->gameObject().activeSelf());
  EXPECT_TRUE(game->ButtonFreeze->Interactable());
}

TEST_F(HudTest, TheClockHidesOnTheTutorialAndComesBackForTheNextLevel) {
  StartLevel(0);
  // The panel is hidden by moving its anchors, not by deactivating it, so the anchors kept from
  // the layout tell hidden from shown.
  EXPECT_NE(game->TransformTimeProgress->anchorMin(), game->TransformTimeProgressAnchorMin);
  EXPECT_EQ(game->TextLevel->text, "关卡1");
  StartLevel(1, 3);
  // Both anchors have to return: with only one restored the panel would be stretched instead of
  // moved.
  EXPECT_EQ(game->TransformTimeProgress->anchorMin(), game->TransformTimeProgressAnchorMin);
  EXPECT_EQ(game->TransformTimeProgress->anchorMax(), game->TransformTimeProgressAnchorMax);
  EXPECT_EQ(game->TextLevel->text, "关卡2");
  EXPECT_EQ(game->StarQuanlity->text, "0");
}

TEST_F(HudTest, TheExtraTimeFliesToTheClockAndAddsAMinute) {
  StartLevel(3, 6);
  auto& audio = world.scene().GetSystem<engine::AudioEngine>();
  audio.ClearRecords();
  clock->PrepareAddTime();
  // Read after PrepareAddTime has stopped the countdown. Otherwise the roughly 1.8 s of animation
  // would be missing from the exact sum checked at the end.
  float before = clock->RemainTime();
  game->OnUsePreboosterTime();
  EXPECT_TRUE(game->PreboosterTimeImage->gameObject().activeSelf());
  // Just past the 0.8 s flight: the icon has landed, played its sound once and gone.
  world.AdvanceSeconds(0.85);
  EXPECT_EQ(audio.RecordsOf("blaster").size(), 1u);
  EXPECT_FALSE(game->PreboosterTimeImage->gameObject().activeSelf());
  int frames = 0;
  // The cap of 120 frames turns a count-up that never ends into a failed check instead of a hang.
  for (; clock->IsAddingTime() && frames < 120; ++frames) world.StepFrames(1);
  // The count-up should end 1.8 s after the start, which is 0.95 s or about 57 frames after the
  // wait above; three frames either way are accepted.
  EXPECT_NEAR(0.85 + frames / 60.0, 0.8 + 1.0, 3.0 / 60) << "a 0.8 s flight, a 1 s count-up";
  EXPECT_FLOAT_EQ(clock->RemainTime(), before + 60) << "the clock holds while it is topped up";
}

TEST_F(HudTest, TheClocksSparklesPopOnceWhenTheExtraTimeLandsAndARepeatRestartsThem) {
  StartLevel(3, 6);
  ASSERT_EQ(game->LightEffectNoLoops.size(), 3u);
  LightEffectNoLoop* sparkle = game->LightEffectNoLoops[0].get();
  engine::RectTransform* rect = sparkle->_rect.get();
  EXPECT_FALSE(sparkle->gameObject().activeSelf()) << "hidden until the extra time lands";
  EXPECT_EQ(sparkle->originalDeltaSize, (engine::Vec2{64, 64}));
  sparkle->DoAnim();
  EXPECT_TRUE(sparkle->gameObject().activeSelf());
  EXPECT_EQ(rect->sizeDelta(), (engine::Vec2{0, 0}));
  // A pop may appear up to 50 units away from the original position; the small extra absorbs float
  // rounding.
  EXPECT_LE(engine::Vec2::Distance(rect->anchoredPosition(), sparkle->originalPos), 50 + 1e-3f);
  // The shrink alone lasts 0.7 s, so half a second in the first pop is still on screen.
  world.AdvanceSeconds(0.5);
  // Again before the first pop has shrunk: it starts over and stays until this one is gone.
  sparkle->DoAnim();
  EXPECT_EQ(rect->sizeDelta(), (engine::Vec2{0, 0}));
  float biggest = 0;
  int frames = 0;
  for (; sparkle->gameObject().activeSelf() && frames < 120; ++frames) {
    world.StepFrames(1);
    biggest = std::max(biggest, rect->sizeDelta().x);
  }
  // The peak size may vary between half and all of the original 64 units, hence 32 to 64.
  EXPECT_GE(biggest, 32 - 1e-3f);
  EXPECT_LE(biggest, 64 + 1e-3f);
  // The grow (a random share of 0.7 s) and the 0.7 s shrink, then it switches off.
  EXPECT_GE(frames, 42);
  EXPECT_LE(frames, 86);
  EXPECT_FALSE(sparkle->gameObject().activeSelf());
}

TEST_F(HudTest, ACoinGainFliesAtMostTenCoinsAndCountsTheWholeAmount) {
  CoinPart* coins = Child(Screen("Home"), "Coins")->GetComponent<CoinPart>();
  ASSERT_NE(coins, nullptr);
  // The gain is booked before the animation starts. DoAnimIncreaseGem only moves the shown number,
  // so balance already includes the 25.
  GameData::IncreaseGem(25, "Unknown");
  int balance = GameData::GetGem();
  coins->DoAnimIncreaseGem(25);
  EXPECT_TRUE(states->IsShieldOn());
  size_t most = 0;
  // Forty frames are about 0.67 s, long enough for the coins to spawn but short of the count's
  // start at 0.8 s.
  for (int f = 0; f < 40; ++f) {
    world.StepFrames(1);
    // Coins come from a shared pool manager, so the right pool is found by its template. The peak
    // is kept because coins may return to the pool before the loop ends.
    for (auto& p : GPoolManager::I()->pools())
      if (p->gameObject() == coins->CoinTemplate.get()) most = std::max(most, p->spawnedCount());
  }
  EXPECT_EQ(most, 10u);
  EXPECT_EQ(coins->CoinValue->text, std::to_string(balance - 25)) << "the count starts at 0.8 s";
  // This brings the total to about 1.37 s, by which time the count has finished and the shield has
  // dropped.
  world.AdvanceSeconds(0.7);
  EXPECT_EQ(coins->CoinValue->text, std::to_string(balance));
  EXPECT_FALSE(states->IsShieldOn());
}

// The payment count keeps the shield up until its action (closing a shop) runs, so that a
// second tap on the buy button cannot land in between and pay again.
TEST_F(HudTest, APaymentCountKeepsTheShieldUpUntilItsActionRuns) {
  CoinPart* coins = Child(Screen("Home"), "Coins")->GetComponent<CoinPart>();
  GameData::IncreaseGem(100, "Unknown");
  // The price is taken from the data first, so the final text must match GetGem once the shown
  // number has counted down by 90.
  GameData::IncreaseGem(-90, "ShopHint");
  bool ran = false;
  // The call returns before the action has run. The lambda refers to a local, so the loop below
  // must see it through before the test returns.
  coins->IncreaseGemAndCallAction(-90, [&] { ran = true; });
  int frames = 0;
  while (!ran && frames < 120) {
    EXPECT_TRUE(states->IsShieldOn()) << "frame " << frames;
    world.StepFrames(1);
    ++frames;
  }
  EXPECT_TRUE(ran);
  // The action is due after 0.4 s, or 24 frames, give or take two.
  EXPECT_NEAR(frames / 60.0, 0.4, 2.0 / 60);
  EXPECT_EQ(coins->CoinValue->text, std::to_string(GameData::GetGem()));
}

TEST_F(HudTest, ATabBarRaisesTheSelectedTabAndSlidesItsHighlightUnderIt) {
  engine::Canvas* canvas = engine::UiFactory::CreateCanvas(world.scene(), "Tabs");
  engine::GameObject* row = &canvas->gameObject();
  engine::GameObject* managerObject = world.scene().CreateGameObject("TabBar", &row->transform());
  auto* manager = managerObject->AddComponent<NavigationButtonManager>();
  // No prefab is involved, so the fields are wired by hand, all before the first frame on which
  // the bar picks its starting tab.
  manager->_rtCircle = engine::UiFactory::CreateElement(row, "Circle");
  std::vector<NavigationButton*> tabs;
  for (int i = 0; i < 3; ++i) {
    engine::RectTransform* tab = engine::UiFactory::CreateElement(
        row, "Tab" + std::to_string(i), {0.5f, 0.5f}, {0.5f, 0.5f}, {-300.0f + 300 * i, 0});
    auto* button = tab->gameObject().AddComponent<NavigationButton>();
    button->_rtIcon = engine::UiFactory::CreateElement(&tab->gameObject(), "Icon");
    button->_textButtonName =
        engine::UiFactory::CreateText(&tab->gameObject(), "Name", "tab", 30, {0, -60}, {200, 40});
    // The position in this list is the tab's index; the second entry, at x = 0, is the home tab
    // the bar starts on.
    manager->navigationButtons.emplace_back(button);
    tabs.push_back(button);
  }
  world.StepFrames(1);  // the bar starts on the home tab, without animation
  // Raised means both an enlarged icon and a nearly opaque label, so a tab stuck halfway counts as
  // neither selected nor at rest.
  auto raised = [](NavigationButton* b) {
    return b->_rtIcon->transform().localScale().x > 1.2f && b->_textButtonName->color.a > 0.99f;
  };
  EXPECT_TRUE(raised(tabs[1]));
  EXPECT_FALSE(raised(tabs[0]));
  // The circle and the tabs share the row as parent, so their local x positions compare directly.
  EXPECT_FLOAT_EQ(manager->_rtCircle->transform().localPosition().x,
                  tabs[1]->transform().localPosition().x);
  tabs[2]->OnClicked();
  world.AdvanceSeconds(0.2);
  EXPECT_TRUE(raised(tabs[2]));
  EXPECT_FALSE(raised(tabs[1]));
  EXPECT_FLOAT_EQ(tabs[1]->_rtIcon->transform().localPosition().y, 0);
  EXPECT_NEAR(manager->_rtCircle->transform().localPosition().x,
              tabs[2]->transform().localPosition().x, 0.01f);
}

// Every element of the HUD (and the pause window) stays on screen and out of the notch,
// and the HUD's parts keep apart, on each device the game is laid out for.
TEST(HudLayout, TheHudAndThePauseWindowFitEveryDeviceWithoutOverlapping) {
  for (const char* device : {"phone", "notch", "tablet"}) {
    SCOPED_TRACE(device);
    ScreensWorld w(device);
    w.StartLevel(12, 4);
    // The safe area leaves out the notch, so being inside it is stricter than being on screen.
    engine::Rect safe = w.world.scene().display().safeArea();
    auto inside = [&](engine::Rect r) {
      return r.x >= safe.x - 0.5f && r.y >= safe.y - 0.5f && r.xMax() <= safe.xMax() + 0.5f &&
             r.yMax() <= safe.yMax() + 0.5f;
    };
    std::vector<std::pair<std::string, engine::Rect>> parts;
    for (const char* name : {"PanelLevel", "PanelStar", "TimeProgress", "TRButton", "ComboBar",
                             "ButtonHint", "ButtonFreeze"})
      parts.emplace_back(name, ScreenRectOf(Child(w.Screen("Game"), name)));
    for (auto& [name, r] : parts) {
      // A part collapsed to zero width could still count as inside, so its size is checked as
      // well.
      EXPECT_GT(r.width, 0) << name;
      EXPECT_TRUE(inside(r)) << name;
    }
    // The strict comparisons let edges touch: a part ending at x = 10 and another starting at 10
    // do not overlap.
    auto overlap = [](engine::Rect a, engine::Rect b) {
      return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
    };
    for (size_t i = 0; i < parts.size(); ++i)
      for (size_t j = i + 1; j < parts.size(); ++j)
        EXPECT_FALSE(overlap(parts[i].second, parts[j].second))
            << parts[i].first << " / " << parts[j].first;
    // The pause button is what a tap at its centre reaches.
    engine::Vec2 pause = w.CentreOf("Game", "ButtonPause");
    // The raycast answers with what a touch would hit, so an element lying over the button would
    // show up here.
    EXPECT_EQ(engine::UiSystem::Of(w.world.scene()).Raycast(pause).gameObject,
              Child(w.Screen("Game"), "ButtonPause"));
    w.game->OnPauseClicked();
    // The window has to finish opening before its rectangles are measured.
    w.world.AdvanceSeconds(0.5);
    for (const char* name : {"Window", "Ribbon", "ButtonClose"})
      EXPECT_TRUE(inside(ScreenRectOf(Child(w.Screen("Pause"), name)))) << name;
  }
}

}  // namespace
}  // namespace screens_test

namespace screens_test {
namespace {

// A designer's --level shortcut makes the game screen the first one, entered before the
// screen's own start: its top bar must still slide in to the places the layout gave.
TEST(HudFirstScreen, TheTopBarSitsInPlaceWhenTheGameScreenComesFirst) {
  testing_support::HeadlessWorld world;
  // Statics outlive a test in the same process, so they are cleared before the scene is built and
  // can read them.
  Pelorin::Ads::AdsLimiter::ResetToDefaults();
  ResetSessionStatics();
  BuildGameScene(world.scene());
  // The name has to be set once the scene has its StateManager and before the first frame enters a
  // state.
  StateManager::I()->firstStateName = "Game";
  world.StepFrames(2);
  GameData::SetCurrentLevel(4);
  GameManager::I()->StartNewLevel(false);
  // Leaves time for the slide-in to finish, since the places are checked at rest.
  world.AdvanceSeconds(3);
  StateGame* game = StateGame::I();
  const auto& d = world.scene().display();
  std::vector<engine::Rect> panels;
  for (engine::RectTransform* r : {game->RtPanelLevel.get(), game->RtPanelStar.get(),
                                   game->TransformTimeProgress.get(), game->TRButton.get()})
    panels.push_back(r->worldRect());
  for (size_t i = 0; i < panels.size(); ++i) {
    const engine::Rect& p = panels[i];
    EXPECT_GE(p.x, 0) << i;
    EXPECT_LE(p.xMax(), d.width()) << i;
    EXPECT_LE(p.yMax(), d.height()) << i;
    // Screen y grows upwards and p.y is the lower edge, so the whole panel must lie in the top 15
    // % of the screen.
    EXPECT_GT(p.y, d.height() * 0.85f) << i << ": in the top bar";
    for (size_t j = i + 1; j < panels.size(); ++j) {
      bool apart = p.xMax() <= panels[j].x || panels[j].xMax() <= p.x || p.yMax() <= panels[j].y ||
                   panels[j].yMax() <= p.y;
      EXPECT_TRUE(apart) << i << " and " << j << " overlap";
    }
  }
}

}  // namespace
}  // namespace screens_test

namespace screens_test {
namespace {

// With the banner strip across the bottom, the booster row stands above it and the field
// ends above it: no button and no object lies under the banner.
TEST(BannerStrip, TheBoosterRowAndTheFieldStayAboveIt) {
  for (const char* device : {"phone", "notch", "tablet"}) {
    SCOPED_TRACE(device);
    ScreensWorld w(device);
    NoInternetController* banner = NoInternetController::I();
    ASSERT_NE(banner, nullptr);
    // The strip is shown before the level starts, so that the field's limits and the spawned
    // objects take it into account.
    banner->ShowBannerBackgroud();
    w.world.StepFrames(1);
    float stripTop = w.game->BannerStripTop();
    // A strip top of 0 would let the comparisons below pass without proving anything.
    ASSERT_GT(stripTop, 0);
    // Index 9 is shown as level 10, the first on which the freeze button is unlocked.
    w.StartLevel(9, 20);
    for (const char* button : {"ButtonHint", "ButtonFreeze"})
      EXPECT_GE(ScreenRectOf(Child(w.Screen("Game"), button)).y, stripTop) << button;
    engine::Camera* cam = engine::Camera::main();
    // The wall is a thick box centred on the limit; its inner face lines the field.
    float face = WallManager::I()->BotLimit() + WallManager::WALL_HALF_THICKNESS;
    // The field's depth runs along z, so the wall's face goes in as z and comes out as a height on
    // the screen.
    EXPECT_GT(cam->WorldToScreenPoint({0, 0, face}).y, stripTop) << "the field ends above the strip";
    for (DragableObject* d : w.logic()->DragableObjects())
      EXPECT_GT(cam->WorldToScreenPoint(d->transform().position()).y, stripTop);
  }
}

}  // namespace
}  // namespace screens_test
