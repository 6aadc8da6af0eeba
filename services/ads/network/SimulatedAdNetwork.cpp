/*
 * Plays the part of an ad network on a clock its owner sets: requests queue jobs with a due time,
 * and a worker thread runs those that have fallen due and reports to the listener. Advance raises
 * target_ and wakes Run, whose RunDue takes jobs in order of due time, then of queueing. mutex_
 * guards the shared state, and jobs start with it released: a job locks it, changes state, copies
 * listener_, unlocks and only then calls back, so a callback can ask for a load or a show without
 * deadlock. Init has to come first, since loads and shows are refused before it.
 */
#include "services/ads/network/SimulatedAdNetwork.h"

#include <algorithm>

namespace adnet {
namespace {

const char* UnitName(AdUnit unit) {
  switch (unit) {
    case AdUnit::Banner:
      return "banner";
    case AdUnit::Interstitial:
      return "interstitial";
    case AdUnit::RewardedVideo:
      return "rewarded_video";
  }
  return "";
}

// What one impression of a test creative is worth, in dollars.
constexpr double TEST_REVENUE = 0.0025;

}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork(NetworkOptions options) : options_(options), random_(options.seed) {}

SimulatedAdNetwork::~SimulatedAdNetwork() { Shutdown(); }

const char* SimulatedAdNetwork::Version() { return "1.0.0-sim"; }

bool SimulatedAdNetwork::Init(const std::string& appKey, const std::vector<AdUnit>& units,
                              std::shared_ptr<NetworkListener> listener) {
  Lock lock(mutex_);
  // inited_ stays true after Shutdown, so a network that was shut down refuses a second Init.
  if (inited_ || appKey.empty() || worker_.joinable()) return false;
  inited_ = true;
  // A plain NetworkListener has empty callbacks, so the jobs can call through listener_ without a
  // null check.
  listener_ = listener ? std::move(listener) : std::make_shared<NetworkListener>();
  for (AdUnit u : units) units_[static_cast<int>(u)] = true;
  if (units_[static_cast<int>(AdUnit::RewardedVideo)]) StartRewardedLoadLocked();
  stop_ = false;
  // The mutex is held until return, so Run blocks on it until workerId_ is set and ClockLocked can
  // rely on that id from the first job on.
  worker_ = std::thread([this] { Run(); });
  workerId_ = worker_.get_id();
  return true;
}

bool SimulatedAdNetwork::initialized() const {
  Lock lock(mutex_);
  return inited_;
}

void SimulatedAdNetwork::Shutdown() {
  {
    Lock lock(mutex_);
    // A second call, or one without a successful Init, ends here.
    if (!worker_.joinable()) return;
    stop_ = true;
  }
  wake_.notify_all();
  done_.notify_all();
  // Joined with the mutex released, because Run needs it to see stop_ and leave. Jobs still queued
  // are not run.
  worker_.join();
  Lock lock(mutex_);
  // Only after the join, since a running job may still copy listener_ and call through it.
  listener_.reset();
}

// ------------------------------------------------------------------ time and the worker

void SimulatedAdNetwork::Advance(double now) {
  Lock lock(mutex_);
  // Time never runs backwards: after 5.0, a report of 4.0 leaves target_ at 5.0.
  target_ = std::max(target_, now);
  if (!worker_.joinable() || stop_) return;
  uint64_t generation = ++requested_;
  wake_.notify_one();
  if (!options_.lockstep) return;
  // Waiting on stop_ as well lets a Shutdown from another thread release the caller, whose pass
  // may then never complete.
  done_.wait(lock, [&] { return completed_ >= generation || stop_; });
}

double SimulatedAdNetwork::now() const {
  Lock lock(mutex_);
  return target_;
}

void SimulatedAdNetwork::Run() {
  Lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || completed_ != requested_; });
    if (stop_) break;
    // Read before the pass, so an Advance that arrives during it leaves the two counters unequal
    // and gets another pass. Several requests can share one: with 5 completed and 7 requested, a
    // single pass completes 7.
    uint64_t generation = requested_;
    RunDue(lock);
    completed_ = generation;
    done_.notify_all();
  }
}

void SimulatedAdNetwork::RunDue(Lock& lock) {
  for (;;) {
    // Checked again after each job, because a job may have opened an ad that is already over.
    // After a jump from 0 to 10, an ad due to open at 1 has played 9 seconds, so a 5-second one
    // ends in this same pass.
    CheckPlaybackEndLocked();
    if (stop_ || jobs_.empty() || jobs_.top().due > target_) return;
    Job job = jobs_.top();
    jobs_.pop();
    jobTime_ = job.due;
    inJob_ = true;
    // Jobs lock the mutex themselves and it is not recursive, so it must be free here.
    lock.unlock();
    job.run();
    lock.lock();
    inJob_ = false;
  }
}

void SimulatedAdNetwork::Schedule(double delay, std::function<void()> run) {
  // A negative delay counts as 0. seq_ keeps jobs with equal due times in the order they were
  // queued, which the order of reward and close callbacks depends on.
  jobs_.push(Job{ClockLocked() + std::max(0.0, delay), seq_++, std::move(run)});
}

double SimulatedAdNetwork::ClockLocked() const {
  // Work that follows other work counts from when that work was due, not from the frame
  // in which the worker got to it.
  if (inJob_ && std::this_thread::get_id() == workerId_) return jobTime_;
  return target_;
}

bool SimulatedAdNetwork::Draw(double probability) {
  // Certain outcomes take no number from random_, so a rate of 0 or 1 does not shift the draws
  // that follow.
  if (probability <= 0) return false;
  if (probability >= 1) return true;
  return std::uniform_real_distribution<double>(0, 1)(random_) < probability;
}

void SimulatedAdNetwork::SetOptions(const NetworkOptions& options) {
  Lock lock(mutex_);
  // random_ is not seeded again. Queued jobs keep their due times but read rates and durations
  // when they run, so the new values apply to them.
  options_ = options;
}

NetworkOptions SimulatedAdNetwork::options() const {
  Lock lock(mutex_);
  return options_;
}

void SimulatedAdNetwork::SetNetworkTracking(bool) {}

int SimulatedAdNetwork::LoadRequests(AdUnit unit) const {
  Lock lock(mutex_);
  return loadRequests_[static_cast<int>(unit)];
}

ImpressionInfo SimulatedAdNetwork::Impression(const std::string& unit, const std::string& placement) const {
  ImpressionInfo info;
  info.adUnit = unit;
  info.adNetwork = "simulated";
  info.instanceName = "test-creative";
  info.instanceId = "0";
  info.placement = placement;
  info.precision = "estimated";
  info.revenue = TEST_REVENUE;
  return info;
}

// ------------------------------------------------------------------ the ad on screen

double SimulatedAdNetwork::PlayedLocked() const {
  if (!playing_.active) return 0;
  double held = playing_.pausedTotal;
  // A pause that began before the ad opened counts only from the opening. Opened at 10 and paused
  // at 14, an ad has played 4 seconds at time 20; paused since 8, it has played 0.
  if (paused_) held += target_ - std::max(pausedSince_, playing_.openedAt);
  return std::max(0.0, target_ - playing_.openedAt - held);
}

void SimulatedAdNetwork::OnApplicationPause(bool paused) {
  Lock lock(mutex_);
  // A repeated pause must not move pausedSince_, or the time already held would count as played.
  if (paused == paused_) return;
  if (!paused && playing_.active) playing_.pausedTotal += target_ - std::max(pausedSince_, playing_.openedAt);
  paused_ = paused;
  if (paused) pausedSince_ = target_;
}

SimulatedAdNetwork::Presentation SimulatedAdNetwork::CurrentAd() const {
  Lock lock(mutex_);
  Presentation p;
  if (!playing_.active) return p;
  p.active = true;
  p.ad = playing_.ad;
  p.duration = playing_.duration;
  p.played = PlayedLocked();
  p.watchedToEnd = p.played >= p.duration;
  // A rewarded video may be left at any time (and then earns nothing); an interstitial
  // only once its countdown has run out.
  p.canClose = playing_.ad.unit == AdUnit::RewardedVideo || p.watchedToEnd;
  return p;
}

void SimulatedAdNetwork::OpenFullScreen(AdInfo ad, double duration) {
  playing_ = Playing{};
  playing_.active = true;
  playing_.ad = std::move(ad);
  playing_.duration = duration;
  // Inside a job this is the job's due time, so a late frame does not shorten the time counted as
  // played. The caller holds the lock.
  playing_.openedAt = ClockLocked();
}

void SimulatedAdNetwork::CheckPlaybackEndLocked() {
  if (!playing_.active || playing_.endReported || PlayedLocked() < playing_.duration) return;
  // Set once per ad, so later passes do not queue the reward again while the ad stays open.
  playing_.endReported = true;
  AdInfo ad = playing_.ad;
  if (ad.unit == AdUnit::RewardedVideo && options_.rewardOrder == RewardOrder::Normal) {
    Schedule(0, [this, ad] {
      Lock lock(mutex_);
      auto listener = listener_;
      lock.unlock();
      listener->OnRewardedVideoAdEnded(ad);
      listener->OnRewardedVideoAdRewarded(ad);
    });
  }
  // Queued after the reward job with the same due time, so the reward is reported before the
  // close.
  if (options_.autoClose) CloseLocked();
}

bool SimulatedAdNetwork::CloseAd() {
  Lock lock(mutex_);
  if (!playing_.active) return false;
  bool watched = PlayedLocked() >= playing_.duration;
  // With a duration of 5, an interstitial at 4.9 seconds stays open; a rewarded video closes at
  // any point.
  if (playing_.ad.unit == AdUnit::Interstitial && !watched) return false;
  CloseLocked();
  return true;
}

void SimulatedAdNetwork::CloseLocked() {
  AdInfo ad = playing_.ad;
  bool watched = PlayedLocked() >= playing_.duration;
  bool endReported = playing_.endReported;
  // Frees the screen at once, so the values the job needs are copied first. The reward order and
  // delay are fixed here too, whatever SetOptions does before the job runs.
  playing_ = Playing{};
  RewardOrder order = options_.rewardOrder;
  double lateDelay = options_.lateRewardDelay;
  Schedule(0, [this, ad, watched, endReported, order, lateDelay] {
    Lock lock(mutex_);
    auto listener = listener_;
    if (ad.unit == AdUnit::RewardedVideo && order == RewardOrder::RewardAfterClose && watched) {
      // Counts from the due time of the close: closed at 12 with a delay of 2, the reward is due
      // at 14. Even with a delay of 0 it is a separate job, so the closed callback comes first.
      Schedule(lateDelay, [this, ad] {
        Lock inner(mutex_);
        auto l = listener_;
        inner.unlock();
        l->OnRewardedVideoAdEnded(ad);
        l->OnRewardedVideoAdRewarded(ad);
      });
    }
    lock.unlock();
    if (ad.unit == AdUnit::Interstitial) {
      listener->OnInterstitialAdClosed(ad);
      return;
    }
    // Normal order: a video closed on the very frame it ended still reports its reward
    // first.
    if (order == RewardOrder::Normal && watched && !endReported) {
      listener->OnRewardedVideoAdEnded(ad);
      listener->OnRewardedVideoAdRewarded(ad);
    }
    listener->OnRewardedVideoAdClosed(ad);
  });
}

void SimulatedAdNetwork::ClickAd() {
  Lock lock(mutex_);
  if (!playing_.active) return;
  // Copied so that the click still names its ad if that ad closes before the job runs.
  AdInfo ad = playing_.ad;
  Schedule(0, [this, ad] {
    Lock inner(mutex_);
    auto listener = listener_;
    inner.unlock();
    if (ad.unit == AdUnit::Interstitial)
      listener->OnInterstitialAdClicked(ad);
    else
      listener->OnRewardedVideoAdClicked(ad);
  });
}

// ------------------------------------------------------------------ interstitial

bool SimulatedAdNetwork::IsInterstitialReady() const {
  Lock lock(mutex_);
  return interReady_;
}

bool SimulatedAdNetwork::LoadInterstitial() {
  Lock lock(mutex_);
  if (!inited_ || !units_[static_cast<int>(AdUnit::Interstitial)]) return false;
  // Counted before the check below, so requests that start no new load are included.
  ++loadRequests_[static_cast<int>(AdUnit::Interstitial)];
  if (interLoading_ || interReady_) return true;
  interLoading_ = true;
  Schedule(options_.latency, [this] {
    Lock inner(mutex_);
    interLoading_ = false;
    bool fill = Draw(options_.fillRate);
    interReady_ = fill;
    auto listener = listener_;
    inner.unlock();
    if (fill)
      listener->OnInterstitialAdReady();
    else
      listener->OnInterstitialAdLoadFailed({ERROR_NO_FILL, "No fill"});
  });
  return true;
}

int SimulatedAdNetwork::ShowInterstitial(const std::string& placement) {
  Lock lock(mutex_);
  if (!inited_ || !interReady_ || playing_.active) return 0;
  // Cleared at once, so a second call cannot use the same ad. It is spent even if the show fails.
  interReady_ = false;
  AdInfo ad{++adSeq_, AdUnit::Interstitial, placement};
  Schedule(options_.openDelay, [this, ad] {
    Lock inner(mutex_);
    // Checked again because an interstitial and a rewarded video can both be accepted before
    // either opens; the later one then fails.
    bool fail = Draw(options_.showFailRate) || playing_.active;
    if (!fail) OpenFullScreen(ad, options_.interstitialDuration);
    auto listener = listener_;
    ImpressionInfo impression = Impression(UnitName(AdUnit::Interstitial), ad.placement);
    inner.unlock();
    if (fail) {
      listener->OnInterstitialAdShowFailed(ad, {ERROR_SHOW_FAILED, "Show failed"});
      return;
    }
    listener->OnInterstitialAdOpened(ad);
    listener->OnInterstitialAdShowSucceeded(ad);
    listener->OnImpressionSuccess(impression);
  });
  return ad.id;
}

// ------------------------------------------------------------------ rewarded video

bool SimulatedAdNetwork::IsRewardedVideoAvailable() const {
  Lock lock(mutex_);
  return rewardedAvailable_;
}

void SimulatedAdNetwork::StartRewardedLoadLocked() {
  // At most one load runs and one video is kept, so callers need not check first.
  if (rewardedLoading_ || rewardedAvailable_) return;
  rewardedLoading_ = true;
  ++loadRequests_[static_cast<int>(AdUnit::RewardedVideo)];
  Schedule(options_.latency, [this] {
    Lock inner(mutex_);
    rewardedLoading_ = false;
    if (!Draw(options_.fillRate)) {
      // None found: the network tries again by itself a little later.
      Schedule(options_.rewardedRetryDelay, [this] {
        Lock retry(mutex_);
        StartRewardedLoadLocked();
      });
      return;
    }
    rewardedAvailable_ = true;
    auto listener = listener_;
    inner.unlock();
    listener->OnRewardedVideoAvailabilityChanged(true);
  });
}

int SimulatedAdNetwork::ShowRewardedVideo(const std::string& placement) {
  Lock lock(mutex_);
  if (!inited_ || !rewardedAvailable_ || playing_.active) return 0;
  // IsRewardedVideoAvailable turns false now, but the listener is told only when the job runs.
  rewardedAvailable_ = false;
  AdInfo ad{++adSeq_, AdUnit::RewardedVideo, placement};
  Schedule(options_.openDelay, [this, ad] {
    Lock inner(mutex_);
    bool fail = Draw(options_.showFailRate) || playing_.active;
    if (!fail) OpenFullScreen(ad, options_.rewardedDuration);
    // The next video loads while this one plays.
    StartRewardedLoadLocked();
    auto listener = listener_;
    ImpressionInfo impression = Impression(UnitName(AdUnit::RewardedVideo), ad.placement);
    inner.unlock();
    listener->OnRewardedVideoAvailabilityChanged(false);
    if (fail) {
      listener->OnRewardedVideoAdShowFailed(ad, {ERROR_SHOW_FAILED, "Show failed"});
      return;
    }
    listener->OnRewardedVideoAdOpened(ad);
    listener->OnRewardedVideoAdStarted(ad);
    listener->OnImpressionSuccess(impression);
  });
  return ad.id;
}

// ------------------------------------------------------------------ banner

bool SimulatedAdNetwork::LoadBanner(BannerSize size, BannerEdge edge) {
  Lock lock(mutex_);
  if (!inited_ || !units_[static_cast<int>(AdUnit::Banner)]) return false;
  ++loadRequests_[static_cast<int>(AdUnit::Banner)];
  // Edge and size apply at once, even when a load is already running and no new one starts.
  banner_.edge = edge;
  banner_.size = size;
  if (bannerLoading_) return true;
  bannerLoading_ = true;
  // A new generation ends the refresh chain of the previous load, so two chains never replace the
  // same banner.
  int generation = ++bannerGeneration_;
  Schedule(options_.latency, [this, generation] { BannerLoadJob(generation); });
  return true;
}

// Called without the lock, both as a job of its own and from within the refresh job below.
void SimulatedAdNetwork::BannerLoadJob(int generation) {
  Lock lock(mutex_);
  if (generation != bannerGeneration_) return;
  bannerLoading_ = false;
  bool fill = Draw(options_.fillRate);
  banner_.loaded = fill;
  if (fill) {
    ++banner_.creative;
    // A banner on screen is replaced from time to time, like any network's; a
    // replacement that finds nothing leaves the strip empty.
    Schedule(options_.bannerRefreshInterval, [this, generation] {
      Lock refresh(mutex_);
      if (generation != bannerGeneration_ || !banner_.loaded) return;
      // Set before unlocking, so a LoadBanner that slips in joins this load instead of starting
      // another.
      bannerLoading_ = true;
      refresh.unlock();
      BannerLoadJob(generation);
    });
  }
  auto listener = listener_;
  ImpressionInfo impression = Impression(UnitName(AdUnit::Banner), "");
  lock.unlock();
  if (fill) {
    listener->OnBannerAdLoaded();
    listener->OnImpressionSuccess(impression);
  } else {
    listener->OnBannerAdLoadFailed({ERROR_NO_FILL, "No fill"});
  }
}

void SimulatedAdNetwork::DisplayBanner() {
  Lock lock(mutex_);
  // Kept apart from loaded, so it can be set before a banner arrives and survives later loads.
  banner_.displayed = true;
}

void SimulatedAdNetwork::HideBanner() {
  Lock lock(mutex_);
  banner_.displayed = false;
}

SimulatedAdNetwork::BannerState SimulatedAdNetwork::Banner() const {
  Lock lock(mutex_);
  return banner_;
}

void SimulatedAdNetwork::ClickBanner() {
  Lock lock(mutex_);
  if (!banner_.loaded || !banner_.displayed) return;
  Schedule(0, [this] {
    Lock inner(mutex_);
    auto listener = listener_;
    inner.unlock();
    listener->OnBannerAdClicked();
    listener->OnBannerAdLeftApplication();
  });
}

}  // namespace adnet
