/*
 * Drives the ad network with scene time and turns its events into game state, callbacks and
 * reports. Init creates the network and a Bridge; network events reach the Bridge, are posted to
 * the main thread and arrive here as the methods ending in Event. An accepted show stores its id,
 * callback and placement name; the closed or failed event answers the callback, and a delayed
 * clean-up resets the showing flags. Because the next ad may be accepted before that clean-up
 * runs, ids are compared before an ad's fields are reset. Interstitials and rewarded videos share
 * fullScreenShows_ and SessionFlag.
 */
#include "services/ads/SimulatedAdsAdapter.h"

#include "engine/core/Log.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "services/ads/AdsManager.h"
#include "services/ads/AdsReporting.h"
#include "services/ads/AdsStrings.h"
#include "services/ads/SessionFlag.h"
#include "services/ads/TestAdBanner.h"
#include "services/ads/TestAdCreative.h"
#include "services/platform/NativeAlert.h"
#include "services/platform/NoInternetController.h"
#include "ui/Localization.h"

#include <algorithm>

namespace Pelorin::Ads {

using adnet::AdError;
using adnet::AdInfo;

// The network's listener: runs on the network's thread and touches nothing of the game.
// Each callback becomes work on the main-thread queue that finds the adapter through a
// weak reference (a callback may outlive it); the availability value is stored in an
// atomic on the spot.
class SimulatedAdsAdapter::Bridge final : public adnet::NetworkListener {
 public:
  Bridge(std::shared_ptr<engine::MainThreadQueue> queue, SimulatedAdsAdapter* adapter,
         std::shared_ptr<std::atomic<bool>> available, std::function<void(bool)> onAvailability)
      : queue_(std::move(queue)),
        adapter_(adapter),
        available_(std::move(available)),
        onAvailability_(std::move(onAvailability)) {}

  // The adapter is looked up when the queued work runs, and the work is dropped if the adapter is
  // gone by then. Callers capture event data by value because the references they are given belong
  // to the network's call.
  template <class F>
  void Post(F f) {
    queue_->Post([ref = adapter_, f = std::move(f)] {
      if (SimulatedAdsAdapter* a = ref.get()) f(*a);
    });
  }

  void OnRewardedVideoAdOpened(const AdInfo& ad) override {
    Post([ad](SimulatedAdsAdapter& a) { a.RewardedVideoAdOpenedEvent(ad); });
  }
  void OnRewardedVideoAdStarted(const AdInfo& ad) override {
    Post([ad](SimulatedAdsAdapter& a) { a.RewardedVideoAdStartedEvent(ad); });
  }
  void OnRewardedVideoAdEnded(const AdInfo& ad) override {
    Post([ad](SimulatedAdsAdapter& a) { a.RewardedVideoAdEndedEvent(ad); });
  }
  void OnRewardedVideoAdRewarded(const AdInfo& ad) override {
    Post([ad](SimulatedAdsAdapter& a) { a.RewardedVideoAdRewardedEvent(ad); });
  }
  void OnRewardedVideoAdClosed(const AdInfo& ad) override {
    Post([ad](SimulatedAdsAdapter& a) { a.RewardedVideoAdClosedEvent(ad); });
  }
  void OnRewardedVideoAdShowFailed(const AdInfo& ad, const AdError& e) override {
    Post([ad, e](SimulatedAdsAdapter& a) { a.RewardedVideoAdShowFailedEvent(ad, e); });
  }
  void OnRewardedVideoAdClicked(const AdInfo& ad) override {
    Post([ad](SimulatedAdsAdapter& a) { a.RewardedVideoAdClickedEvent(ad); });
  }
  void OnRewardedVideoAvailabilityChanged(bool available) override {
    available_->store(available);
    // This is the copy of the hook made when the bridge was built, so a hook set after Init is not
    // called from here.
    if (onAvailability_) onAvailability_(available);
    // The log's listeners belong to the main thread.
    queue_->Post([available] {
      engine::Log::Warning(std::string("RewardedVideoAvailabilityChangedEvent ") +
                           (available ? "True" : "False"));
    });
  }
  void OnInterstitialAdReady() override {
    Post([](SimulatedAdsAdapter& a) { a.InterstitialAdLoadSuccessEvent(); });
  }
  void OnInterstitialAdLoadFailed(const AdError& e) override {
    Post([e](SimulatedAdsAdapter& a) { a.InterstitialAdLoadFailedEvent(e); });
  }
  void OnInterstitialAdOpened(const AdInfo& ad) override {
    Post([ad](SimulatedAdsAdapter& a) { a.InterstitialAdOpenedEvent(ad); });
  }
  void OnInterstitialAdShowSucceeded(const AdInfo& ad) override {
    Post([ad](SimulatedAdsAdapter& a) { a.InterstitialAdShowSucceededEvent(ad); });
  }
  void OnInterstitialAdShowFailed(const AdInfo& ad, const AdError& e) override {
    Post([ad, e](SimulatedAdsAdapter& a) { a.InterstitialAdShowFailedEvent(ad, e); });
  }
  void OnInterstitialAdClicked(const AdInfo& ad) override {
    Post([ad](SimulatedAdsAdapter& a) { a.InterstitialAdClickedEvent(ad); });
  }
  void OnInterstitialAdClosed(const AdInfo& ad) override {
    Post([ad](SimulatedAdsAdapter& a) { a.InterstitialAdClosedEvent(ad); });
  }
  void OnBannerAdLoaded() override {
    Post([](SimulatedAdsAdapter& a) { a.BannerAdLoadedEvent(); });
  }
  void OnBannerAdLoadFailed(const AdError& e) override {
    Post([e](SimulatedAdsAdapter& a) { a.BannerAdLoadFailedEvent(e); });
  }
  void OnBannerAdClicked() override {
    Post([](SimulatedAdsAdapter& a) { a.BannerAdClickedEvent(); });
  }
  void OnBannerAdScreenPresented() override {
    Post([](SimulatedAdsAdapter& a) { a.BannerAdScreenPresentedEvent(); });
  }
  void OnBannerAdScreenDismissed() override {
    Post([](SimulatedAdsAdapter& a) { a.BannerAdScreenDismissedEvent(); });
  }
  void OnBannerAdLeftApplication() override {
    Post([](SimulatedAdsAdapter& a) { a.BannerAdLeftApplicationEvent(); });
  }
  void OnImpressionSuccess(const adnet::ImpressionInfo& impression) override {
    Post([impression](SimulatedAdsAdapter& a) { a.ImpressionSuccessEvent(impression); });
  }

 private:
  const std::shared_ptr<engine::MainThreadQueue> queue_;
  const engine::Ref<SimulatedAdsAdapter> adapter_;
  const std::shared_ptr<std::atomic<bool>> available_;
  const std::function<void(bool)> onAvailability_;
};

// Shared with the bridge, which may still store a value after the adapter is gone.
SimulatedAdsAdapter::SimulatedAdsAdapter() : rewardedAvailable_(std::make_shared<std::atomic<bool>>(false)) {}

SimulatedAdsAdapter::~SimulatedAdsAdapter() {
  if (network_) network_->Shutdown();
}

// ------------------------------------------------------------------ set-up

void SimulatedAdsAdapter::Init(const std::vector<std::any>& parameters) {
  engine::Log::Info(std::string("SimulatedAdNetwork version : ") + adnet::SimulatedAdNetwork::Version());
  // The cast matches the exact type only: a shared_ptr to a non-const config gives null here and
  // does not turn the ads on.
  if (!parameters.empty())
    if (auto* c = std::any_cast<std::shared_ptr<const SimulatedAdsAdapterConfig>>(&parameters[0]))
      config_ = *c;
  mConfig = config_;
  if (!config_) {
    // No configuration: ads are off, every request is refused.
    mInited = true;
    return;
  }
  network_ = std::make_shared<adnet::SimulatedAdNetwork>(config_->Network);
  bridge_ = std::make_shared<Bridge>(scene().mainThreadShared(), this, rewardedAvailable_,
                                     InternalEventOnRewardAdsChanged);
  std::vector<adnet::AdUnit> units = {adnet::AdUnit::RewardedVideo, adnet::AdUnit::Interstitial};
  if (AdsManager::showBanner) units.push_back(adnet::AdUnit::Banner);
  // The network gets absolute scene time, here as in Update. Without this call its first step
  // after Init would cover all the time the scene has already run.
  network_->Advance(scene().time().unscaledTime);
  if (!network_->Init(config_->Platform().AppId, units, bridge_))
    engine::Log::Error("The ad network did not start");
  network_->SetNetworkTracking(true);
  CreateViews();
  // inited() tells that Init has run, not that ads work: it also turns true without a
  // configuration and after a network that did not start.
  mInited = true;
}

void SimulatedAdsAdapter::CreateViews() {
  engine::GameObject* creative = scene().CreateGameObject("TestAdCreative", &transform());
  creative->AddComponent<TestAdCreative>(network_);
  engine::GameObject* banner = scene().CreateGameObject("TestAdBanner", &transform());
  banner->AddComponent<TestAdBanner>(network_);
}

void SimulatedAdsAdapter::StartAdsThread(const std::vector<bool>& status) {
  BaseAdsAdapter::StartAdsThread(status);
  // The network keeps a rewarded video loaded by itself: that loop runs one pass only.
  mAdsEnable[static_cast<int>(AdsType::RewardedVideo)] = false;
}

void SimulatedAdsAdapter::Update() {
  // Unscaled time keeps an ad's countdown going while the game's time scale is zero.
  if (network_) network_->Advance(scene().time().unscaledTime);
}

void SimulatedAdsAdapter::OnApplicationPause(bool isPaused) {
  if (network_) network_->OnApplicationPause(isPaused);
  // fullScreenShows_ drops only in the delayed clean-up, so a pause shortly after the close still
  // counts as leaving during the ad.
  if (isPaused && fullScreenShows_ > 0) leftAppDuringAd_ = true;
}

void SimulatedAdsAdapter::OnDestroy() {
  if (network_) network_->Shutdown();
}

// Delays the clean-up past the end callbacks, which may already have started another ad. The work
// therefore carries the id of its own ad and checks it before resetting that ad's fields; the
// count in fullScreenShows_ drops for every ad.
void SimulatedAdsAdapter::Later(std::function<void()> work) {
  scene().routines().DelayCall(this, CLEANUP_DELAY, std::move(work), true);
}

void SimulatedAdsAdapter::RestoreSessionFlag() {
  // After the player left the app, the flag is not touched, so that the return it has to block
  // still finds it false; that return sets it again. Otherwise the value from before the ad comes
  // back.
  if (!leftAppDuringAd_) SessionFlag::Enable = sessionFlagBeforeShow_;
}

// ------------------------------------------------------------------ banner

void SimulatedAdsAdapter::SetBannerPosition(BannerPosition position) {
  BaseAdsAdapter::SetBannerPosition(position);
  RequestBannerAds();
}

void SimulatedAdsAdapter::RequestBannerAds() {
  if (mBannerLoadState != AdsLoadState::Idle && mBannerLoadState != AdsLoadState::Error) return;
  AdsReporting::LeaveBreadcrumb("ADS_BANNER_REQUEST");
  // Only two edges are used, so Center goes to the bottom along with the Bottom positions.
  bool top = mBannerPosition == BannerPosition::Top || mBannerPosition == BannerPosition::TopLeft ||
             mBannerPosition == BannerPosition::TopRight;
  bool asked = network_ && network_->LoadBanner(adnet::BannerSize::Smart,
                                                top ? adnet::BannerEdge::Top : adnet::BannerEdge::Bottom);
  mBannerLoadState = asked ? AdsLoadState::Downloading : AdsLoadState::Error;
}

// Records the wish even when no banner is loaded; BannerAdLoadedEvent calls this again once one
// arrives, and only then is the change announced.
void SimulatedAdsAdapter::ShowAdsBanner() {
  mBannerVisibility = true;
  if (network_) network_->DisplayBanner();
  if (mBannerLoadState == AdsLoadState::Loaded && AdsManager::EventOnBannerAdsChanged)
    AdsManager::EventOnBannerAdsChanged(true);
}

void SimulatedAdsAdapter::HideAdsBanner() {
  mBannerVisibility = false;
  if (network_) network_->HideBanner();
  if (AdsManager::EventOnBannerAdsChanged) AdsManager::EventOnBannerAdsChanged(false);
}

void SimulatedAdsAdapter::BannerAdLoadedEvent() {
  AdsReporting::LeaveBreadcrumb("ADS_BANNER_LOADED");
  NoInternetController::OnBannerLoaded();
  AdsReporting::AdsShow(AdsType::Banner);
  engine::Log::Info("BannerAdLoadedEvent");
  mBannerLoadState = AdsLoadState::Loaded;
  engine::Log::Info(std::string("mBannerVisibility:") + (mBannerVisibility ? "True" : "False"));
  engine::Log::Info("BannerAdLoadedEvent1");
  if (mBannerVisibility) {
    engine::Log::Info("BannerAdLoadedEvent2");
    ShowAdsBanner();
  }
}

void SimulatedAdsAdapter::BannerAdLoadFailedEvent(const AdError&) {
  AdsReporting::LeaveBreadcrumb("ADS_BANNER_LOAD_FAIL");
  // Error lets RequestBannerAds through on the loop's next pass.
  mBannerLoadState = AdsLoadState::Error;
  // The strip shows its placeholder again until the next banner arrives.
  NoInternetController::OnBannerLoadFailed();
}

void SimulatedAdsAdapter::BannerAdClickedEvent() {
  SessionFlag::Enable = true;
  AdsReporting::AdsClick(AdsType::Banner);
}

// ------------------------------------------------------------------ interstitial

bool SimulatedAdsAdapter::IsInterstitialAvailable() { return network_ && network_->IsInterstitialReady(); }

void SimulatedAdsAdapter::RequestInterstitialAds() {
  if (IsInterstitialAvailable() || mInterstitialLoadState == AdsLoadState::Downloading) return;
  // Set before the request so that a refusal can overwrite it with Error. The real outcome comes
  // later as an event, and the request loop waits on this state meanwhile.
  mInterstitialLoadState = AdsLoadState::Downloading;
  AdsReporting::LeaveBreadcrumb("ADS_INTERSTITIAL_REQUEST");
  if (!network_ || !network_->LoadInterstitial()) mInterstitialLoadState = AdsLoadState::Error;
}

bool SimulatedAdsAdapter::ShowAdsInterstitial(AdCallback callback, const std::string& reason) {
  // Nothing was paused for an interstitial the network refuses: nothing to resume.
  if (!IsInterstitialAvailable()) return false;
  int id = network_->ShowInterstitial(reason);
  // Id 0 means the network refused. The fields below change only after this test, so a refused
  // show leaves the callback of the ad before it alone.
  if (id == 0) return false;
  mIntersReason = reason;
  mInterstitialEndCallback = std::move(callback);
  mInterstitialShowId = id;
  // Only the first of overlapping shows saves the flag. If a second is accepted before the first
  // one's clean-up, the count goes from 1 to 2 and the saved value stays the one from before both,
  // not the false written below.
  if (fullScreenShows_++ == 0) {
    sessionFlagBeforeShow_ = SessionFlag::Enable;
    leftAppDuringAd_ = false;
  }
  SessionFlag::Enable = false;
  return true;
}

void SimulatedAdsAdapter::InterstitialAdLoadSuccessEvent() {
  AdsReporting::LeaveBreadcrumb("ADS_INTERSTITIAL_LOADED");
  mInterstitialLoadState = AdsLoadState::Loaded;
}

void SimulatedAdsAdapter::InterstitialAdLoadFailedEvent(const AdError&) {
  AdsReporting::LeaveBreadcrumb("ADS_INTERSTITIAL_LOAD_FAIL");
  mInterstitialLoadState = AdsLoadState::Error;
}

void SimulatedAdsAdapter::InterstitialAdOpenedEvent(const AdInfo& ad) {
  if (ad.id == mInterstitialShowId) mInterstitialShowing = true;
}

void SimulatedAdsAdapter::InterstitialAdShowSucceededEvent(const AdInfo&) {
  AdsReporting::LeaveBreadcrumb("ADS_INTERSTITIAL_SHOW_SUCCESS");
  AdsReporting::AdsShow(AdsType::Interstitial);
}

void SimulatedAdsAdapter::InterstitialAdClickedEvent(const AdInfo&) {
  AdsReporting::AdsClick(AdsType::Interstitial);
}

void SimulatedAdsAdapter::InterstitialAdShowFailedEvent(const AdInfo& ad, const AdError& error) {
  bool current = ad.id == mInterstitialShowId;
  // The callback is taken out of the field before it runs, so it can show another interstitial and
  // store a new callback there without losing it. An event for an older id finds nothing to call.
  AdCallback callback = current ? std::exchange(mInterstitialEndCallback, nullptr) : nullptr;
  if (callback) callback(false);
  AdsReporting::LeaveBreadcrumb("ADS_INTERSTITIAL_SHOW_FAIL");
  std::string code = std::to_string(error.code);
  // Error code 7 gives 'AdShowFail_7_7'.
  AdsReporting::ShowInterFail("AdShowFail_" + code + "_" + code);
  RestoreSessionFlag();
  int id = ad.id;
  Later([this, id] {
    AdsManager::ResumeGame();
    --fullScreenShows_;
    // The game resumes and the count drops for every failed show; the rest belongs to the current
    // ad only.
    if (id != mInterstitialShowId) return;
    mInterstitialEndCallback = nullptr;
    // Asks for the next ad here at once, whereas a closed ad goes back to Idle and leaves that to
    // the request loop.
    mInterstitialLoadState = AdsLoadState::Downloading;
    mInterstitialShowing = false;
    if (!network_ || !network_->LoadInterstitial()) mInterstitialLoadState = AdsLoadState::Error;
  });
}

void SimulatedAdsAdapter::InterstitialAdClosedEvent(const AdInfo& ad) {
  bool current = ad.id == mInterstitialShowId;
  AdCallback callback = current ? std::exchange(mInterstitialEndCallback, nullptr) : nullptr;
  if (callback) callback(true);
  RestoreSessionFlag();
  int id = ad.id;
  std::string reason = ad.placement;
  Later([this, id, reason] {
    AdsReporting::AdsComplete(AdsType::Interstitial, reason);
    if (id == mInterstitialShowId) {
      mInterstitialEndCallback = nullptr;
      // The ad is used up. Idle and the cleared showing flag let the request loop load the next
      // one.
      mInterstitialLoadState = AdsLoadState::Idle;
      mInterstitialShowing = false;
    }
    --fullScreenShows_;
    AdsManager::ResumeGame();
  });
}

// ------------------------------------------------------------------ rewarded video

bool SimulatedAdsAdapter::IsRewardedVideoAvailable() {
  return network_ && network_->IsRewardedVideoAvailable();
}

bool SimulatedAdsAdapter::ShowAdsReward(AdCallback callback, const std::string& reason) {
  if (!IsRewardedVideoAvailable()) return false;
  int id = network_->ShowRewardedVideo(reason);
  if (id == 0) return false;
  mRewardReason = reason;
  // Starts a new chain, so AddRewardCallback has to come after an accepted show: anything added
  // earlier is replaced here.
  mVideoRewardCallback = {std::move(callback)};
  mRewardShowId = id;
  if (fullScreenShows_++ == 0) {
    sessionFlagBeforeShow_ = SessionFlag::Enable;
    leftAppDuringAd_ = false;
  }
  SessionFlag::Enable = false;
  return true;
}

void SimulatedAdsAdapter::RewardedVideoAdOpenedEvent(const AdInfo& ad) {
  AdsReporting::AdsShow(AdsType::RewardedVideo);
  if (ad.id != mRewardShowId) return;
  // Set for a video as well, so the interstitial loop does not load while one is on screen.
  mInterstitialShowing = true;
  mRewardedVideoShowing = true;
  mHaveRewarded = false;
}

void SimulatedAdsAdapter::RewardedVideoAdEndedEvent(const AdInfo& ad) {
  if (ad.id == mRewardShowId) mHaveRewarded = true;
  // The close has already been handled and its callers are waiting, so they get their answer now.
  if (ad.id == lateReward_.id) AnswerLateReward(true);
}

void SimulatedAdsAdapter::RewardedVideoAdRewardedEvent(const AdInfo& ad) {
  engine::Log::Warning("RewardedVideoAdRewardedEvent");
  if (ad.id == mRewardShowId) mHaveRewarded = true;
  if (ad.id == lateReward_.id) AnswerLateReward(true);
}

void SimulatedAdsAdapter::RewardedVideoAdClickedEvent(const AdInfo&) {
  AdsReporting::AdsClick(AdsType::RewardedVideo);
}

void SimulatedAdsAdapter::RewardedVideoAdClosedEvent(const AdInfo& ad) {
  AdsManager::ResumeGame();
  RestoreSessionFlag();
  // Callers get one answer, by one of three routes: true at once when the reward came before the
  // close, true later when it arrives within LATE_REWARD_WAIT, false when that time runs out. A
  // further video that closes unrewarded ends the wait early with false.
  bool current = ad.id == mRewardShowId;
  if (current && !mVideoRewardCallback.empty()) {
    AdsReporting::AdsComplete(AdsType::RewardedVideo, mRewardReason);
    std::vector<AdCallback> chain = std::exchange(mVideoRewardCallback, {});
    if (mHaveRewarded) {
      lastRewardedResult_ = RewardedResult::Rewarded;
      InvokeChain(std::move(chain), true);
    } else {
      // Networks may deliver the reward just after the close: wait a moment for it.
      AnswerLateReward(false);  // an older one still waiting gives up now
      lateReward_.id = ad.id;
      lateReward_.chain = std::move(chain);
      lateReward_.timeout = scene().routines().DelayCall(
          this, LATE_REWARD_WAIT, [this] { AnswerLateReward(false); }, true);
    }
  }
  int id = ad.id;
  Later([this, id] {
    --fullScreenShows_;
    // If a callback has shown another video, the id differs and the flags now belong to that one.
    if (id != mRewardShowId) return;
    mVideoRewardCallback.clear();
    mInterstitialShowing = false;
    mRewardedVideoShowing = false;
    mHaveRewarded = false;
    engine::Log::Warning("RewardedVideoAdClosedEvent");
  });
}

void SimulatedAdsAdapter::AnswerLateReward(bool rewarded) {
  if (lateReward_.id == 0) return;
  // The waiting entry is emptied before the callbacks run, so a nested call finds id 0 and nobody
  // is answered twice. Killing the timer keeps it from ending the wait of a later video with
  // false.
  std::vector<AdCallback> chain = std::move(lateReward_.chain);
  lateReward_.timeout.Kill();
  lateReward_ = {};
  // Set before the chain runs because callers read LastRewardedResult inside their callback.
  lastRewardedResult_ = rewarded ? RewardedResult::Rewarded : RewardedResult::ClosedEarly;
  InvokeChain(std::move(chain), rewarded);
}

void SimulatedAdsAdapter::RewardedVideoAdShowFailedEvent(const AdInfo& ad, const AdError&) {
  NativeAlert::Show(Tr(AdsStrings::ALERT_TITLE), Tr(AdsStrings::ALERT_NO_VIDEO), Tr(AdsStrings::ALERT_OK),
                    config_ && config_->Network.autoClose);
  AdsManager::ResumeGame();
  RestoreSessionFlag();
  bool current = ad.id == mRewardShowId;
  // A failed show gets no late-reward wait: the chain is answered false at once, with the result
  // set first for callbacks that read it.
  if (current && !mVideoRewardCallback.empty()) {
    lastRewardedResult_ = RewardedResult::NotShown;
    InvokeChain(std::exchange(mVideoRewardCallback, {}), false);
  }
  int id = ad.id;
  Later([this, id] {
    --fullScreenShows_;
    if (id != mRewardShowId) return;
    mVideoRewardCallback.clear();
    mInterstitialShowing = false;
    mRewardedVideoShowing = false;
    mHaveRewarded = false;
  });
}

void SimulatedAdsAdapter::RewardedVideoAvailabilityChangedEvent(bool available) {
  rewardedAvailable_->store(available);
  if (InternalEventOnRewardAdsChanged) InternalEventOnRewardAdsChanged(available);
}

void SimulatedAdsAdapter::ImpressionSuccessEvent(const adnet::ImpressionInfo& i) {
  // Filled by position, so the order has to match the declaration of ImpressionData. Many
  // neighbours are strings, and swapping two of them would still compile.
  ImpressionData data{
      i.adUnit, i.adNetwork,   i.instanceName, i.instanceId, i.placement,       i.precision,      i.country,
      i.ab,     i.segmentName, i.encryptedCpm, i.revenue,    i.lifetimeRevenue, i.conversionValue};
  AdsReporting::Impression(data);
}

// ------------------------------------------------------------------ the ad on screen

SimulatedAdsAdapter::FullScreenAd SimulatedAdsAdapter::CurrentFullScreenAd() const {
  FullScreenAd out;
  if (!network_) return out;
  // Asks the network directly instead of the showing flags, which follow only when the queued
  // events run.
  adnet::SimulatedAdNetwork::Presentation p = network_->CurrentAd();
  if (!p.active) return out;
  out.onScreen = true;
  out.type = p.ad.unit == adnet::AdUnit::RewardedVideo ? AdsType::RewardedVideo : AdsType::Interstitial;
  out.placement = p.ad.placement;
  // Never negative: a 5 s ad with 1.5 s played has 3.5 left, and with 5.2 s played it has 0.
  out.remaining = static_cast<float>(std::max(0.0, p.duration - p.played));
  out.canClose = p.canClose;
  out.watchedToEnd = p.watchedToEnd;
  return out;
}

// The callbacks do not run inside this call: the close comes back through the bridge as a queued
// event.
bool SimulatedAdsAdapter::CloseFullScreenAd() { return network_ && network_->CloseAd(); }

}  // namespace Pelorin::Ads
