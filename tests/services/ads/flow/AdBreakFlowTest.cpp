#include <gtest/gtest.h>

#include "core/DragableObject.h"
#include "services/ads/AdsManager.h"
#include "services/ads/SessionFlag.h"
#include "services/ads/SimulatedAdsAdapterConfig.h"
#include "tests/screens/ScreensFixture.h"

#include <map>
#include <memory>
#include <vector>

namespace {

using Pelorin::Ads::AdsLimiter;
using Pelorin::Ads::AdsManager;

// The game scene with its screens and the ads on: every ad found, shown and closed
// by itself at the end of its time.
struct AdsOn {
  AdsOn() {
    auto config = std::make_shared<Pelorin::Ads::SimulatedAdsAdapterConfig>();
    config->AdsFirstDelayTime = 0;
    config->Network.fillRate = 1;
    config->Network.showFailRate = 0;
    config->Network.latency = 0.3;
    config->Network.interstitialDuration = 3;
    config->Network.autoClose = true;
    AdsManager::DefaultConfig = config;
  }
  ~AdsOn() {
    AdsManager::DefaultConfig = nullptr;
    AdsManager::EventPauseGameOnBackground = nullptr;
    AdsManager::EventResumeGame = nullptr;
  }
};

class AdBreakFlowTest : public ::testing::Test, public AdsOn, public screens_test::ScreensWorld {
 protected:
  // Matches one pair the way a hint does: hold one, match its twin.
  bool MatchOnePair() {
    std::map<int, std::vector<DragableObject*>> byModel;
    for (DragableObject* d : logic()->DragableObjects()) byModel[d->Index()].push_back(d);
    for (auto& [model, list] : byModel)
      if (list.size() >= 2) {
        logic()->SetCurrentDragableObject(list[0]);
        logic()->Match(list[1]);
        return true;
      }
    return false;
  }
};

TEST_F(AdBreakFlowTest, AMatchInALongLevelBringsTheAdBreakItsInterstitialAndPlayBack) {
  StartLevel(3, 8);
  ASSERT_TRUE(AdsManager::I()->IsInterstitialAvailabie());
  AdsLimiter::TimerForNextAdBreak = AdsLimiter::AdBreakTime;
  AdsLimiter::TimerForNextInterTime = AdsLimiter::AdInterTime;
  ASSERT_TRUE(MatchOnePair());
  world.AdvanceSeconds(0.5);  // the field is checked 0.4 s after the match
  EXPECT_EQ(Opened("StateAdbreak"), 1);
  EXPECT_TRUE(gm->DisableTouch()) << "the level holds while the countdown fills";
  world.AdvanceSeconds(1.6);  // the countdown: 0.4 s in, 1 s of fill
  auto ad = AdsManager::I()->AdOnScreen();
  ASSERT_TRUE(ad.onScreen);
  EXPECT_EQ(ad.placement, "AdBreak");
  EXPECT_TRUE(AdsManager::IsGamePausedForAds());
  float clockUnderTheAd = clock->RemainTime();
  world.AdvanceSeconds(2);
  EXPECT_FLOAT_EQ(clock->RemainTime(), clockUnderTheAd) << "the level clock holds under the ad";
  world.AdvanceSeconds(2);
  EXPECT_FALSE(AdsManager::I()->AdOnScreen().onScreen);
  EXPECT_FALSE(AdsManager::IsGamePausedForAds());
  EXPECT_FALSE(gm->DisableTouch()) << "play goes on";
  EXPECT_LT(clock->RemainTime(), clockUnderTheAd + 1e-3);
  auto s = AdsManager::I()->stats().Get("AdBreak");
  EXPECT_EQ(s.requested, 1);
  EXPECT_EQ(s.shown, 1);
  EXPECT_TRUE(Pelorin::Ads::SessionFlag::Enable);
  // The next ad break waits for its interval again.
  ASSERT_TRUE(MatchOnePair());
  world.AdvanceSeconds(0.5);
  EXPECT_EQ(Opened("StateAdbreak"), 1);
}

TEST_F(AdBreakFlowTest, WithNoInterstitialLoadedThereIsNoAdBreakAndTouchComesBackAtOnce) {
  AdsManager::I()->adapter()->StartAdsThread({false, false, false});
  StartLevel(3, 8);
  ASSERT_FALSE(AdsManager::I()->IsInterstitialAvailabie());
  AdsLimiter::TimerForNextAdBreak = AdsLimiter::AdBreakTime;
  AdsLimiter::TimerForNextInterTime = AdsLimiter::AdInterTime;
  ASSERT_TRUE(MatchOnePair());
  world.AdvanceSeconds(0.5);
  EXPECT_EQ(Opened("StateAdbreak"), 0);
  EXPECT_FALSE(gm->DisableTouch());
}

// The in-window ad does not send the game to the background: a trip away while it shows
// is the ad's own and brings no return interstitial; the next trip away does.
TEST_F(AdBreakFlowTest, OnlyATripAwayThatNoAdCausedBringsTheReturnInterstitial) {
  StartLevel(3, 8);
  AdsLimiter::TimerForNextInterTime = AdsLimiter::AdInterTime;
  ASSERT_TRUE(AdsManager::I()->IsInterstitialAvailabie());
  AdsManager::I()->ShowInterstitial([](bool) {}, "PauseClose", false);
  world.AdvanceSeconds(0.5);
  ASSERT_TRUE(AdsManager::I()->AdOnScreen().onScreen);
  world.loop().SetApplicationPaused(true);
  world.loop().SetApplicationPaused(false);
  EXPECT_EQ(Requests("SplashAd"), 0) << "the ad's own trip";
  world.AdvanceSeconds(4);
  ASSERT_FALSE(AdsManager::I()->AdOnScreen().onScreen);
  world.loop().SetApplicationPaused(true);
  world.loop().SetApplicationPaused(false);
  EXPECT_EQ(Requests("SplashAd"), 1);
  world.AdvanceSeconds(1);
  EXPECT_EQ(AdsManager::I()->stats().Get("SplashAd").failed, 1) << "within the interval of the last one";
}

}  // namespace
