/*
 * Runs the request loops that keep ads loaded and supplies default operations for an adapter with
 * no network behind it: shows are refused and no ad is available. StartAdsThread starts one
 * CRAutoRequestThread per enabled kind; the loop steers itself by the availability, load state and
 * showing flags that a derived adapter maintains. mConfig has to be set before the loops start,
 * because they take their first delay from it.
 */
#include "services/ads/BaseAdsAdapter.h"

#include "engine/core/Log.h"

namespace Pelorin::Ads {

void BaseAdsAdapter::Init(const std::vector<std::any>&) { mInited = true; }

// Kinds missing from `status` count as off: {true} runs the banner loop and stops the other two. A
// kind whose state does not change is skipped, so its running loop is not restarted.
void BaseAdsAdapter::StartAdsThread(const std::vector<bool>& status) {
  if (!mConfig) return;
  for (int i = 0; i < 3; ++i) {
    bool want = i < static_cast<int>(status.size()) && status[i];
    if (want == mAdsEnable[i]) continue;
    mAdsEnable[i] = want;
    if (want) {
      mAdsThreadHolder[i] = StartCoroutine(CRAutoRequestThread(static_cast<AdsType>(i)));
    } else if (mAdsThreadHolder[i].IsRunning()) {
      StopCoroutine(mAdsThreadHolder[i]);
      mAdsThreadHolder[i] = {};
    }
  }
}

bool BaseAdsAdapter::RequestLoopRunning(AdsType type) const {
  return mAdsThreadHolder[static_cast<int>(type)].IsRunning();
}

void BaseAdsAdapter::SetBannerPosition(BannerPosition position) { mBannerPosition = position; }
void BaseAdsAdapter::ShowAdsBanner() { mBannerVisibility = true; }
void BaseAdsAdapter::HideAdsBanner() { mBannerVisibility = false; }

// Keeps the name and callback but answers false, as there is no network here to show anything.
// SimulatedAdsAdapter replaces this without calling it, so that a refused show there leaves the
// stored callback alone.
bool BaseAdsAdapter::ShowAdsInterstitial(AdCallback callback, const std::string& reason) {
  mIntersReason = reason;
  mInterstitialEndCallback = std::move(callback);
  return false;
}

bool BaseAdsAdapter::ShowAdsReward(AdCallback callback, const std::string& reason) {
  mRewardReason = reason;
  mVideoRewardCallback = {std::move(callback)};
  return false;
}

bool BaseAdsAdapter::IsInterstitialAvailable() { return false; }
BaseAdsAdapter::AdsLoadState BaseAdsAdapter::InterstitialLoadState() { return AdsLoadState::Idle; }
bool BaseAdsAdapter::IsRewardedVideoAvailable() { return false; }
BaseAdsAdapter::AdsLoadState BaseAdsAdapter::RewardedVideoLoadState() { return AdsLoadState::Idle; }
void BaseAdsAdapter::ResetRewardReason() { mRewardReason.clear(); }
void BaseAdsAdapter::ResetIntersReason() { mIntersReason.clear(); }
void BaseAdsAdapter::AdsRequestCallback(AdsType, bool) {}
void BaseAdsAdapter::RequestBannerAds() {}
void BaseAdsAdapter::RequestInterstitialAds() {}
void BaseAdsAdapter::RequestRewardAds() {}

void BaseAdsAdapter::AddRewardCallback(AdCallback callback) {
  mVideoRewardCallback.push_back(std::move(callback));
}

// The chain is taken by value, so a callback may show another video, which replaces
// mVideoRewardCallback, without disturbing this loop. Calling an empty std::function would throw,
// hence the test.
void BaseAdsAdapter::InvokeChain(std::vector<AdCallback> chain, bool result) {
  for (auto& callback : chain)
    if (callback) callback(result);
}

// One loop per kind keeps an ad of that kind loaded: it waits while one is on screen,
// while one is ready and while one is loading, asks for one otherwise, and backs off
// after a failed load. `waited` records whether the pass already waited, so that a pass
// that found nothing to wait for still pauses before the next one.
engine::Routine BaseAdsAdapter::CRAutoRequestThread(AdsType type) {
  const int kind = static_cast<int>(type);
  // With the default delay of 10 s the banner loop (kind 0) starts after 10 s and the interstitial
  // loop (kind 1) after 12 s; the rewarded loop has no first delay.
  if (type != AdsType::RewardedVideo)
    co_await engine::WaitSeconds(mConfig->AdsFirstDelayTime + 2.0f * static_cast<float>(kind));
  while (mAdsEnable[kind]) {
    bool waited = false;
    switch (type) {
      case AdsType::Banner:
        RequestBannerAds();
        co_await engine::WaitSeconds(waitTime);
        break;
      case AdsType::Interstitial:
        while (mInterstitialShowing) {
          waited = true;
          co_await engine::WaitSeconds(preventTime);
        }
        while (IsInterstitialAvailable()) {
          waited = true;
          co_await engine::WaitSeconds(preventTime);
        }
        RequestInterstitialAds();
        while (InterstitialLoadState() == AdsLoadState::Downloading) {
          waited = true;
          co_await engine::WaitSeconds(preventTime);
        }
        if (InterstitialLoadState() == AdsLoadState::Error) {
          waited = true;
          co_await engine::WaitSeconds(waitTime);
        }
        break;
      case AdsType::RewardedVideo:
        while (mRewardedVideoShowing) co_await engine::WaitSeconds(preventTimeReward);
        while (IsRewardedVideoAvailable()) co_await engine::WaitSeconds(preventTimeReward);
        RequestRewardAds();
        while (RewardedVideoLoadState() == AdsLoadState::Downloading)
          co_await engine::WaitSeconds(preventTimeReward);
        if (RewardedVideoLoadState() == AdsLoadState::Error) co_await engine::WaitSeconds(waitTime);
        break;
      default:
        engine::Log::Error(std::string("Missing request function for ads type ") + AdsTypeName(type));
        break;
    }
    // The banner and rewarded branches leave `waited` false, so this pause adds to theirs: once a
    // failed load is seen, a rewarded video is asked for again after 6 + 2 = 8 s, an interstitial
    // after 6 s.
    if (!waited) co_await engine::WaitSeconds(preventTime);
  }
}

}  // namespace Pelorin::Ads
