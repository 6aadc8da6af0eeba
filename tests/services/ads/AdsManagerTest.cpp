/*
 * Runs AdsManager over the simulated network in a headless scene and checks what callers and the
 * game get back: answers, pauses, resumes, saved data and counters. Time moves only when a test
 * steps the world, so what is checked right after a call happened inside that call. Most show
 * tests first wait until an ad is loaded, and raise the pacing timer when an interstitial should
 * pass, since otherwise the request would be refused for the wrong reason.
 */
#include <gtest/gtest.h>

#include "services/ads/AdsLoadingOverlay.h"
#include "services/ads/SessionFlag.h"
#include "tests/services/ads/AdsTestWorld.h"
#include "ui/Localization.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace ads_test {
namespace {

using Pelorin::Ads::AdsLimiter;
using Pelorin::Ads::RewardedResult;

TEST(AdsManager, InTheFirstThirtySecondsAnInterstitialIsRefusedAtOnceAndNothingIsResumed) {
  AdsWorld w;
  // With an ad already loaded, pacing is left as the reason for the refusal, which the recorded
  // CanShowInter_false confirms.
  ASSERT_TRUE(w.WaitForInterstitial());
  std::vector<bool> answers;
  w.ads->ShowInterstitial(w.Record(answers), "StartNewLevel", true);
  EXPECT_EQ(answers, std::vector<bool>{false}) << "before ShowInterstitial returns";
  EXPECT_EQ(w.interFails, std::vector<std::string>{"CanShowInter_false"});
  EXPECT_EQ(w.resumes, 0) << "a refused interstitial resumes nothing it did not pause";
  EXPECT_FALSE(w.ads->IsLoadingShown());
  EXPECT_TRUE(w.world.logs().Contains("ShowIntersitital: False False"));
}

TEST(AdsManager, TheLoadingOverlayHoldsAnInterstitialForThreeQuartersOfASecond) {
  AdsWorld w;
  w.PassPacing();
  ASSERT_TRUE(w.WaitForInterstitial());
  std::vector<bool> first, second;
  // The last argument asks for the loading overlay. The ad is handed to the network only after the
  // overlay ends, so no pause is counted yet.
  w.ads->ShowInterstitial(w.Record(first), "PauseHome", true);
  ASSERT_TRUE(w.ads->IsLoadingShown());
  EXPECT_EQ(Pelorin::Ads::AdsLoadingOverlay::I()->text(), "加载中...");
  // A second request while the overlay is up is refused at once; the first goes on.
  w.ads->ShowInterstitial(w.Record(second), "PauseClose", true);
  EXPECT_EQ(second, std::vector<bool>{false});
  EXPECT_EQ(w.interFails, std::vector<std::string>{"LoadingIsStarted"});
  // 0.7 seconds is just short of the 0.75 hold, and the next 0.1 takes it to 0.8, just past it.
  w.Run(0.7);
  EXPECT_TRUE(w.ads->IsLoadingShown());
  EXPECT_EQ(w.pauses, 0);
  w.Run(0.1);
  EXPECT_FALSE(w.ads->IsLoadingShown());
  EXPECT_EQ(w.pauses, 1) << "the game pauses once the network took the ad";
  w.Run(0.2);
  EXPECT_EQ(w.ads->AdOnScreen().placement, "PauseHome");
  // The callback waits for the ad to close, so an ad still on screen has given no answer.
  EXPECT_TRUE(first.empty());
}

TEST(AdsManager, AnAcceptedRewardedVideoRestartsBothPacingTimers) {
  AdsWorld w;
  ASSERT_TRUE(w.WaitForRewarded());
  // Both timers start far above zero and are read before another frame runs, so the zeros can only
  // come from the accepted request.
  AdsLimiter::TimerForNextInterTime = 500;
  AdsLimiter::TimerForNextAdBreak = 500;
  std::vector<bool> answers;
  w.ads->ShowRewardVideo(w.Record(answers), "StarMultiple");
  EXPECT_EQ(AdsLimiter::TimerForNextInterTime, 0);
  EXPECT_EQ(AdsLimiter::TimerForNextAdBreak, 0);
  // The test network's rewarded ad lasts 4 seconds, so closing it after half a second earns
  // nothing. The following 1.5 seconds let the close reach the callback.
  w.Run(0.5);
  w.ads->CloseAdOnScreen();  // left early
  w.Run(1.5);
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_EQ(w.ads->LastRewardedResult(), RewardedResult::ClosedEarly);
  EXPECT_EQ(w.ads->GetRewardAdsViewNumber(), 0) << "only a rewarded answer counts";
  std::vector<bool> inter;
  // About two seconds have passed since the video restarted the timer, well below the default
  // interval.
  w.ads->ShowInterstitial(w.Record(inter), "WinHome", false);
  EXPECT_EQ(inter, std::vector<bool>{false}) << "within the interval after the video";
}

TEST(AdsManager, WithAdsOffEveryRequestIsAnsweredNotShownAndNoNetworkRuns) {
  // A null config is how ads are turned off. The world is built by hand here because AdsWorld
  // would install a config of its own.
  AdsManager::DefaultConfig = nullptr;
  testing_support::HeadlessWorld world;
  auto* ads = world.scene().CreateGameObject("AdsManager")->AddComponent<AdsManager>();
  int pauses = 0, resumes = 0;
  AdsManager::EventPauseGameOnBackground = [&] { ++pauses; };
  AdsManager::EventResumeGame = [&] { ++resumes; };
  ads->SetData("");
  // Pacing is satisfied, so it cannot be what refuses the interstitial.
  Pelorin::Ads::AdsLimiter::TimerForNextInterTime = 1000;
  world.AdvanceSeconds(20);
  std::vector<bool> answers;
  ads->ShowInterstitial([&](bool v) { answers.push_back(v); }, "AdBreak", false);
  ads->ShowRewardVideo([&](bool v) { answers.push_back(v); }, "MoreTime");
  EXPECT_EQ(answers, (std::vector<bool>{false, false}));
  EXPECT_EQ(ads->LastRewardedResult(), RewardedResult::NotShown);
  EXPECT_FALSE(ads->IsInterstitialAvailabie());
  EXPECT_FALSE(ads->IsRewardAvailable());
  EXPECT_FALSE(ads->AdOnScreen().onScreen);
  // Compares the two counts rather than expecting zero: a request may pause the game as long as it
  // also resumes it.
  EXPECT_EQ(pauses, resumes);
  auto* adapter = static_cast<SimulatedAdsAdapter*>(ads->adapter());
  // The adapter exists even with ads off; only its network is null.
  ASSERT_NE(adapter, nullptr);
  EXPECT_EQ(adapter->network(), nullptr);
  // The hooks hold references to this test's local counters, and there is no AdsWorld destructor
  // here to clear them.
  AdsWorld::ResetStatics();
}

TEST(AdsManager, PausesForOverlappingAdsNestAndTheGameResumesOnce) {
  AdsWorld w;
  // Two pauses need two resumes. Only the first pause and the last matching resume reach the
  // game's hooks, so each count ends at 1.
  AdsManager::PauseGameAtBackground();
  AdsManager::PauseGameAtBackground();
  AdsManager::ResumeGame();
  EXPECT_TRUE(AdsManager::IsGamePausedForAds());
  EXPECT_EQ(w.resumes, 0);
  AdsManager::ResumeGame();
  AdsManager::ResumeGame();  // one too many: nothing to resume
  EXPECT_EQ(w.pauses, 1);
  EXPECT_EQ(w.resumes, 1);
}

TEST(AdsManager, TheSavedRecordCountsRewardsAndAnUnreadableOneStartsFresh) {
  AdsWorld w;
  EXPECT_TRUE(w.ads->DataChanged()) << "a fresh record is new data";
  w.ads->SetData(R"({"RewardAdsViewed":7})");
  EXPECT_EQ(w.ads->GetRewardAdsViewNumber(), 7);
  // A false answer leaves the count at 7, and a true one makes it 8 in the text that would be
  // saved.
  w.ads->OnRewardAdsViewed(false);
  EXPECT_EQ(w.ads->GetRewardAdsViewNumber(), 7);
  w.ads->OnRewardAdsViewed(true);
  EXPECT_EQ(nlohmann::json::parse(w.ads->GetData())["RewardAdsViewed"], 8);
  // Text that does not parse drops the count of 8 back to 0 instead of keeping it or throwing.
  w.ads->SetData("{not json");
  EXPECT_EQ(w.ads->GetRewardAdsViewNumber(), 0);
}

TEST(AdsManager, TheCountersOfEveryPlacementAddUp) {
  AdsWorld w;
  w.PassPacing();
  ASSERT_TRUE(w.WaitForInterstitial());
  std::vector<bool> a;
  w.ads->ShowInterstitial(w.Record(a), "WinHome", false);   // shown
  w.ads->ShowInterstitial(w.Record(a), "LoseHome", false);  // refused: pacing restarted
  // Waits for the ad's own state rather than a fixed time, since the close must come when the ad
  // allows it.
  ASSERT_TRUE(w.RunUntil([&] { return w.ads->AdOnScreen().canClose; }));
  w.ads->CloseAdOnScreen();
  w.Run(0.5);
  ASSERT_TRUE(w.WaitForRewarded());
  w.ads->ShowRewardVideo(w.Record(a), "MoreTime");
  // Closing only after the video has run to its end is what makes the answer a rewarded one.
  ASSERT_TRUE(w.RunUntil([&] { return w.ads->AdOnScreen().watchedToEnd; }));
  w.ads->CloseAdOnScreen();
  w.Run(0.5);
  // The ordered variant keeps keys in the order they were written; plain json would sort them, and
  // the first-key check would mean nothing.
  auto json = nlohmann::ordered_json::parse(w.ads->stats().ToJson());
  ASSERT_EQ(json.size(), 11u) << "one object per placement";
  EXPECT_EQ(json.begin().key(), "StartNewLevel");
  EXPECT_EQ(json["WinHome"], (nlohmann::ordered_json{{"requested", 1},
                                                     {"shown", 1},
                                                     {"failed", 0},
                                                     {"rewarded_requested", 0},
                                                     {"rewarded_answered", 0},
                                                     {"rewarded", 0}}));
  EXPECT_EQ(json["LoseHome"]["failed"], 1);
  // A rewarded video counts in the general fields as well as in its own three.
  EXPECT_EQ(json["MoreTime"], (nlohmann::ordered_json{{"requested", 1},
                                                      {"shown", 1},
                                                      {"failed", 0},
                                                      {"rewarded_requested", 1},
                                                      {"rewarded_answered", 1},
                                                      {"rewarded", 1}}));
  // Accepted holds the two ads that were shown, while requests also keeps the refused LoseHome.
  ASSERT_EQ(w.ads->stats().accepted().size(), 2u);
  EXPECT_EQ(w.ads->stats().accepted()[0].placement, "WinHome");
  // The requests list the screens' tests read.
  ASSERT_EQ(w.ads->requests().size(), 3u);
  EXPECT_TRUE(w.ads->requests()[0].shown);
  EXPECT_FALSE(w.ads->requests()[1].shown);
}

}  // namespace
}  // namespace ads_test
