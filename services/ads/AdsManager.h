#pragma once

#include "data/ISaveData.h"
#include "engine/scene/Object.h"
#include "foundation/SingletonMono.h"
#include "services/ads/AdsStats.h"
#include "services/ads/AdsType.h"
#include "services/ads/BaseAdsAdapter.h"
#include "services/ads/SimulatedAdsAdapterConfig.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Pelorin::Ads {

class AdsLoadingOverlay;

// The ads facade: the one entry point through which the game shows advertising. It owns
// the ad network adapter (created by Init on the child object "AdsAdapter"), applies the
// interstitial pacing (AdsLimiter) before every interstitial, pauses and resumes the game
// around every full-screen ad, reports refused interstitials, keeps a small saved record
// and counts every request per placement. Callers pass a callback and a placement name
// (the "reason"); a callback's argument is true only when the ad was shown to its end.
//
// Without a configuration (ads off) there is no network: every interstitial and every
// rewarded video is refused at once, and each caller gets its "not shown" answer.
// A scene singleton; main thread only.
class AdsManager : public Pelorin::SingletonMono<AdsManager>, public ISaveData {
 public:
  using AdCallback = std::function<void(bool)>;

  struct SaveData {
    int RewardAdsViewed = 0;
  };
  // One request as the facade received it (tests and the debug tools read these).
  struct Request {
    std::string kind;  // "interstitial" or "rewarded"
    std::string reason;
    bool shown = false;
  };
  // How long the loading overlay shows before an interstitial (real time).
  static constexpr float LOADING_DELAY = 0.75f;

  // The configuration the next facade takes when it is created (the app installs it from
  // the settings and the command line). Null: ads off.
  static inline std::shared_ptr<const SimulatedAdsAdapterConfig> DefaultConfig;

  AdsManager();
  ~AdsManager() override;

  // ----- scene values
  std::shared_ptr<const SimulatedAdsAdapterConfig> _Config;
  BannerPosition _DefaultBannerPosition = BannerPosition::Bottom;
  std::shared_ptr<const SimulatedAdsAdapterConfig> CurrentConfig() const { return _Config; }

  // ----- hooks
  std::function<void()> OnShowAds;
  std::function<void()> OnShowBanner;
  std::function<void()> OnHideBanner;
  static inline std::function<void()> EventPauseGameOnBackground;
  static inline std::function<void()> EventResumeGame;
  static inline std::function<void(bool)> EventOnBannerAdsChanged;
  static inline bool showBanner = true;

  void Init();
  void Update() override;

  void SetBannerPosition(BannerPosition position);
  void ShowBanner();
  void HideBanner();
  void ShowInterstitial(AdCallback callback, const std::string& reason, bool showLoading);
  void ShowInterstitial01(AdCallback callback, const std::string& reason);
  void ShowRewardVideo(AdCallback callback, const std::string& reason);
  bool IsInterstitialAvailabie() const;
  bool IsRewardAvailable() const;
  bool IsRewardShowing() const;
  int GetRewardAdsViewNumber() const { return mSaveData.RewardAdsViewed; }
  void OnRewardAdsViewed(bool result);
  // How the last rewarded video asked for ended; read it inside the video's callback to
  // tell "no video could be shown" from "the player left it early".
  RewardedResult LastRewardedResult() const { return lastRewardedResult_; }

  // ----- the full-screen ad on screen, for a player, a bot or a screenshot
  BaseAdsAdapter::FullScreenAd AdOnScreen() const;
  // Presses the ad's close button; false when there is no ad or it may not close yet.
  bool CloseAdOnScreen();
  // The loading overlay is up (an interstitial comes in a moment).
  bool IsLoadingShown() const;

  // Saved-data contract of the keyed save container: the "ads" record of the mandatory group.
  std::string GetData() const override;
  void SetData(const std::string& data) override;
  void RegisterSaveData() override;
  bool DataChanged() const override { return dataChanged_; }
  void SetDataChanged(bool changed) override { dataChanged_ = changed; }
  const SaveData& saveData() const { return mSaveData; }

  // Pausing the game for a full-screen ad, and resuming it. Pairs nest: the game resumes
  // when the last ad that paused it has ended.
  static void PauseGameAtBackground();
  static void ResumeGame();
  static bool IsGamePausedForAds() { return pauseDepth_ > 0; }
  static bool HasInternet();

  BaseAdsAdapter* adapter() const { return _Adapter.get(); }
  const std::vector<Request>& requests() const { return requests_; }
  const AdsStats& stats() const { return stats_; }

  void Awake() override;

 private:
  AdsLoadingOverlay* LoadingOverlay();
  // The caller's callback with the facade's bookkeeping around it.
  AdCallback CountedInterstitial(AdCallback callback, const std::string& reason, size_t request);
  AdCallback CountedRewarded(AdCallback callback, const std::string& reason, size_t request);
  void Refuse(const AdCallback& callback);

  std::shared_ptr<std::atomic<bool>> isRewardedVideoAvailable;
  engine::Ref<BaseAdsAdapter> _Adapter;
  engine::Ref<AdsLoadingOverlay> loading_;
  bool mInited = false;
  SaveData mSaveData;
  bool dataChanged_ = false;
  std::vector<Request> requests_;
  AdsStats stats_;
  RewardedResult lastRewardedResult_ = RewardedResult::NotShown;
  bool pendingRefusal_ = false;  // the answer being given is a refusal
  static inline int pauseDepth_ = 0;
};

}  // namespace Pelorin::Ads
