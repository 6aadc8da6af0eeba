/*
 * Drives the simulated ad network on a made-up clock and checks which callbacks come, in which
 * order and on which thread. Network owns the clock and steps it in frames of 1/60 s; Recorder is
 * the listener that turns each callback into a short text the tests compare. A test sets odds and
 * times through Options, asks for loads and shows, then calls Run to let time pass. The tests read
 * results straight after Run without sleeping, so they rely on Advance having delivered what is
 * due.
 */
#include <gtest/gtest.h>

#include "services/ads/network/SimulatedAdNetwork.h"

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using adnet::AdInfo;
using adnet::AdUnit;
using adnet::NetworkOptions;
using adnet::RewardOrder;
using adnet::SimulatedAdNetwork;

// Records every callback by name, and on which thread it came.
class Recorder final : public adnet::NetworkListener {
 public:
  std::vector<std::string> Calls() {
    // Callbacks are recorded on another thread than the one reading here, so the list is copied
    // under the lock and the caller can walk its copy freely.
    std::lock_guard lock(mutex_);
    return calls_;
  }
  // With nothing recorded this is true as well, so a test has to check that a callback came before
  // this result means anything.
  bool AllOffThread(std::thread::id main) {
    std::lock_guard lock(mutex_);
    for (auto& id : threads_)
      if (id == main) return false;
    return true;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    // Only the names are dropped. The thread ids stay, so AllOffThread still judges callbacks from
    // before the clear, and the two lists no longer match by index.
    calls_.clear();
  }

  void OnRewardedVideoAdOpened(const AdInfo&) override { Add("opened"); }
  void OnRewardedVideoAdStarted(const AdInfo&) override { Add("started"); }
  void OnRewardedVideoAdEnded(const AdInfo&) override { Add("ended"); }
  void OnRewardedVideoAdRewarded(const AdInfo&) override { Add("rewarded"); }
  void OnRewardedVideoAdClosed(const AdInfo&) override { Add("closed"); }
  void OnRewardedVideoAdShowFailed(const AdInfo&, const adnet::AdError&) override { Add("show-failed"); }
  void OnRewardedVideoAvailabilityChanged(bool available) override {
    Add(available ? "available" : "unavailable");
  }
  void OnInterstitialAdReady() override { Add("i-ready"); }
  void OnInterstitialAdLoadFailed(const adnet::AdError& e) override {
    // The error code goes into the text so that a test can tell one failure from another, as in
    // "i-load-failed 509".
    Add("i-load-failed " + std::to_string(e.code));
  }
  void OnInterstitialAdOpened(const AdInfo&) override { Add("i-opened"); }
  void OnInterstitialAdShowSucceeded(const AdInfo&) override { Add("i-show-succeeded"); }
  void OnInterstitialAdShowFailed(const AdInfo&, const adnet::AdError&) override { Add("i-show-failed"); }
  void OnInterstitialAdClosed(const AdInfo&) override { Add("i-closed"); }
  void OnBannerAdLoaded() override { Add("b-loaded"); }
  void OnBannerAdLoadFailed(const adnet::AdError&) override { Add("b-load-failed"); }
  void OnImpressionSuccess(const adnet::ImpressionInfo& i) override { Add("impression " + i.adUnit); }

 private:
  void Add(std::string name) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(name));
    threads_.push_back(std::this_thread::get_id());
  }
  std::mutex mutex_;
  std::vector<std::string> calls_;
  std::vector<std::thread::id> threads_;
};

// The network driven frame by frame at 60 frames a second, as the game drives it.
struct Network {
  explicit Network(NetworkOptions options,
                   std::vector<AdUnit> units = {AdUnit::Interstitial, AdUnit::RewardedVideo, AdUnit::Banner})
      : net(options), recorder(std::make_shared<Recorder>()) {
    // EXPECT rather than ASSERT, because ASSERT returns from the function and cannot be used in a
    // constructor.
    EXPECT_TRUE(net.Init("test-key", units, recorder));
  }
  void Run(double seconds) {
    // Time moves in whole frames, so a span is rounded up: Run(0.78) takes 47 frames and ends at
    // 0.7833. The 1e-9 keeps rounding errors in the sum from adding a frame to spans that divide
    // evenly, such as 0.05 with its 3 frames.
    for (double end = now + seconds - 1e-9; now < end;) {
      now += 1.0 / 60;
      net.Advance(now);
    }
  }
  SimulatedAdNetwork net;
  std::shared_ptr<Recorder> recorder;
  // Carries over from one Run to the next, so Advance gets an absolute time that only grows.
  double now = 0;
};

NetworkOptions Options(double fill, double latency, double showFail = 0,
                       RewardOrder order = RewardOrder::Normal) {
  NetworkOptions o;
  o.fillRate = fill;
  o.latency = latency;
  o.showFailRate = showFail;
  o.rewardOrder = order;
  // The waits in the tests are chosen around these two lengths, 3 s and 2 s; changing one means
  // going through the Run calls that should end before or after it.
  o.rewardedDuration = 3;
  o.interstitialDuration = 2;
  return o;
}

TEST(SimulatedAdNetwork, ALoadAnswersAfterItsLatencyOnTheNetworksOwnThread) {
  Network n(Options(1, 0.8), {AdUnit::Interstitial});
  ASSERT_TRUE(n.net.LoadInterstitial());
  // Stops at 47 frames, 0.7833 s, just short of the 0.8 s latency; the 3 frames of the next Run
  // reach 0.8333 s and pass it.
  n.Run(0.78);
  EXPECT_FALSE(n.net.IsInterstitialReady()) << "not before its latency";
  EXPECT_TRUE(n.recorder->Calls().empty());
  n.Run(0.05);
  EXPECT_TRUE(n.net.IsInterstitialReady());
  EXPECT_EQ(n.recorder->Calls(), std::vector<std::string>{"i-ready"});
  EXPECT_TRUE(n.recorder->AllOffThread(std::this_thread::get_id()));
}

TEST(SimulatedAdNetwork, WithNoFillEveryLoadFailsAndTheRewardedVideoKeepsRetrying) {
  Network n(Options(0, 0.5));
  n.net.LoadInterstitial();
  n.net.LoadBanner(adnet::BannerSize::Smart, adnet::BannerEdge::Bottom);
  // Rewarded loads start at 0, 5.5, 11 and 16.5 s, and a fifth would start at 22 s, so 20 s is
  // clear of both neighbours. The interstitial and the banner fail once and are not retried in
  // that time.
  n.Run(20);
  auto calls = n.recorder->Calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "i-load-failed 509"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "b-load-failed"), 1);
  EXPECT_FALSE(n.net.IsRewardedVideoAvailable());
  // One load at start, then one every retry delay plus latency (5.5 s): 4 within 20 s.
  EXPECT_EQ(n.net.LoadRequests(AdUnit::RewardedVideo), 4);
  EXPECT_EQ(n.net.ShowInterstitial("X"), 0) << "nothing to show";
  EXPECT_EQ(n.net.ShowRewardedVideo("X"), 0);
}

TEST(SimulatedAdNetwork, TheSameSeedGivesTheSameAnswers) {
  auto run = [](uint64_t seed) {
    // Each run builds its own network from the same options, so the seed is the only thing that
    // can make two runs agree or differ.
    NetworkOptions o = Options(0.5, 0.1);
    o.seed = seed;
    Network n(o, {AdUnit::Interstitial});
    std::string answers;
    for (int i = 0; i < 40; ++i) {
      n.net.LoadInterstitial();
      n.Run(0.2);
      answers += n.net.IsInterstitialReady() ? '1' : '0';
      // A filled ad must be used up before the next load, or it would stay ready and the later
      // answers would read 1 whatever was drawn. The 3 s outlast the 2 s countdown, so the close
      // is accepted.
      if (n.net.IsInterstitialReady()) {
        n.net.ShowInterstitial("X");
        n.Run(3);
        n.net.CloseAd();
        n.Run(0.1);
      }
    }
    return answers;
  };
  std::string a = run(7);
  EXPECT_EQ(a, run(7));
  // Both answers have to occur; a network that ignored its odds and gave one constant answer would
  // pass the comparison above.
  EXPECT_NE(a.find('0'), std::string::npos);
  EXPECT_NE(a.find('1'), std::string::npos);
}

TEST(SimulatedAdNetwork, AnInterstitialClosesOnlyAfterItsCountdown) {
  Network n(Options(1, 0.1), {AdUnit::Interstitial});
  n.net.LoadInterstitial();
  n.Run(0.2);
  int id = n.net.ShowInterstitial("WinHome");
  ASSERT_GT(id, 0);
  EXPECT_FALSE(n.net.IsInterstitialReady()) << "a shown ad is used up";
  n.Run(0.2);
  auto p = n.net.CurrentAd();
  ASSERT_TRUE(p.active);
  EXPECT_EQ(p.ad.id, id);
  EXPECT_EQ(p.ad.placement, "WinHome");
  EXPECT_FALSE(p.canClose);
  EXPECT_FALSE(n.net.CloseAd());
  n.Run(2);
  EXPECT_TRUE(n.net.CurrentAd().canClose);
  EXPECT_TRUE(n.net.CloseAd());
  EXPECT_FALSE(n.net.CurrentAd().active) << "off the screen at once";
  // The ad has already left the screen, but its closing callback is only looked for after three
  // more frames.
  n.Run(0.05);
  // The extra parentheses keep the preprocessor from splitting the braced list at its commas into
  // more macro arguments.
  EXPECT_EQ(n.recorder->Calls(), (std::vector<std::string>{"i-ready", "i-opened", "i-show-succeeded",
                                                           "impression interstitial", "i-closed"}));
}

// The order of a rewarded video's callbacks for each network order, watched to the end
// or left early.
TEST(SimulatedAdNetwork, ARewardedVideoReportsInTheOrderTheNetworkIsSetTo) {
  struct Case {
    RewardOrder order;
    bool watch;
    std::vector<std::string> expected;
  } cases[] = {
      {RewardOrder::Normal, true, {"ended", "rewarded", "closed"}},
      {RewardOrder::Normal, false, {"closed"}},
      {RewardOrder::RewardAfterClose, true, {"closed", "ended", "rewarded"}},
      {RewardOrder::RewardAfterClose, false, {"closed"}},
      {RewardOrder::CloseWithoutReward, true, {"closed"}},
  };
  for (const Case& c : cases) {
    // One number names the failing case: the order's enum value times ten, plus 1 when the video
    // is watched to the end.
    SCOPED_TRACE(static_cast<int>(c.order) * 10 + c.watch);
    Network n(Options(1, 0.1, 0, c.order), {AdUnit::RewardedVideo});
    n.Run(0.2);
    ASSERT_TRUE(n.net.IsRewardedVideoAvailable());
    ASSERT_GT(n.net.ShowRewardedVideo("MoreTime"), 0);
    n.Run(0.2);
    // Drops what came while loading and opening, so the expected lists start after the video is
    // under way.
    n.recorder->Clear();
    // With the 0.2 s already run, 3.5 s goes past the 3 s video while 1 s leaves it unfinished.
    n.Run(c.watch ? 3.5 : 1);
    EXPECT_EQ(n.net.CurrentAd().watchedToEnd, c.watch);
    ASSERT_TRUE(n.net.CloseAd()) << "a rewarded video may always be left";
    n.Run(1);
    auto calls = n.recorder->Calls();
    // Availability changes concern the stock of videos, not the one being shown, and could fall
    // anywhere between its callbacks. Removing them keeps the order of the rest.
    calls.erase(std::remove_if(calls.begin(), calls.end(),
                               [](const std::string& s) { return s == "available" || s == "unavailable"; }),
                calls.end());
    EXPECT_EQ(calls, c.expected);
  }
}

TEST(SimulatedAdNetwork, AVideoHoldsItsTimeWhileTheApplicationIsAway) {
  Network n(Options(1, 0.1), {AdUnit::RewardedVideo});
  n.Run(0.2);
  n.net.ShowRewardedVideo("MoreTime");
  n.Run(1.1);
  double before = n.net.CurrentAd().played;
  n.net.OnApplicationPause(true);
  // The clock goes on for 10 s, far more than the 3 s video, so time counted while away, or caught
  // up on return, would show as a finished video.
  n.Run(10);
  EXPECT_NEAR(n.net.CurrentAd().played, before, 1e-9);
  n.net.OnApplicationPause(false);
  n.Run(1);
  // The tolerance of 0.02 s is a little more than one frame (0.0167 s). About 2.1 s have played by
  // now, so the end is not reached.
  EXPECT_NEAR(n.net.CurrentAd().played, before + 1, 0.02);
  EXPECT_FALSE(n.net.CurrentAd().watchedToEnd);
}

TEST(SimulatedAdNetwork, AShowThatFailsConsumesTheAdAndOpensNothing) {
  Network n(Options(1, 0.1, 1), {AdUnit::Interstitial, AdUnit::RewardedVideo});
  n.net.LoadInterstitial();
  n.Run(0.2);
  n.net.ShowInterstitial("PauseHome");
  n.net.ShowRewardedVideo("MoreTime");
  n.Run(0.2);
  EXPECT_FALSE(n.net.CurrentAd().active);
  auto calls = n.recorder->Calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "i-show-failed"), 1);
  // The count compares whole strings, so "i-show-failed" is not taken for the rewarded video's
  // "show-failed".
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "show-failed"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "opened"), 0);
  EXPECT_FALSE(n.net.IsInterstitialReady());
}

TEST(SimulatedAdNetwork, AutoCloseEndsEveryAdAtTheEndOfItsTime) {
  NetworkOptions o = Options(1, 0.1);
  o.autoClose = true;
  Network n(o, {AdUnit::RewardedVideo});
  n.Run(0.2);
  n.net.ShowRewardedVideo("StarMultiple");
  n.Run(3.5);
  EXPECT_FALSE(n.net.CurrentAd().active);
  auto calls = n.recorder->Calls();
  // Gives the index of the first match, or the size of the list when there is none. The last check
  // therefore proves that "closed" came, and the one before it that "rewarded" came earlier.
  auto at = [&](const char* name) { return std::find(calls.begin(), calls.end(), name) - calls.begin(); };
  EXPECT_LT(at("rewarded"), at("closed"));
  EXPECT_LT(at("closed"), static_cast<long>(calls.size()));
}

TEST(SimulatedAdNetwork, ALoadedBannerIsReplacedFromTimeToTimeAndAFailedReplacementEmptiesTheStrip) {
  NetworkOptions o = Options(1, 0.1);
  o.bannerRefreshInterval = 5;
  Network n(o, {AdUnit::Banner});
  ASSERT_TRUE(n.net.LoadBanner(adnet::BannerSize::Smart, adnet::BannerEdge::Top));
  n.Run(0.2);
  auto b = n.net.Banner();
  EXPECT_TRUE(b.loaded);
  EXPECT_TRUE(b.displayed) << "a banner shows by itself once loaded";
  EXPECT_EQ(b.edge, adnet::BannerEdge::Top);
  n.Run(5.2);
  EXPECT_EQ(n.net.Banner().creative, b.creative + 1);
  // Options does not set the refresh interval, so these options carry its default in place of the
  // 5 s above. The failed replacement still has to come within the next 5.2 s.
  n.net.SetOptions(Options(0, 0.1));
  n.Run(5.2);
  EXPECT_FALSE(n.net.Banner().loaded);
  auto calls = n.recorder->Calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "b-loaded"), 2);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "b-load-failed"), 1);
}

TEST(SimulatedAdNetwork, NothingIsCalledBackAfterShutdownAndCallsFromOtherThreadsAreSafe) {
  Network n(Options(1, 0.05));
  // Another thread asks what a game thread would, while the owner drives the clock.
  std::thread other([&] {
    for (int i = 0; i < 2000; ++i) {
      n.net.IsInterstitialReady();
      n.net.IsRewardedVideoAvailable();
      n.net.CurrentAd();
      n.net.LoadInterstitial();
    }
  });
  n.Run(2);
  // The other thread uses the network by reference and has to finish before the shutdown; a
  // std::thread destroyed unjoined would also end the program.
  other.join();
  n.net.Shutdown();
  // Counted after Shutdown has returned, so callbacks delivered during it are allowed. The second
  // that follows is twenty times the latency, ample for a late answer to show up.
  size_t before = n.recorder->Calls().size();
  n.net.LoadInterstitial();
  n.Run(1);
  EXPECT_EQ(n.recorder->Calls().size(), before);
}

}  // namespace
