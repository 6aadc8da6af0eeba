/*
 * Sets the static timers and limits of AdsLimiter by hand, or advances them through OnUpdate with
 * a number of seconds, and then asks CanShowInter for an answer. No scene or real clock takes
 * part, so each answer follows from the numbers in the test. Because that state is static and
 * outlives a test, the fixture restores the defaults both before and after each one.
 */
#include <gtest/gtest.h>

#include "services/ads/AdsLimiter.h"

namespace {

using Pelorin::Ads::AdsLimiter;
using Pelorin::Ads::AdsLimitType;

class AdsLimiterTest : public ::testing::Test {
 protected:
  void SetUp() override { AdsLimiter::ResetToDefaults(); }
  void TearDown() override { AdsLimiter::ResetToDefaults(); }
};

TEST_F(AdsLimiterTest, EachLimitPassesFromTheMomentItsTimerReachesIt) {
  struct Case {
    AdsLimitType type;
    float limit, timer;
    bool passes;
  } cases[] = {
      {AdsLimitType::Normal, 30, 29.99f, false}, {AdsLimitType::Normal, 30, 30, true},
      {AdsLimitType::Normal, 0, 0, true},        {AdsLimitType::AdBreak, 100, 99.9f, false},
      {AdsLimitType::AdBreak, 100, 100, true},   {AdsLimitType::AdBreak, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " " << c.limit << " " << c.timer);
    // Without this, the last Normal row would leave its limit of 0 in place while the AdBreak rows
    // run.
    AdsLimiter::ResetToDefaults();
    if (c.type == AdsLimitType::Normal) {
      AdsLimiter::AdInterTime = c.limit;
      AdsLimiter::TimerForNextInterTime = c.timer;
    } else {
      AdsLimiter::AdBreakTime = c.limit;
      AdsLimiter::TimerForNextAdBreak = c.timer;
    }
    EXPECT_EQ(AdsLimiter::CanShowInter(c.type), c.passes);
  }
}

TEST_F(AdsLimiterTest, TheNormalTimerAlwaysRunsAndTheAdBreakTimerOnlyWhenResumed) {
  // Sixty steps of 0.5 add up to 30 seconds.
  for (int i = 0; i < 60; ++i) AdsLimiter::OnUpdate(0.5f);
  EXPECT_FLOAT_EQ(AdsLimiter::TimerForNextInterTime, 30);
  EXPECT_FLOAT_EQ(AdsLimiter::TimerForNextAdBreak, 0) << "stopped at start";
  AdsLimiter::ResumeAdBreakTimer();
  // Only these 40 seconds fall between resume and pause, so the later 1000 add nothing and the
  // timer stays below the default break limit.
  AdsLimiter::OnUpdate(40);
  AdsLimiter::PauseAdBreakTimer();
  AdsLimiter::OnUpdate(1000);
  EXPECT_FLOAT_EQ(AdsLimiter::TimerForNextAdBreak, 40) << "pausing keeps the value";
  EXPECT_FALSE(AdsLimiter::CanShowInter(AdsLimitType::AdBreak));
}

TEST_F(AdsLimiterTest, ALowerRemoteLimitTakesEffectAtTheNextQuestion) {
  AdsLimiter::TimerForNextInterTime = 12;
  EXPECT_FALSE(AdsLimiter::CanShowInter(AdsLimitType::Normal));
  // The limit is compared when the question is asked: 12 fails the default, passes 10, and fails
  // again once the reset puts the timer back to 0.
  AdsLimiter::AdInterTime = 10;
  EXPECT_TRUE(AdsLimiter::CanShowInter(AdsLimitType::Normal));
  AdsLimiter::ResetLimitInter(AdsLimitType::Normal);
  EXPECT_FALSE(AdsLimiter::CanShowInter(AdsLimitType::Normal));
}

TEST_F(AdsLimiterTest, EachResetClearsOnlyItsOwnTimerAndTheLevelKindNeither) {
  // Different values show which timer a reset touched.
  AdsLimiter::TimerForNextInterTime = 50;
  AdsLimiter::TimerForNextAdBreak = 150;
  AdsLimiter::ResetLimitInter(AdsLimitType::Level);
  EXPECT_FLOAT_EQ(AdsLimiter::TimerForNextInterTime, 50);
  EXPECT_FLOAT_EQ(AdsLimiter::TimerForNextAdBreak, 150);
  AdsLimiter::ResetLimitInter(AdsLimitType::AdBreak);
  EXPECT_FLOAT_EQ(AdsLimiter::TimerForNextAdBreak, 0);
  EXPECT_FLOAT_EQ(AdsLimiter::TimerForNextInterTime, 50);
  AdsLimiter::ResetLimitInter(AdsLimitType::Normal);
  EXPECT_FLOAT_EQ(AdsLimiter::TimerForNextInterTime, 0);
}

TEST_F(AdsLimiterTest, TheLevelKindCountsFromLevelTwoAndPassesWithoutData) {
  EXPECT_TRUE(AdsLimiter::CanShowInter(AdsLimitType::Level));
  EXPECT_FALSE(AdsLimiter::CanShowInter(AdsLimitType::Level, 1));
  EXPECT_TRUE(AdsLimiter::CanShowInter(AdsLimitType::Level, 2));
}

}  // namespace
