#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/ISaveData.h"
#include "foundation/SingletonMono.h"

namespace Pelorin::Ads {

// The ads facade: interstitials under the pacing rules, rewarded videos and the
// banner, with the game paused while a full-screen ad covers it. Until the ad
// network adapter is wired in, no ad is ever available: every request answers
// "not shown" through its callback, so callers take their no-ad path.
class AdsManager : public Pelorin::SingletonMono<AdsManager>, public ISaveData {
 public:
  struct SaveData {
    int RewardAdsViewed = 0;
  };
  // One request as the facade received it (tests and the debug overlay read these).
  struct Request {
    std::string kind;  // "interstitial" or "rewarded"
    std::string reason;
    bool shown = false;
  };

  std::function<void()> OnShowAds;
  std::function<void()> OnShowBanner;
  std::function<void()> OnHideBanner;
  static inline std::function<void()> EventPauseGameOnBackground;
  static inline std::function<void()> EventResumeGame;

  void Update() override;

  void ShowBanner();
  void HideBanner();
  void ShowInterstitial(std::function<void(bool)> callback, const std::string& reason, bool showLoading);
  void ShowRewardVideo(std::function<void(bool)> callback, const std::string& reason);
  bool IsInterstitialAvailabie() const;
  bool IsRewardAvailable() const;
  bool IsRewardShowing() const { return false; }
  int GetRewardAdsViewNumber() const { return mSaveData.RewardAdsViewed; }
  void OnRewardAdsViewed(bool result);

  // Saved-data contract of the keyed save container: the "ads" record of the mandatory group.
  std::string GetData() const override;
  void SetData(const std::string& data) override;
  void RegisterSaveData() override;
  bool DataChanged() const override { return dataChanged_; }
  void SetDataChanged(bool changed) override { dataChanged_ = changed; }
  const SaveData& saveData() const { return mSaveData; }

  static void PauseGameAtBackground();
  static void ResumeGame();

  const std::vector<Request>& requests() const { return requests_; }

 private:
  SaveData mSaveData;
  bool dataChanged_ = false;
  std::vector<Request> requests_;
};

}  // namespace Pelorin::Ads
