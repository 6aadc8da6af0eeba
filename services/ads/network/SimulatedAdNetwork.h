#pragma once

#include "services/ads/network/AdNetworkTypes.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <queue>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace adnet {

// The callbacks of the network. Every one of them is called on the network's own
// thread, never on the caller's: a listener that touches game state hands the work
// over to its own thread first.
class NetworkListener {
 public:
  virtual ~NetworkListener() = default;

  virtual void OnRewardedVideoAdOpened(const AdInfo& ad) {}
  virtual void OnRewardedVideoAdStarted(const AdInfo& ad) {}
  virtual void OnRewardedVideoAdEnded(const AdInfo& ad) {}
  virtual void OnRewardedVideoAdRewarded(const AdInfo& ad) {}
  virtual void OnRewardedVideoAdClosed(const AdInfo& ad) {}
  virtual void OnRewardedVideoAdShowFailed(const AdInfo& ad, const AdError& error) {}
  virtual void OnRewardedVideoAdClicked(const AdInfo& ad) {}
  virtual void OnRewardedVideoAvailabilityChanged(bool available) {}

  virtual void OnInterstitialAdReady() {}
  virtual void OnInterstitialAdLoadFailed(const AdError& error) {}
  virtual void OnInterstitialAdOpened(const AdInfo& ad) {}
  virtual void OnInterstitialAdShowSucceeded(const AdInfo& ad) {}
  virtual void OnInterstitialAdShowFailed(const AdInfo& ad, const AdError& error) {}
  virtual void OnInterstitialAdClicked(const AdInfo& ad) {}
  virtual void OnInterstitialAdClosed(const AdInfo& ad) {}

  virtual void OnBannerAdLoaded() {}
  virtual void OnBannerAdLoadFailed(const AdError& error) {}
  virtual void OnBannerAdClicked() {}
  virtual void OnBannerAdScreenPresented() {}
  virtual void OnBannerAdScreenDismissed() {}
  virtual void OnBannerAdLeftApplication() {}

  virtual void OnImpressionSuccess(const ImpressionInfo& impression) {}
};

// An ad network of our own that behaves like a mediation SDK: it loads banners,
// interstitials and rewarded videos with a latency, finds an ad only some of the time,
// sometimes fails to show one, and reports everything through callbacks on a worker
// thread of its own. The full-screen ad it shows is a test creative: the network keeps
// its countdown and decides when it may be closed and whether it was watched to the end;
// the game draws it (see CurrentAd) and passes the viewer's close and taps back.
//
// Time: the network has no clock of its own. Its owner tells it the time once per frame
// (Advance); the worker then does everything that fell due up to that time. In lockstep
// (the default) Advance returns once it has, so runs on simulated time replay exactly;
// free-running, the worker works while the owner goes on. Thread-safe: every operation
// may be called from any thread.
class SimulatedAdNetwork {
 public:
  explicit SimulatedAdNetwork(NetworkOptions options = {});
  ~SimulatedAdNetwork();
  SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
  SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

  static const char* Version();

  // Starts the worker and the ad units asked for; a rewarded video starts loading at
  // once (the network keeps one ready by itself). False when the app key is empty or the
  // network was initialised already.
  bool Init(const std::string& appKey, const std::vector<AdUnit>& units,
            std::shared_ptr<NetworkListener> listener);
  bool initialized() const;
  // Stops the worker; no callback runs afterwards. Also done by the destructor.
  void Shutdown();

  // The owner's clock, in seconds, once per frame: does what fell due, then returns.
  void Advance(double now);
  double now() const;
  // Replaces the behaviour from the next piece of work on (tests script a run this way).
  void SetOptions(const NetworkOptions& options);
  NetworkOptions options() const;

  // Whether the platform's network state is followed (accepted, nothing changes).
  void SetNetworkTracking(bool on);
  // The application went to the background or came back: a playing ad holds its time.
  void OnApplicationPause(bool paused);

  // ----- interstitial
  bool IsInterstitialReady() const;
  // False when the network cannot take the request (not initialised).
  bool LoadInterstitial();
  // 0 when no interstitial is ready; otherwise the number of the ad, which opens (or
  // fails to) shortly.
  int ShowInterstitial(const std::string& placement);

  // ----- rewarded video
  bool IsRewardedVideoAvailable() const;
  // As ShowInterstitial.
  int ShowRewardedVideo(const std::string& placement);

  // ----- banner
  bool LoadBanner(BannerSize size, BannerEdge edge);
  void DisplayBanner();
  void HideBanner();

  // ----- what is on screen (the game draws it)
  struct Presentation {
    bool active = false;
    AdInfo ad;
    double duration = 0;  // interstitial: countdown; rewarded: the video's length
    double played = 0;    // seconds shown so far (time in the background excluded)
    bool canClose = false;
    bool watchedToEnd = false;
  };
  Presentation CurrentAd() const;
  // The viewer's close button. False (nothing happens) when no ad is on screen or it may
  // not be closed yet.
  bool CloseAd();
  // A tap on the creative itself.
  void ClickAd();

  struct BannerState {
    bool loaded = false;
    bool displayed = true;  // a loaded banner shows by itself until hidden
    BannerEdge edge = BannerEdge::Bottom;
    BannerSize size = BannerSize::Smart;
    int creative = 0;  // changes with every banner loaded
  };
  BannerState Banner() const;
  void ClickBanner();

  // How many loads each unit was asked for (tests of request loops read it).
  int LoadRequests(AdUnit unit) const;

 private:
  struct Job {
    double due = 0;
    uint64_t seq = 0;
    std::function<void()> run;
    bool operator>(const Job& o) const { return due != o.due ? due > o.due : seq > o.seq; }
  };
  struct Playing {
    bool active = false;
    AdInfo ad;
    double duration = 0;
    double openedAt = 0;
    double pausedTotal = 0;
    bool endReported = false;
  };
  using Lock = std::unique_lock<std::mutex>;

  void Run();
  void RunDue(Lock& lock);
  void Schedule(double delay, std::function<void()> run);  // caller holds the lock
  double ClockLocked() const;
  bool Draw(double probability);  // caller holds the lock
  double PlayedLocked() const;
  void CheckPlaybackEndLocked();
  void CloseLocked();
  void StartRewardedLoadLocked();
  void OpenFullScreen(AdInfo ad, double duration);
  void BannerLoadJob(int generation);
  ImpressionInfo Impression(const std::string& unit, const std::string& placement) const;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::thread worker_;
  std::thread::id workerId_;
  bool stop_ = false;
  bool inited_ = false;
  uint64_t requested_ = 0;
  uint64_t completed_ = 0;
  double target_ = 0;   // the last time the owner reported
  double jobTime_ = 0;  // the due time of the job the worker is running
  bool inJob_ = false;
  uint64_t seq_ = 0;
  std::priority_queue<Job, std::vector<Job>, std::greater<Job>> jobs_;

  NetworkOptions options_;
  std::mt19937_64 random_;
  std::shared_ptr<NetworkListener> listener_;
  bool units_[3] = {false, false, false};
  int loadRequests_[3] = {0, 0, 0};

  bool interLoading_ = false;
  bool interReady_ = false;
  bool rewardedLoading_ = false;
  bool rewardedAvailable_ = false;
  bool bannerLoading_ = false;
  int bannerGeneration_ = 0;
  BannerState banner_;
  int adSeq_ = 0;
  Playing playing_;
  bool paused_ = false;
  double pausedSince_ = 0;
};

}  // namespace adnet
