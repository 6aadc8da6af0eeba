/*
 * Runs the ads manager and its adapter against a simulated network whose fill, latency, failures
 * and reward order are chosen by each test. Request loops load ads; a show call pauses the game
 * and keeps a callback; the network then opens the ad, and its close or failure leads to the
 * answer and the resume. The tests step simulated time between these points, because the order of
 * answer, resume and clean-up matters as much as the final state. SessionFlag::Enable is static
 * state shared by the ads and the game's return from the background, so many tests check who
 * changes it and when.
 */
#include <gtest/gtest.h>

#include "services/ads/SessionFlag.h"
#include "services/platform/NativeAlert.h"
#include "tests/services/ads/AdsTestWorld.h"
#include "ui/Localization.h"

#include <string>
#include <vector>

namespace ads_test {
namespace {

using Pelorin::Ads::AdsLimiter;
using Pelorin::Ads::BaseAdsAdapter;
using Pelorin::Ads::RewardedResult;
using Pelorin::Ads::SessionFlag;
using LoadState = BaseAdsAdapter::AdsLoadState;

// One rewarded video from request to answer, over the network as a row sets it up.
struct RewardedCase {
  const char* name;
  adnet::NetworkOptions network;
  double askAt;        // seconds after the start
  double closeAt;      // seconds of video after which the player closes it (-1: at its end)
  double awayAt = -1;  // seconds of video after which the player leaves the app ...
  double awayFor = 0;  // ... for this long
  // The full list of values the callback should receive; a single element means it ran exactly
  // once.
  std::vector<bool> answers;
  RewardedResult result;
  // Also the expected rewarded count in the placement's statistics.
  int rewardViews;
  // Set by the show-failure row alone: the no-fill and asked-too-early rows end as NotShown too,
  // but expect no alert.
  bool alert = false;
};

// Starts from the quick network and lets the caller change what its case needs. The parameter is a
// plain function pointer, so a lambda passed here cannot capture anything.
adnet::NetworkOptions With(void (*change)(adnet::NetworkOptions&)) {
  adnet::NetworkOptions o = QuickNetwork();
  change(o);
  return o;
}

TEST(AdapterStateMachine, EveryRewardedRequestEndsInExactlyOneAnswer) {
  // Rows are filled by position, so a row that never leaves the app still writes -1 and 0 for
  // awayAt and awayFor to reach its answers.
  const RewardedCase cases[] = {
      {"reward before close", QuickNetwork(), 1, -1, -1, 0, {true}, RewardedResult::Rewarded, 1},
      {"reward after close",
       With([](auto& o) { o.rewardOrder = adnet::RewardOrder::RewardAfterClose; }),
       1,
       -1,
       -1,
       0,
       {true},
       RewardedResult::Rewarded,
       1},
      {"close without reward",
       With([](auto& o) { o.rewardOrder = adnet::RewardOrder::CloseWithoutReward; }),
       1,
       -1,
       -1,
       0,
       {false},
       RewardedResult::ClosedEarly,
       0},
      {"left early", QuickNetwork(), 1, 1.5, -1, 0, {false}, RewardedResult::ClosedEarly, 0},
      {"show failure",
       With([](auto& o) { o.showFailRate = 1; }),
       1,
       -1,
       -1,
       0,
       {false},
       RewardedResult::NotShown,
       0,
       true},
      {"no fill", With([](auto& o) { o.fillRate = 0; }), 1, -1, -1, 0, {false}, RewardedResult::NotShown, 0},
      {"late fill: asked before it loaded",
       With([](auto& o) { o.latency = 30; }),
       1,
       -1,
       -1,
       0,
       {false},
       RewardedResult::NotShown,
       0},
      {"late fill: asked after",
       With([](auto& o) { o.latency = 30; }),
       31,
       -1,
       -1,
       0,
       {true},
       RewardedResult::Rewarded,
       1},
      {"the app goes away during the video",
       QuickNetwork(),
       1,
       -1,
       2,
       20,
       {true},
       RewardedResult::Rewarded,
       1},
  };
  for (const RewardedCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each row lets the counts below be compared as totals of one request.
    AdsWorld w(c.network);
    // With a latency of 30 s, asking at 1 s finds nothing loaded, while asking at 31 s finds the
    // video ready.
    w.Run(c.askAt);
    std::vector<bool> answers;
    w.ads->ShowRewardVideo(w.Record(answers), "MoreTime");
    w.Run(0.2);  // the network opens the ad
    // Rows whose video never opens skip this block, but the checks after it still apply to them,
    // including the balance of pauses and resumes.
    if (w.ads->AdOnScreen().onScreen) {
      EXPECT_EQ(w.pauses - w.resumes, 1) << "paused while the video covers the game";
      EXPECT_FALSE(SessionFlag::Enable);
      if (c.awayAt >= 0) {
        w.Run(c.awayAt);
        w.world.loop().SetApplicationPaused(true);
        // The 20 s away is far more than the 4 s video, so a timer that kept running in the
        // background would have reached the end.
        w.Run(c.awayFor);
        w.world.loop().SetApplicationPaused(false);
        // The game's rule on return: a return its own ad caused shows nothing.
        EXPECT_FALSE(SessionFlag::Enable);
        // The test plays the game's part here and sets the flag again itself, as the return from
        // the background would.
        SessionFlag::Enable = true;
        EXPECT_TRUE(w.ads->AdOnScreen().onScreen) << "the video waits for the player";
        EXPECT_FALSE(w.ads->AdOnScreen().watchedToEnd) << "time away does not count as watched";
      }
      ASSERT_TRUE(w.RunUntil([&] {
        auto ad = w.ads->AdOnScreen();
        // The video lasts 4 s, so a closeAt of 1.5 is reached once remaining has dropped to 2.5.
        // The small tolerance absorbs rounding from adding up frame times.
        return c.closeAt < 0 ? ad.watchedToEnd : 4 - ad.remaining >= c.closeAt - 1e-4;
      }));
      EXPECT_TRUE(answers.empty()) << "no answer while the video plays";
      w.ads->CloseAdOnScreen();
    }
    // Leaves time for a reward that arrives after the close and for the delayed clean-up, so the
    // state below is the settled one.
    w.Run(2);
    EXPECT_EQ(answers, c.answers);
    EXPECT_EQ(w.ads->LastRewardedResult(), c.result);
    EXPECT_EQ(w.ads->GetRewardAdsViewNumber(), c.rewardViews);
    // The null test covers worlds in which no alert was ever created; they count as not having
    // shown one.
    EXPECT_EQ(NativeAlert::I() && NativeAlert::I()->shownCount() > 0, c.alert);
    EXPECT_EQ(w.pauses, w.resumes) << "every pause has its resume";
    EXPECT_FALSE(AdsManager::IsGamePausedForAds());
    EXPECT_TRUE(SessionFlag::Enable) << "the player never left through an ad";
    EXPECT_FALSE(w.ads->IsRewardShowing());
    auto s = w.ads->stats().Get("MoreTime");
    EXPECT_EQ(s.rewarded_requested, 1);
    EXPECT_EQ(s.rewarded_answered, 1);
    EXPECT_EQ(s.rewarded, c.rewardViews);
    // A request counts as either shown or failed, not both, and one refused because nothing had
    // loaded counts as failed.
    EXPECT_EQ(s.shown + s.failed, 1);
  }
}

TEST(AdapterStateMachine, AFailedRewardedShowResumesTheGameBeforeItsAnswerAndShowsTheAlert) {
  AdsWorld w(With([](auto& o) { o.showFailRate = 1; }));
  ASSERT_TRUE(w.WaitForRewarded());
  // Starts at -1 to tell the outcomes apart: -1 means the callback never ran, 0 that it ran before
  // the resume, 1 that the resume came first.
  int resumesAtAnswer = -1;
  w.ads->ShowRewardVideo([&](bool) { resumesAtAnswer = w.resumes; }, "SkipNormalLevel");
  w.Run(0.5);
  EXPECT_EQ(resumesAtAnswer, 1);
  ASSERT_NE(NativeAlert::I(), nullptr);
  EXPECT_TRUE(NativeAlert::I()->IsShowing());
  EXPECT_EQ(NativeAlert::I()->title(), Tr("ads.alert.title"));
  EXPECT_EQ(NativeAlert::I()->message(), Tr("ads.alert.no_video"));
  Localization::SetLanguage("en");
  EXPECT_EQ(Tr("ads.alert.title"), "Oops!");
  EXPECT_EQ(Tr("ads.alert.no_video"), "There is no rewarded video available at this moment.");
  // The language is static, so it is put back for the tests that follow.
  Localization::SetLanguage(Localization::DEFAULT_LANGUAGE);
}

// The clean-up 0.2 s after a rewarded video belongs to that video: a second video asked
// for inside it keeps its callback and is answered.
TEST(AdapterStateMachine, ASecondVideoShownInsideTheCleanUpKeepsItsCallback) {
  adnet::NetworkOptions o = QuickNetwork();
  // Both delays are kept far below the 0.2 s clean-up, so the second video can be open while the
  // first one's clean-up is still due.
  o.latency = 0.05;
  o.openDelay = 0.02;
  AdsWorld w(o);
  ASSERT_TRUE(w.WaitForRewarded());
  std::vector<bool> first, second;
  w.ads->ShowRewardVideo(w.Record(first), "FreeCoinShop");
  ASSERT_TRUE(w.RunUntil([&] { return w.ads->AdOnScreen().watchedToEnd; }));
  w.ads->CloseAdOnScreen();
  ASSERT_TRUE(w.RunUntil([&] { return !first.empty(); }, 1));
  ASSERT_TRUE(w.ads->IsRewardAvailable()) << "the next video loaded while this one played";
  w.ads->ShowRewardVideo(w.Record(second), "FreeCoinShop");
  // Long enough for the 0.02 s open delay. Together with the 0.3 s below it makes 0.4 s since the
  // second show, which is past the first video's clean-up.
  w.Run(0.1);
  ASSERT_TRUE(w.ads->AdOnScreen().onScreen);
  w.Run(0.3);  // the first video's clean-up has run
  ASSERT_TRUE(w.RunUntil([&] { return w.ads->AdOnScreen().watchedToEnd; }));
  EXPECT_TRUE(w.ads->IsRewardShowing()) << "the clean-up left the second video's state alone";
  w.ads->CloseAdOnScreen();
  w.Run(1);
  EXPECT_EQ(first, std::vector<bool>{true});
  EXPECT_EQ(second, std::vector<bool>{true});
  EXPECT_EQ(w.ads->GetRewardAdsViewNumber(), 2);
  EXPECT_EQ(w.pauses, w.resumes);
}

TEST(AdapterStateMachine, AnInterstitialAnswersAtItsCloseAndResumesTheGameAMomentLater) {
  AdsWorld w;
  w.PassPacing();
  ASSERT_TRUE(w.WaitForInterstitial());
  std::vector<bool> answers;
  w.ads->ShowInterstitial(w.Record(answers), "WinHome", false);
  // Read before any time runs, so the restart has to happen inside the show call and not at the
  // ad's close.
  EXPECT_EQ(AdsLimiter::TimerForNextInterTime, 0) << "pacing restarts at the accepted show";
  w.Run(0.2);
  ASSERT_TRUE(w.ads->AdOnScreen().onScreen);
  EXPECT_FALSE(w.ads->CloseAdOnScreen()) << "not before its countdown";
  ASSERT_TRUE(w.RunUntil([&] { return w.ads->AdOnScreen().canClose; }));
  ASSERT_TRUE(w.ads->CloseAdOnScreen());
  // The limit of 0.1 s stays under the 0.2 s resume delay; a longer wait could let the resume
  // happen and spoil the check that it has not.
  ASSERT_TRUE(w.RunUntil([&] { return !answers.empty(); }, 0.1));
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_EQ(w.resumes, 0) << "the game resumes 0.2 s after the close";
  w.Run(0.25);
  EXPECT_EQ(w.resumes, 1);
  EXPECT_EQ(w.adapter()->InterstitialLoadState(), LoadState::Idle);
  EXPECT_EQ(w.completes, std::vector<std::string>{"Interstitial:WinHome"});
  EXPECT_TRUE(SessionFlag::Enable);
  // The request loop loads the next one.
  EXPECT_TRUE(w.WaitForInterstitial());
}

TEST(AdapterStateMachine, AFailedInterstitialShowRestoresTheSessionFlagAndReloads) {
  AdsWorld w(With([](auto& o) { o.showFailRate = 1; }));
  w.PassPacing();
  ASSERT_TRUE(w.WaitForInterstitial());
  std::vector<bool> answers;
  w.ads->ShowInterstitial(w.Record(answers), "PauseClose", false);
  // No frame has run yet: the flag must drop within the call itself, before the network has tried
  // to open anything.
  EXPECT_FALSE(SessionFlag::Enable);
  w.Run(0.2);
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_TRUE(SessionFlag::Enable) << "as it was before the show";
  EXPECT_EQ(w.interFails, std::vector<std::string>{"AdShowFail_520_520"});
  w.Run(0.2);
  // This show was accepted before it failed, so there is a pause to undo. A show refused at once,
  // as in the no-fill test below, expects neither a pause nor a resume.
  EXPECT_EQ(w.pauses, 1);
  EXPECT_EQ(w.resumes, 1);
  EXPECT_EQ(w.adapter()->InterstitialLoadState(), LoadState::Downloading) << "reloads at once";
  w.Run(0.6);
  EXPECT_EQ(w.adapter()->InterstitialLoadState(), LoadState::Loaded);
  EXPECT_EQ(w.ads->stats().Get("PauseClose").failed, 1);
}

TEST(AdapterStateMachine, WithNoFillTheInterstitialLoopRetriesAfterSixSeconds) {
  AdsWorld w(With([](auto& o) { o.fillRate = 0; }));
  w.Run(2.1);  // the loop starts 2 s after the banner's
  EXPECT_EQ(w.adapter()->InterstitialLoadState(), LoadState::Downloading);
  w.Run(1);
  EXPECT_EQ(w.adapter()->InterstitialLoadState(), LoadState::Error);
  // The error is at most 1 s old at this point, so 5 s more stay within the 6 s wait. The next 2.5
  // s go past it, with room for one retry.
  int loads = w.network()->LoadRequests(adnet::AdUnit::Interstitial);
  w.Run(5);
  EXPECT_EQ(w.network()->LoadRequests(adnet::AdUnit::Interstitial), loads) << "backs off";
  w.Run(2.5);
  EXPECT_EQ(w.network()->LoadRequests(adnet::AdUnit::Interstitial), loads + 1);
  // With pacing out of the way, the refusal can be put down to the missing ad.
  w.PassPacing();
  std::vector<bool> answers;
  w.ads->ShowInterstitial(w.Record(answers), "LoseHome", true);
  EXPECT_EQ(answers, std::vector<bool>{false}) << "refused at once";
  EXPECT_EQ(w.interFails, std::vector<std::string>{"InterNotAvailable"});
  EXPECT_EQ(w.pauses + w.resumes, 0) << "nothing paused, nothing resumed";
}

TEST(AdapterStateMachine, TheRequestLoopsStartAfterTheirDelaysAndOnlyOnce) {
  // The second argument is the delay before the banner loop; the interstitial loop follows 2 s
  // later, at 12 s. Both loops count as running while they are still waiting, before they have
  // requested anything.
  AdsWorld w(QuickNetwork(), 10);
  EXPECT_TRUE(w.adapter()->RequestLoopRunning(Pelorin::Ads::AdsType::Banner));
  EXPECT_TRUE(w.adapter()->RequestLoopRunning(Pelorin::Ads::AdsType::Interstitial));
  int banners = w.network()->LoadRequests(adnet::AdUnit::Banner);  // the position set at Init asked once
  w.Run(9.9);
  EXPECT_EQ(w.network()->LoadRequests(adnet::AdUnit::Interstitial), 0);
  EXPECT_EQ(w.network()->LoadRequests(adnet::AdUnit::Banner), banners);
  // 9.9 + 2.2 = 12.1 s, just past the interstitial loop's start.
  w.Run(2.2);
  EXPECT_EQ(w.network()->LoadRequests(adnet::AdUnit::Interstitial), 1) << "12 s with the default delay";
  w.adapter()->StartAdsThread({true, true, true});
  w.Run(0.1);
  EXPECT_EQ(w.network()->LoadRequests(adnet::AdUnit::Interstitial), 1) << "the same flags start nothing";
  w.adapter()->StartAdsThread({false, false, false});
  // Checked without running a frame, so switching the flags off has to stop the loop during the
  // call.
  EXPECT_FALSE(w.adapter()->RequestLoopRunning(Pelorin::Ads::AdsType::Interstitial));
}

TEST(AdapterStateMachine, AFailedBannerIsRetriedWithinEightSecondsAndTheStripFollowsEveryAnswer) {
  AdsWorld w(With([](auto& o) { o.fillRate = 0; }));
  w.Run(1);
  EXPECT_EQ(w.adapter()->mBannerLoadState, LoadState::Error);
  EXPECT_FALSE(NoInternetController::IS_BANNER_LOADED);
  int loads = w.network()->LoadRequests(adnet::AdUnit::Banner);
  // The options are swapped on the live network, so the adapter's own retry is what finds a
  // banner; nothing here asks for one.
  w.network()->SetOptions(QuickNetwork());
  w.Run(8.1);
  EXPECT_EQ(w.network()->LoadRequests(adnet::AdUnit::Banner), loads + 1);
  EXPECT_EQ(w.adapter()->mBannerLoadState, LoadState::Loaded);
  EXPECT_TRUE(NoInternetController::IS_BANNER_LOADED);
  EXPECT_FALSE(w.strip->BannerParent->activeSelf()) << "the placeholder makes way for the banner";
  // A replacement that finds nothing: the flag and the placeholder follow.
  w.network()->SetOptions(With([](auto& o) { o.fillRate = 0; }));
  w.Run(31);
  EXPECT_FALSE(NoInternetController::IS_BANNER_LOADED);
  EXPECT_TRUE(w.strip->BannerParent->activeSelf());
}

TEST(AdapterStateMachine, TheBannerGoesToTheBottomUnlessItsPositionIsATopOne) {
  using Pelorin::Ads::BannerPosition;
  // Center stands for the positions that are neither top nor bottom and still go to the bottom
  // edge. The edge is all that is compared, so the side in TopRight and BottomLeft plays no part.
  const std::pair<BannerPosition, adnet::BannerEdge> cases[] = {
      {BannerPosition::Top, adnet::BannerEdge::Top},
      {BannerPosition::TopRight, adnet::BannerEdge::Top},
      {BannerPosition::Center, adnet::BannerEdge::Bottom},
      {BannerPosition::BottomLeft, adnet::BannerEdge::Bottom}};
  for (auto [position, edge] : cases) {
    SCOPED_TRACE(static_cast<int>(position));
    AdsWorld w(With([](auto& o) { o.fillRate = 0; }));
    w.Run(1);  // the first banner failed: the next request takes the position
    w.ads->SetBannerPosition(position);
    EXPECT_EQ(w.network()->Banner().edge, edge);
  }
}

TEST(AdapterStateMachine, ABannerThatLoadsUnwantedIsNotDisplayedByTheAdapter) {
  AdsWorld w;
  std::vector<bool> changes;
  AdsManager::EventOnBannerAdsChanged = [&](bool v) { changes.push_back(v); };
  w.Run(1);
  EXPECT_EQ(w.adapter()->mBannerLoadState, LoadState::Loaded);
  EXPECT_TRUE(changes.empty()) << "the game did not ask for it";
  // Loading and displaying are separate: the load above raised no event, and this call has to
  // raise it before returning, since no time runs before the check.
  w.ads->ShowBanner();
  EXPECT_EQ(changes, std::vector<bool>{true});
  w.ads->HideBanner();
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
  EXPECT_FALSE(w.network()->Banner().displayed);
}

TEST(AdapterStateMachine, ABannerClickLetsTheNextReturnShowItsInterstitial) {
  AdsWorld w;
  w.Run(1);
  // Cleared by hand, so that a true value afterwards must come from the click.
  SessionFlag::Enable = false;
  w.network()->ClickBanner();
  w.Run(0.1);
  EXPECT_TRUE(SessionFlag::Enable);
}

TEST(AdapterStateMachine, LeavingTheAppDuringAnAdLeavesTheSessionFlagToTheReturn) {
  AdsWorld w;
  w.PassPacing();
  ASSERT_TRUE(w.WaitForInterstitial());
  std::vector<bool> answers;
  w.ads->ShowInterstitial(w.Record(answers), "StartNewLevel", false);
  w.Run(0.5);
  w.world.loop().SetApplicationPaused(true);
  w.world.loop().SetApplicationPaused(false);
  SessionFlag::Enable = true;  // the game's return from the background, with nothing shown
  // Takes the interstitial past its countdown; an earlier CloseAdOnScreen would return false.
  w.Run(3);
  ASSERT_TRUE(w.ads->CloseAdOnScreen());
  w.Run(0.5);
  EXPECT_EQ(answers, std::vector<bool>{true});
  // The return has already set the flag, and the ad's later close must not overwrite that.
  EXPECT_TRUE(SessionFlag::Enable);
}

TEST(AdapterStateMachine, NetworkCallbacksReachTheGameOnlyOnTheMainThreadQueue) {
  AdsWorld w;
  w.Run(1);
  // The banner's answer came on the network's thread; it is applied in a frame.
  EXPECT_EQ(w.adapter()->mBannerLoadState, LoadState::Loaded);
  // Impressions, breadcrumbs and the log are separate outputs of the network's callbacks, so each
  // is checked to have arrived as well as the load state.
  EXPECT_GT(w.impressions, 0);
  EXPECT_NE(std::find(w.breadcrumbs.begin(), w.breadcrumbs.end(), "ADS_BANNER_LOADED"), w.breadcrumbs.end());
  EXPECT_TRUE(w.world.logs().Contains("RewardedVideoAvailabilityChangedEvent True"));
}

}  // namespace
}  // namespace ads_test
