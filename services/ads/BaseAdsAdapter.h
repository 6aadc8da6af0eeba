#pragma once

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Component.h"
#include "services/ads/AdsType.h"
#include "services/ads/BaseAdapterConfig.h"

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Pelorin::Ads {

// The network-independent part of an ad network adapter: the per-kind state, the
// callbacks and placement names of the ad on screen, and one request loop per ad
// kind that keeps an ad loaded. A network's adapter derives from it and maps the
// virtual operations onto that network. Created by the ads facade on its child object
// "AdsAdapter"; lives as long as the facade. Main thread only.
class BaseAdsAdapter : public engine::Component {
 public:
  enum class AdsLoadState { Idle = 0, Downloading = 1, Loaded = 2, Error = 3 };
  using AdCallback = std::function<void(bool)>;

  // Declared notification hooks; nothing raises the first two.
  static inline std::function<void()> InternalEventOnBannerAdsChanged;
  static inline std::function<void()> InternalEventOnInterstitialAdsChanged;
  // The network's rewarded-video availability, each time it changes. Raised on the
  // network's own thread: a subscriber stores the value in an atomic and nothing else.
  static inline std::function<void(bool)> InternalEventOnRewardAdsChanged;

  // What a full-screen ad on screen looks like to a player (or a bot playing like one).
  struct FullScreenAd {
    bool onScreen = false;
    AdsType type = AdsType::Interstitial;
    std::string placement;
    float remaining = 0;  // seconds of countdown (or of video) left
    bool canClose = false;
    bool watchedToEnd = false;
  };

  // ----- the virtual operations, with the network-independent behaviour
  virtual void Init(const std::vector<std::any>& parameters);
  // Starts or stops the request loop of each kind (banner, interstitial, rewarded).
  virtual void StartAdsThread(const std::vector<bool>& status);
  virtual void SetBannerPosition(BannerPosition position);
  virtual void ShowAdsBanner();
  virtual void HideAdsBanner();
  // True when the network accepted the show; the adapter then owns the callback.
  virtual bool ShowAdsInterstitial(AdCallback callback, const std::string& reason);
  virtual bool ShowAdsReward(AdCallback callback, const std::string& reason);
  virtual bool IsInterstitialAvailable();
  virtual AdsLoadState InterstitialLoadState();
  virtual bool IsRewardedVideoAvailable();
  virtual AdsLoadState RewardedVideoLoadState();
  virtual void ResetRewardReason();
  virtual void ResetIntersReason();
  virtual void AdsRequestCallback(AdsType type, bool result);
  virtual engine::Routine CRAutoRequestThread(AdsType type);
  virtual void RequestBannerAds();
  virtual void RequestInterstitialAds();
  virtual void RequestRewardAds();

  // Runs `callback` after the rewarded video's own callbacks, with the same argument.
  void AddRewardCallback(AdCallback callback);

  bool RewardedVideoShowing() const { return mRewardedVideoShowing; }
  bool MBannerVisibility() const { return mBannerVisibility; }
  bool inited() const { return mInited; }

  // ----- the ad on screen, for players and bots; nothing by default
  virtual FullScreenAd CurrentFullScreenAd() const { return {}; }
  // The close button of the ad on screen; false when there is none or it may not be
  // closed yet.
  virtual bool CloseFullScreenAd() { return false; }
  // How the last rewarded video ended, for the facade's callers.
  RewardedResult LastRewardedResult() const { return lastRewardedResult_; }

  // Whether the request loop of a kind runs (tests).
  bool AdsEnabled(AdsType type) const { return mAdsEnable[static_cast<int>(type)]; }
  bool RequestLoopRunning(AdsType type) const;

 protected:
  // Runs the callbacks of a chain in order, each exactly once.
  void InvokeChain(std::vector<AdCallback> chain, bool result);

  bool mInited = false;
  std::shared_ptr<const BaseAdapterConfig> mConfig;
  BannerPosition mBannerPosition = BannerPosition::Bottom;
  bool mAdsEnable[3] = {false, false, false};
  engine::RoutineHandle mAdsThreadHolder[3];
  bool mBannerVisibility = false;
  std::vector<AdCallback> mVideoRewardCallback;
  AdCallback mInterstitialEndCallback;
  std::string mIntersReason;
  std::string mRewardReason;
  bool mInterstitialShowing = false;
  bool mRewardedVideoShowing = false;
  // The ads the fields above belong to (the network numbers each shown ad), so that the
  // clean-up of one ad never clears the next one's callback.
  int mInterstitialShowId = 0;
  int mRewardShowId = 0;
  RewardedResult lastRewardedResult_ = RewardedResult::NotShown;

  // The waits of the request loops, in scene time.
  const float waitTime = 6;
  const float preventTime = 2;
  const float preventTimeReward = 2.3f;
};

}  // namespace Pelorin::Ads
