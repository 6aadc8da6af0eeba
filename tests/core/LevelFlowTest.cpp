#include <gtest/gtest.h>

#include "core/LevelHelper.h"
#include "engine/audio/AudioEngine.h"
#include "tests/core/GameFixture.h"

namespace {

// The level's flow needs no screen: what it would show is read from the recorder.
class LevelFlowTest : public GameplayTest {
 protected:
  // Starts level `index` with only `pairs` pairs (the failure relief takes the rest).
  void StartSmallLevel(int index, int pairs) {
    GameData::SetCurrentLevel(index);
    GameLogicController::ObjectCountToSubtract = LevelHelper::GetObjectCountByLevel(index) - pairs;
    gm->StartNewLevel(false);
    GameLogicController::ObjectCountToSubtract = 0;
  }
  // Matches every pair left with hints, the last one at a known frame; returns its frame.
  int MatchAllWithHints() {
    int lastStart = 0;
    for (int guard = 0; guard < 200 && !Live().empty() && !logic->IsComplete(); ++guard) {
      gm->OnHint();
      world.StepFrames(30);  // the hint pair starts its match after 0.5 s
      lastStart = world.frame();
      world.StepFrames(26);  // and is re-counted 0.4 s later
    }
    return lastStart;
  }
};

TEST_F(LevelFlowTest, ClearRechecksAfterPointFourSecondsCountsDownAndOpensTheNextPopup) {
  struct Case {
    int levelIndex;
    const char* popup;
    double popupDelay;  // after the clock's "00:00"
  } cases[] = {{2, "StarMultiple", 1.0}, {1, "Clear", 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.popup);
    StartSmallLevel(c.levelIndex, 2);
    events->calls.clear();
    WaitSpawned(0.5);
    int storedBefore = GameData::GetCurrentLevel();
    int startIndexBefore = GameData::GetCurrentStartIndex();
    // One pair by hint, then the last one with 40 s on the clock.
    gm->OnHint();
    world.AdvanceSeconds(1.0);
    clock->SetRemainTime(40);
    gm->OnHint();
    world.StepFrames(30);  // the hint's 0.5 s
    int matchFrame = world.frame();
    world.StepFrames(23);
    EXPECT_FALSE(logic->IsComplete()) << "re-checked too early";
    world.StepFrames(1);  // 24 frames = 0.4 s after the match started
    EXPECT_TRUE(logic->IsComplete());
    EXPECT_EQ(events->Count("EnableShield"), 1);
    EXPECT_TRUE(gm->DisableTouch());
    EXPECT_EQ(GameData::GetCurrentLevel(), storedBefore + 1);
    EXPECT_EQ(GameData::GetCurrentStartIndex(), startIndexBefore + static_cast<int>(2 * 0.75f));
    // The countdown: wait 0.5 s, then 5 s steps every frame (0.01 s waits), 8 steps for 40 s.
    int zeroFrame = 0;
    for (int i = 0; i < 200 && !zeroFrame; ++i) {
      world.StepFrames(1);
      if (clock->TimeText == "00:00" && clock->RemainTime() == 0) zeroFrame = world.frame();
    }
    EXPECT_NEAR(zeroFrame - (matchFrame + 24), 30 + 8 + 1, 2);
    world.AdvanceSeconds(3.0);
    int popupFrame = events->FrameOf(std::string("ShowPopup ") + c.popup);
    ASSERT_GT(popupFrame, 0);
    EXPECT_EQ(events->Count("OnClearStar"), 3) << "a star for every 15 s of the 40 s, and the last";
    EXPECT_NEAR((popupFrame - zeroFrame) / 60.0, c.popupDelay, 2.0 / 60);
  }
}

TEST_F(LevelFlowTest, TheTutorialOpensClearOneAndAHalfSecondsAfterItsCountdown) {
  GameData::SetCurrentLevel(0);
  gm->StartNewLevel(false);
  EXPECT_EQ(Live().size(), 8u);
  world.AdvanceSeconds(1.5);
  MatchAllWithHints();
  ASSERT_TRUE(logic->IsComplete());
  int completeFrame = world.frame();
  world.AdvanceSeconds(4.0);
  int popupFrame = events->FrameOf("ShowPopup Clear");
  ASSERT_GT(popupFrame, 0);
  // No clock on the tutorial: no 0.5 s wait, no steps; 0.5 s to AfterClockAddStar, then 1.5 s.
  EXPECT_NEAR((popupFrame - completeFrame) / 60.0, 2.0, 0.5);
  EXPECT_EQ(GameData::GetCurrentLevel(), 1);
}

TEST_F(LevelFlowTest, TimeUpOpensTimeUpAndBlocksInput) {
  StartSmallLevel(2, 3);
  WaitSpawned(0.5);
  DragableObject *a, *b, *c;
  ASSERT_TRUE(FindPairAndOther(a, b, c));
  TapAt(*ScreenOf(a));  // hold one, the time-up must drop it
  clock->SetRemainTime(0.5f);
  world.AdvanceSeconds(1.0);
  EXPECT_TRUE(clock->IsTimeUp());
  EXPECT_EQ(events->Count("ShowPopup TimeUp"), 1);
  EXPECT_EQ(events->Count("PauseComboBar"), 1);
  EXPECT_TRUE(gm->DisableTouch());
  EXPECT_EQ(logic->CurrentDragableObject(), nullptr);
  auto* audio = world.scene().FindSystem<engine::AudioEngine>();
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(audio->RecordsOf("meow_sad").size(), 1u);
  int matches = logic->totalMatches;
  if (auto p = ScreenOf(b)) TapAt(*p);
  world.AdvanceSeconds(0.5);
  EXPECT_EQ(logic->totalMatches, matches);
  EXPECT_EQ(GameData::GetGameData(), "");  // the unfinished level is cleared
  // Continuing restarts the clock at 60 s, standing still for its first second.
  gm->OnContinue();
  EXPECT_FALSE(gm->DisableTouch());
  EXPECT_EQ(events->Count("ResumeComboBarWithDelay"), 1);
  world.AdvanceSeconds(0.9);
  EXPECT_FLOAT_EQ(clock->RemainTime(), 60);
  world.AdvanceSeconds(1.0);
  EXPECT_LT(clock->RemainTime(), 60);
}

TEST_F(LevelFlowTest, ClearingThirtyOnePairsAdvancesTheStartIndexByTwentyThree) {
  gm->SetObjectCount(31);
  int before = GameData::GetCurrentStartIndex();
  GameManager::IncreaseStartIndex(31, 0.75f);
  EXPECT_EQ(GameData::GetCurrentStartIndex(), before + 23);
  GameManager::IncreaseStartIndex(31, 0.5f);  // a restart with 31 pairs
  EXPECT_EQ(GameData::GetCurrentStartIndex(), before + 23 + 15);
}

TEST_F(LevelFlowTest, ReliefIsUsedOnlyWhenSmallerThanThePairCount) {
  struct Case {
    int relief;
    int expectedPairs;
  } cases[] = {{4, 20 - 4}, {19, 1}, {20, 20}, {25, 20}, {0, 20}};
  for (const Case& c : cases) {
    GameData::SetCurrentLevel(2);  // 20 pairs
    GameLogicController::ObjectCountToSubtract = c.relief;
    gm->StartNewLevel(false);
    EXPECT_EQ(gm->ObjectCount(), c.expectedPairs) << c.relief;
    WaitSpawned(0.1);
  }
  GameLogicController::ObjectCountToSubtract = 0;
}

}  // namespace
