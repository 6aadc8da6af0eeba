/*
 * Takes the game's ad requests, passes them to the adapter and does the bookkeeping around them.
 * SetData calls Init, which creates the adapter, and then starts the ad thread; until then
 * requests are refused. An interstitial passes the pacing check, may wait behind the loading
 * overlay, and reaches the adapter in ShowInterstitial01. A rewarded video skips the pacing check
 * but restarts the same timers when accepted. Both wrap the caller's callback, so the outcome is
 * counted before the caller hears it. After an accepted ad the game stays paused until ResumeGame
 * is called from outside this class's request methods.
 */
#include "services/ads/AdsManager.h"

#include "data/SaveGameManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "services/ads/AdsLimiter.h"
#include "services/ads/AdsLoadingOverlay.h"
#include "services/ads/AdsReporting.h"
#include "services/ads/AdsStrings.h"
#include "services/ads/SimulatedAdsAdapter.h"
#include "services/platform/NoInternetController.h"
#include "ui/Localization.h"

#include <nlohmann/json.hpp>

namespace Pelorin::Ads {

using engine::Log;

namespace {

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

// The engine's global audio pause: every sound holds while an ad covers the game.
void SetAudioPaused(bool paused) {
  // Does nothing when there is no current scene or it has no audio engine, since the static pause
  // calls can come at such a time.
  if (engine::Scene* scene = engine::Scene::Current())
    if (auto* audio = scene->FindSystem<engine::AudioEngine>()) audio->SetPaused(paused);
}

// Only the Normal limit is enforced here. A caller that wants the Level or AdBreak limit has to
// ask AdsLimiter itself before requesting an ad.
bool NormalLimitPassed() { return AdsLimiter::TimerForNextInterTime >= AdsLimiter::AdInterTime; }

}  // namespace

// The configuration is copied at construction, so replacing DefaultConfig later does not reach a
// manager that already exists.
AdsManager::AdsManager()
    : _Config(DefaultConfig), isRewardedVideoAvailable(std::make_shared<std::atomic<bool>>(false)) {}

AdsManager::~AdsManager() = default;

void AdsManager::Awake() {
  // A new game: nothing is paused for an ad of an earlier one.
  pauseDepth_ = 0;
}

void AdsManager::Update() { AdsLimiter::OnUpdate(); }

// ------------------------------------------------------------------ set-up and saved data

void AdsManager::Init() {
  Log::Warning("Init");
  // SetData calls Init each time it runs; this keeps a second load from creating a second adapter.
  if (mInited) return;
  mInited = true;
  // Subscribed before the network starts: it reports on its own thread from then on.
  BaseAdsAdapter::InternalEventOnRewardAdsChanged = [available = isRewardedVideoAvailable](bool value) {
    // The lambda owns a share of the flag and does not touch the manager, so a report from the
    // network thread stays valid even after the manager is destroyed. The flag is atomic because
    // the main thread reads it.
    available->store(value);
  };
  engine::GameObject* child = scene().CreateGameObject("AdsAdapter", &transform());
  auto* adapter = child->AddComponent<SimulatedAdsAdapter>();
  _Adapter = adapter;
  // The any holds a shared_ptr to a const config, and any_cast must name exactly that type to get
  // it out.
  adapter->Init({std::any(CurrentConfig())});
  adapter->SetBannerPosition(_DefaultBannerPosition);
}

std::string AdsManager::GetData() const {
  return nlohmann::json{{"RewardAdsViewed", mSaveData.RewardAdsViewed}}.dump();
}

// Starts from a zero record, so nothing of an earlier one remains. Empty data marks the record as
// changed; data in the wrong form logs a warning and leaves the count at 0. In each case the ads
// are then started.
void AdsManager::SetData(const std::string& data) {
  mSaveData = SaveData{};
  if (data.empty()) {
    dataChanged_ = true;
  } else {
    // With exceptions turned off, broken JSON gives a discarded value, which is not an object and
    // so falls through to the warning.
    auto j = nlohmann::json::parse(data, nullptr, false);
    if (j.is_object() && j.contains("RewardAdsViewed") && j["RewardAdsViewed"].is_number_integer())
      mSaveData.RewardAdsViewed = j["RewardAdsViewed"].get<int>();
    else
      Log::Warning("ads record is incorrect format");
  }
  Init();
  if (BaseAdsAdapter* adapter = _Adapter.get()) adapter->StartAdsThread({true, true, true});
}

void AdsManager::RegisterSaveData() { SaveGameManager::I()->RegisterMandatoryData("ads", this); }

void AdsManager::OnRewardAdsViewed(bool result) {
  if (!result) return;
  ++mSaveData.RewardAdsViewed;
  dataChanged_ = true;
  // A reward is worth keeping at once rather than at the next trip to the background.
  SaveGameManager::I()->SaveChanged();
}

// ------------------------------------------------------------------ banner

void AdsManager::SetBannerPosition(BannerPosition position) {
  if (BaseAdsAdapter* adapter = _Adapter.get()) adapter->SetBannerPosition(position);
}

void AdsManager::ShowBanner() {
  BaseAdsAdapter* adapter = _Adapter.get();
  // Checked before the hook, so no banner border appears when there is no adapter to fill it.
  // HideBanner runs its hook even without one.
  if (!adapter) return;
  if (OnShowBanner)
    OnShowBanner();
  else
    Log::Warning("Set OnShowBanner if you want to show banner border");
  adapter->ShowAdsBanner();
}

void AdsManager::HideBanner() {
  if (OnHideBanner)
    OnHideBanner();
  else
    Log::Warning("Set OnHideBanner if you want to hide banner border");
  if (BaseAdsAdapter* adapter = _Adapter.get()) adapter->HideAdsBanner();
}

// ------------------------------------------------------------------ interstitials

AdsLoadingOverlay* AdsManager::LoadingOverlay() {
  // Created on first use. If the overlay's object has been destroyed, the reference is empty and a
  // new one is made.
  if (AdsLoadingOverlay* overlay = loading_.get()) return overlay;
  auto* overlay = scene().CreateGameObject("AdsLoading", &transform())->AddComponent<AdsLoadingOverlay>();
  loading_ = overlay;
  return overlay;
}

bool AdsManager::IsLoadingShown() const {
  AdsLoadingOverlay* overlay = loading_.get();
  return overlay && overlay->IsStarted();
}

AdsManager::AdCallback AdsManager::CountedInterstitial(AdCallback callback, const std::string& reason,
                                                       size_t request) {
  // The reference lets the answer arrive after the manager is gone: the counting is skipped, but
  // the caller is still told. The request is held by index because requests_ can reallocate as it
  // grows.
  engine::Ref<AdsManager> self(this);
  return [self, callback = std::move(callback), reason, request](bool shown) {
    if (AdsManager* m = self.get()) {
      PlacementStats& s = m->stats_.For(reason);
      if (shown)
        ++s.shown;
      else
        ++s.failed;
      m->requests_[request].shown = shown;
    }
    if (callback) callback(shown);
  };
}

// The request is recorded before any check, so refused ones count too. Each refusal path reports
// its reason and answers false; if pacing and loading both stand in the way, both reasons are
// reported.
void AdsManager::ShowInterstitial(AdCallback callback, const std::string& reason, bool showLoading) {
  requests_.push_back({"interstitial", reason, false});
  ++stats_.For(reason).requested;
  AdCallback counted = CountedInterstitial(std::move(callback), reason, requests_.size() - 1);
  bool loading = IsLoadingShown();
  bool passed = NormalLimitPassed();
  Log::Info(std::string("ShowIntersitital: ") + TrueFalse(loading) + " " + TrueFalse(passed));
  if (!loading && passed) {
    Log::Info("ShowInterstitial1");
    if (IsInterstitialAvailabie()) {
      Log::Info("ShowInterstitial2");
      if (!showLoading) {
        ShowInterstitial01(std::move(counted), reason);
        return;
      }
      LoadingOverlay()->Show(Tr(AdsStrings::LOADING));
      // Availability was checked before this wait, so the adapter may still refuse afterwards, and
      // ShowInterstitial01 then answers false. While the overlay is up, further interstitial
      // requests are refused.
      scene().routines().DelayCall(
          this, LOADING_DELAY,
          [this, counted, reason] {
            LoadingOverlay()->HideImmediately();
            ShowInterstitial01(counted, reason);
          },
          true);
      return;
    }
    Log::Info("ShowInterstitial3");
    AdsReporting::ShowInterFail("InterNotAvailable");
  } else {
    Log::Info("ShowInterstitial4");
    if (!passed) AdsReporting::ShowInterFail("CanShowInter_false");
    if (loading) AdsReporting::ShowInterFail("LoadingIsStarted");
  }
  // Refused before anything was paused: nothing to resume.
  Refuse(counted);
}

// Does no pacing check of its own. The timers restart and the game pauses only once the adapter
// has accepted, so a refusal does not delay the next ad. The adapter must not call the callback
// when it returns false, because Refuse answers then.
void AdsManager::ShowInterstitial01(AdCallback callback, const std::string& reason) {
  BaseAdsAdapter* adapter = _Adapter.get();
  if (adapter && adapter->ShowAdsInterstitial(callback, reason)) {
    Log::Info("ShowInterstitial01");
    AdsLimiter::TimerForNextInterTime = 0;
    AdsLimiter::TimerForNextAdBreak = 0;
    stats_.RecordAccepted(AdsType::Interstitial, reason, scene().time().unscaledTime);
    if (OnShowAds) OnShowAds();
    PauseGameAtBackground();
    return;
  }
  Log::Info("ShowInterstitial02");
  AdsReporting::ShowInterFail("Adapter");
  Refuse(callback);
}

void AdsManager::Refuse(const AdCallback& callback) {
  if (callback) callback(false);
}

// ------------------------------------------------------------------ rewarded videos

AdsManager::AdCallback AdsManager::CountedRewarded(AdCallback callback, const std::string& reason,
                                                   size_t request) {
  // Stores the result before calling the caller, which is what makes LastRewardedResult() valid
  // inside the callback.
  engine::Ref<AdsManager> self(this);
  return [self, callback = std::move(callback), reason, request](bool rewarded) {
    if (AdsManager* m = self.get()) {
      BaseAdsAdapter* adapter = m->_Adapter.get();
      // The adapter says how its ad ended; a video it never took was not shown.
      m->lastRewardedResult_ =
          m->pendingRefusal_ || !adapter ? RewardedResult::NotShown : adapter->LastRewardedResult();
      PlacementStats& s = m->stats_.For(reason);
      ++s.rewarded_answered;
      if (rewarded) ++s.rewarded;
      // Shown and rewarded are counted apart: a video left early adds to shown and
      // rewarded_answered but not to rewarded.
      bool shown = m->lastRewardedResult_ != RewardedResult::NotShown;
      if (shown)
        ++s.shown;
      else
        ++s.failed;
      m->requests_[request].shown = shown;
    }
    if (callback) callback(rewarded);
  };
}

void AdsManager::ShowRewardVideo(AdCallback callback, const std::string& reason) {
  requests_.push_back({"rewarded", reason, false});
  PlacementStats& s = stats_.For(reason);
  ++s.requested;
  ++s.rewarded_requested;
  AdCallback counted = CountedRewarded(std::move(callback), reason, requests_.size() - 1);
  // Paused before the adapter is asked, unlike an interstitial, so the refusal path below has to
  // undo it.
  PauseGameAtBackground();
  BaseAdsAdapter* adapter = _Adapter.get();
  if (adapter && adapter->ShowAdsReward(counted, reason)) {
    AdsLimiter::TimerForNextInterTime = 0;
    AdsLimiter::TimerForNextAdBreak = 0;
    stats_.RecordAccepted(AdsType::RewardedVideo, reason, scene().time().unscaledTime);
    engine::Ref<AdsManager> self(this);
    // Added only for an accepted video, so refusals never reach the saved count of viewed ads.
    adapter->AddRewardCallback([self](bool result) {
      if (AdsManager* m = self.get()) m->OnRewardAdsViewed(result);
    });
    if (OnShowAds) OnShowAds();
    return;
  }
  // Comes before the answer, so the caller's callback runs with the pause depth it had before the
  // request.
  ResumeGame();
  // No video: the caller still gets its one answer, so that no screen waits for it.
  pendingRefusal_ = true;
  // The flag is up only during this call. Without it the wrapper would read the adapter's last
  // result, which may belong to an earlier video.
  counted(false);
  pendingRefusal_ = false;
}

bool AdsManager::IsInterstitialAvailabie() const {
  BaseAdsAdapter* adapter = _Adapter.get();
  return adapter && adapter->IsInterstitialAvailable();
}

// Reads the flag that the network reports into, whereas interstitial availability is asked of the
// adapter directly.
bool AdsManager::IsRewardAvailable() const { return _Adapter.get() && isRewardedVideoAvailable->load(); }

bool AdsManager::IsRewardShowing() const {
  BaseAdsAdapter* adapter = _Adapter.get();
  return adapter && adapter->RewardedVideoShowing();
}

// ------------------------------------------------------------------ the ad on screen

BaseAdsAdapter::FullScreenAd AdsManager::AdOnScreen() const {
  BaseAdsAdapter* adapter = _Adapter.get();
  return adapter ? adapter->CurrentFullScreenAd() : BaseAdsAdapter::FullScreenAd{};
}

bool AdsManager::CloseAdOnScreen() {
  BaseAdsAdapter* adapter = _Adapter.get();
  return adapter && adapter->CloseFullScreenAd();
}

// ------------------------------------------------------------------ pausing the game

void AdsManager::PauseGameAtBackground() {
  // Only the step from 0 to 1 pauses. With two overlapping ads the depth goes 0, 1, 2, 1, 0: the
  // pause event fires at the first step and the resume event at the last.
  if (pauseDepth_++ > 0) return;
  if (EventPauseGameOnBackground) EventPauseGameOnBackground();
  SetAudioPaused(true);
}

void AdsManager::ResumeGame() {
  // Resuming what was never paused would unpause what others paused.
  if (pauseDepth_ == 0 || --pauseDepth_ > 0) return;
  if (EventResumeGame) EventResumeGame();
  SetAudioPaused(false);
}

bool AdsManager::HasInternet() { return NoInternetController::HasInternet(); }

}  // namespace Pelorin::Ads
