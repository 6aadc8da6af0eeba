#include <gtest/gtest.h>

#include "tests/services/ads/AdsTestWorld.h"

#include <vector>

namespace ads_test {
namespace {

using Pelorin::Ads::AdsLimiter;

// The network as the window runs it: its worker works while the game goes on, so its
// callbacks land in whatever frame they land in. Run under ThreadSanitizer, this is where
// a write from the network's thread that skips the main-thread queue would show.
TEST(FreeRunningNetwork, EveryAdIsAnsweredOnceWhateverFrameItsCallbacksLandIn) {
  adnet::NetworkOptions o = QuickNetwork();
  o.lockstep = false;
  o.autoClose = true;
  o.fillRate = 0.7;
  o.showFailRate = 0.2;
  o.latency = 0.2;
  o.interstitialDuration = 0.5;
  o.rewardedDuration = 0.5;
  AdsWorld w(o);
  AdsLimiter::AdInterTime = 0;
  std::vector<bool> rewarded, interstitial;
  int askedRewarded = 0, askedInterstitial = 0;
  for (int round = 0; round < 25; ++round) {
    w.RunUntil([&] { return w.ads->IsRewardAvailable() || w.ads->IsInterstitialAvailabie(); }, 120);
    if (w.ads->IsRewardAvailable()) {
      ++askedRewarded;
      w.ads->ShowRewardVideo(w.Record(rewarded), "FreeCoinShop");
    } else {
      ++askedInterstitial;
      w.ads->ShowInterstitial(w.Record(interstitial), "PauseClose", round % 2 == 0);
    }
    ASSERT_TRUE(w.RunUntil(
        [&] {
          return static_cast<int>(rewarded.size()) == askedRewarded &&
                 static_cast<int>(interstitial.size()) == askedInterstitial && !w.ads->AdOnScreen().onScreen;
        },
        600))
        << "round " << round;
  }
  w.Run(2);
  EXPECT_EQ(static_cast<int>(rewarded.size()), askedRewarded);
  EXPECT_EQ(static_cast<int>(interstitial.size()), askedInterstitial);
  EXPECT_EQ(w.pauses, w.resumes);
  EXPECT_FALSE(Pelorin::Ads::AdsManager::IsGamePausedForAds());
  auto s = w.ads->stats().Get("FreeCoinShop");
  EXPECT_EQ(s.rewarded_answered, s.rewarded_requested);
}

}  // namespace
}  // namespace ads_test
