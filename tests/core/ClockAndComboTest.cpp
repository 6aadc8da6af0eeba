#include <gtest/gtest.h>

#include "core/ComboManager.h"
#include "engine/audio/AudioEngine.h"
#include "screens/StateGame.h"
#include "tests/core/GameFixture.h"

namespace {

class ClockTest : public GameTest {
 protected:
  engine::AudioEngine& Audio() { return world.scene().GetSystem<engine::AudioEngine>(); }
  // Ticks the clock as the game controller does, once per frame.
  void Tick(int frames) {
    for (int i = 0; i < frames; ++i) {
      world.StepFrames(1);
      clock->_Update(1.0f / 60);
    }
  }
  void StartClock(float seconds) {
    gm->SetCurrentLevel(2);
    clock->Init(seconds, seconds);
    world.AdvanceSeconds(1.05);  // the first second after Init does not tick
  }
};

TEST_F(ClockTest, TicksAudiblyAsTheDisplayShowsFiveDownToZero) {
  StartClock(6.5f);
  Audio().ClearRecords();
  Tick(60 * 7);
  EXPECT_EQ(Audio().RecordsOf("Clock").size(), 6u);
  EXPECT_TRUE(clock->IsTimeUp());
  EXPECT_EQ(clock->TimeText, "00:00");
}

TEST_F(ClockTest, AFrameThatJumpsPastZeroClampsAndReportsTimeUpAtOnce) {
  StartClock(30);
  clock->_Update(45);
  EXPECT_EQ(clock->RemainTime(), 0);
  EXPECT_TRUE(clock->IsTimeUp());
  EXPECT_EQ(states->TopPopup(), "TimeUp");
}

TEST_F(ClockTest, FreezeHoldsTheTimeForTenSecondsOfTicks) {
  StartClock(100);
  clock->StartFreeze();
  EXPECT_FALSE(clock->FreezeInteractable);
  Tick(60 * 10);
  EXPECT_FLOAT_EQ(clock->RemainTime(), 100);
  EXPECT_TRUE(clock->IsFreeze());
  Tick(2);  // past 10 s: the frost fades out (0.2 s) and the time runs again
  Tick(15);
  EXPECT_FALSE(clock->IsFreeze());
  EXPECT_TRUE(clock->FreezeInteractable);
  Tick(60);
  EXPECT_LT(clock->RemainTime(), 100);
  EXPECT_GT(clock->RemainTime(), 98.5f);
}

TEST_F(ClockTest, TheTimeLeftAtAClearBecomesOneStarPerFifteenSecondsAndOneForTheRest) {
  struct Case {
    float remain;
    int stars;
  } cases[] = {{40, 3}, {15, 1}, {3, 1}, {0, 0}, {45, 3}, {46, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remain);
    gm->SetCurrentLevel(2);
    StateGame::I()->StarCount = 0;
    clock->SetRemainTime(c.remain);
    clock->OnClear();
    world.AdvanceSeconds(3);
    EXPECT_EQ(StateGame::I()->StarCount, c.stars);
    EXPECT_EQ(clock->RemainTime(), 0);
  }
}

// Far more time than a level gives (the float subtraction stalls above ~1.3e8 s):
// the countdown still ends within its bounded number of steps, with the stars the
// usual rule gives, up to their cap.
TEST_F(ClockTest, TheClearCountdownEndsWhateverTheTimeLeft) {
  struct Case {
    float remain;
    int stars;
  } cases[] = {{601, 41}, {1e6f, ClockController::kMaxClearStars}, {1.8e19f, ClockController::kMaxClearStars},
               {3.4e38f, ClockController::kMaxClearStars}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remain);
    gm->SetCurrentLevel(2);
    StateGame::I()->StarCount = 0;
    clock->SetRemainTime(c.remain);
    clock->OnClear();
    // 0.5 s before the first step, then one step a frame.
    world.AdvanceSeconds(0.5 + (ClockController::kMaxClearSteps + 2) / 60.0 + 2);
    EXPECT_EQ(clock->RemainTime(), 0);
    EXPECT_EQ(clock->TimeText, "00:00");
    EXPECT_EQ(StateGame::I()->StarCount, c.stars);
  }
}

TEST_F(ClockTest, AddTimeCountsUpOverOneSecondWhileTheClockHolds) {
  StartClock(20);
  clock->PrepareAddTime();
  clock->AddTime(60);
  Tick(30);
  EXPECT_GT(clock->RemainTime(), 50);
  EXPECT_LT(clock->RemainTime(), 80);
  world.StepFrames(30);  // the count-up ends on its 60th frame
  EXPECT_FLOAT_EQ(clock->RemainTime(), 80);
  EXPECT_FALSE(clock->IsAddingTime());
  Tick(60);
  EXPECT_LT(clock->RemainTime(), 80);
}

TEST(ComboManager, RisesToThreeAndFallsBackAfterOneAndAHalfSeconds) {
  testing_support::HeadlessWorld world;
  auto* combo = world.scene().CreateGameObject("combo")->AddComponent<ComboManager>();
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    combo->AddCombo();
    seen.push_back(combo->GetCombo());
    world.AdvanceSeconds(1.0);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 3}));
  world.AdvanceSeconds(0.45);
  EXPECT_EQ(combo->GetCombo(), 3);
  world.AdvanceSeconds(0.1);
  EXPECT_EQ(combo->GetCombo(), 0);
  combo->AddCombo();
  EXPECT_EQ(combo->GetCombo(), 1);
}

}  // namespace
