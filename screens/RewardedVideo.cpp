#include "screens/RewardedVideo.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "services/ads/AdsManager.h"

#include <memory>

using Pelorin::Ads::AdsManager;

namespace {
RewardedVideo::Answer standIn;
std::function<bool()> standInReady;
}  // namespace

RewardedVideo::ScopedStandIn::ScopedStandIn(Answer answer, std::function<bool()> ready)
    : previousAnswer_(std::move(standIn)), previousReady_(std::move(standInReady)) {
  standIn = std::move(answer);
  standInReady = std::move(ready);
}

RewardedVideo::ScopedStandIn::~ScopedStandIn() {
  standIn = std::move(previousAnswer_);
  standInReady = std::move(previousReady_);
}

bool RewardedVideo::IsReady() {
  if (standIn) return !standInReady || standInReady();
  AdsManager* ads = AdsManager::I();
  return ads && ads->IsRewardAvailable();
}

void RewardedVideo::ShowButton(engine::Button* button, bool ready) {
  if (!button) return;
  button->SetInteractable(ready);
  auto* group = button->gameObject().GetComponent<engine::CanvasGroup>();
  if (!group) group = button->gameObject().AddComponent<engine::CanvasGroup>();
  group->alpha = ready ? 1.0f : 0.5f;
}

void RewardedVideo::Show(const std::string& reason, std::function<void(Outcome)> done) {
  if (standIn) {
    // The flag is shared by all copies of the callback, so a second answer through another copy is
    // dropped too.
    auto answered = std::make_shared<bool>(false);
    standIn(reason, [done, answered](Outcome outcome) {
      if (*answered) return;
      *answered = true;
      if (done) done(outcome);
    });
    return;
  }
  AdsManager* ads = AdsManager::I();
  if (!ads || !ads->IsRewardAvailable()) {
    if (done) done(Outcome::NotShown);
    return;
  }
  // Taken before the request is made: with 3 requests on record, the new one is looked up at index
  // 3.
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
        // A request that left no record counts as not shown.
        bool shown = index < requests.size() && requests[index].shown;
        done(shown ? Outcome::Declined : Outcome::NotShown);
      },
      reason);
}
