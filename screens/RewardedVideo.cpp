#include "screens/RewardedVideo.h"

#include "services/ads/AdsManager.h"

#include <memory>

using Pelorin::Ads::AdsManager;

void RewardedVideo::Show(const std::string& reason, std::function<void(Outcome)> done) {
  AdsManager* ads = AdsManager::I();
  if (!ads || !ads->IsRewardAvailable()) {
    if (done) done(Outcome::NotShown);
    return;
  }
  size_t index = ads->requests().size();
  auto answered = std::make_shared<bool>(false);
  ads->ShowRewardVideo(
      [done, index, answered](bool rewarded) {
        if (*answered) return;
        *answered = true;
        if (!done) return;
        if (rewarded) {
          done(Outcome::Rewarded);
          return;
        }
        const auto& requests = AdsManager::I()->requests();
        bool shown = index < requests.size() && requests[index].shown;
        done(shown ? Outcome::Declined : Outcome::NotShown);
      },
      reason);
}
