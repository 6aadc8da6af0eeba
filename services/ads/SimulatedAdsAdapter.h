#pragma once

#include "services/ads/BaseAdsAdapter.h"
#include "services/ads/SimulatedAdsAdapterConfig.h"
#include "services/ads/network/SimulatedAdNetwork.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace Pelorin::Ads {

class TestAdBanner;
class TestAdCreative;

// The adapter to our simulated ad network (services/ads/network): maps every operation
// of BaseAdsAdapter onto the network, and turns every network callback, which arrives on
// the network's thread, into main-thread work (through the scene's main-thread queue)
// that keeps the load states, invokes the game's callbacks, pauses and resumes the game
// and reports to analytics. It also puts the network's test creative and test banner on
// screen (TestAdCreative, TestAdBanner).
//
// Each full-screen ad keeps its own record: the 0.2 s clean-up after an ad clears only
// what belongs to that ad, a reward that arrives shortly after the close still counts,
// and every accepted show ends in exactly one answer to its callback.
class SimulatedAdsAdapter : public BaseAdsAdapter {
 public:
  // How long after the close the fields of a full-screen ad are cleared and, for an
  // interstitial, the game resumed (real time).
  static constexpr float CLEANUP_DELAY = 0.2f;
  // How long a rewarded video closed without its reward waits for a late one (real time).
  static constexpr float LATE_REWARD_WAIT = 1.0f;

  SimulatedAdsAdapter();
  ~SimulatedAdsAdapter() override;

  AdsLoadState mBannerLoadState = AdsLoadState::Idle;
  AdsLoadState mInterstitialLoadState = AdsLoadState::Idle;
  bool mHaveRewarded = false;
  const SimulatedAdsAdapterConfig* Config() const { return config_.get(); }

  void Init(const std::vector<std::any>& parameters) override;
  void StartAdsThread(const std::vector<bool>& status) override;
  void SetBannerPosition(BannerPosition position) override;
  void ShowAdsBanner() override;
  void HideAdsBanner() override;
  bool ShowAdsInterstitial(AdCallback callback, const std::string& reason) override;
  bool ShowAdsReward(AdCallback callback, const std::string& reason) override;
  bool IsInterstitialAvailable() override;
  AdsLoadState InterstitialLoadState() override { return mInterstitialLoadState; }
  bool IsRewardedVideoAvailable() override;
  void RequestBannerAds() override;
  void RequestInterstitialAds() override;
  void RequestRewardAds() override {}

  FullScreenAd CurrentFullScreenAd() const override;
  bool CloseFullScreenAd() override;

  // The network (null before Init or without a configuration).
  adnet::SimulatedAdNetwork* network() const { return network_.get(); }
  // The last rewarded-video availability the network reported (written on its thread).
  bool RewardedAvailableReported() const { return rewardedAvailable_->load(); }

  void Update() override;
  void OnApplicationPause(bool isPaused) override;
  void OnDestroy() override;

  // ----- network callbacks, on the main thread
  void RewardedVideoAdOpenedEvent(const adnet::AdInfo& ad);
  void RewardedVideoAdStartedEvent(const adnet::AdInfo& ad) {}
  void RewardedVideoAdEndedEvent(const adnet::AdInfo& ad);
  void RewardedVideoAdRewardedEvent(const adnet::AdInfo& ad);
  void RewardedVideoAdClosedEvent(const adnet::AdInfo& ad);
  void RewardedVideoAdShowFailedEvent(const adnet::AdInfo& ad, const adnet::AdError& error);
  void RewardedVideoAdClickedEvent(const adnet::AdInfo& ad);
  void InterstitialAdLoadSuccessEvent();
  void InterstitialAdLoadFailedEvent(const adnet::AdError& error);
  void InterstitialAdOpenedEvent(const adnet::AdInfo& ad);
  void InterstitialAdShowSucceededEvent(const adnet::AdInfo& ad);
  void InterstitialAdShowFailedEvent(const adnet::AdInfo& ad, const adnet::AdError& error);
  void InterstitialAdClickedEvent(const adnet::AdInfo& ad);
  void InterstitialAdClosedEvent(const adnet::AdInfo& ad);
  void BannerAdLoadedEvent();
  void BannerAdLoadFailedEvent(const adnet::AdError& error);
  void BannerAdClickedEvent();
  void BannerAdScreenPresentedEvent() {}
  void BannerAdScreenDismissedEvent() {}
  void BannerAdLeftApplicationEvent() {}
  void ImpressionSuccessEvent(const adnet::ImpressionInfo& impression);
  // On the network's thread: stores the value and raises the availability event.
  void RewardedVideoAvailabilityChangedEvent(bool available);

 private:
  class Bridge;
  // A rewarded video closed before its reward arrived: its callbacks wait a little.
  struct LateReward {
    int id = 0;
    std::vector<AdCallback> chain;
    engine::RoutineHandle timeout;
  };

  void Later(std::function<void()> work);
  // The session flag goes back to where it was before the show, unless the player left
  // the application meanwhile (the return from the background has dealt with it).
  void RestoreSessionFlag();
  void AnswerLateReward(bool rewarded);
  void CreateViews();

  std::shared_ptr<const SimulatedAdsAdapterConfig> config_;
  std::shared_ptr<adnet::SimulatedAdNetwork> network_;
  std::shared_ptr<Bridge> bridge_;
  std::shared_ptr<std::atomic<bool>> rewardedAvailable_;
  LateReward lateReward_;
  bool sessionFlagBeforeShow_ = true;
  bool leftAppDuringAd_ = false;
  int fullScreenShows_ = 0;  // accepted shows whose clean-up has not run yet
};

}  // namespace Pelorin::Ads
