#pragma once

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "services/ads/AdsLimiter.h"
#include "services/ads/AdsManager.h"
#include "services/ads/AdsReporting.h"
#include "services/ads/SessionFlag.h"
#include "services/ads/SimulatedAdsAdapter.h"
#include "services/platform/NoInternetController.h"
#include "tests/support/HeadlessWorld.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace ads_test {

// The string tables and the art come from the source tree.
inline const bool kAssetsFromSourceTree = [] {
  setenv("TWINFALL_ASSETS", TWINFALL_SOURCE_DIR "/assets", 0);
  return true;
}();

using Pelorin::Ads::AdsManager;
using Pelorin::Ads::SimulatedAdsAdapter;

// Network options for tests: short ads, quick loads, everything found and shown.
inline adnet::NetworkOptions QuickNetwork() {
  adnet::NetworkOptions o;
  o.fillRate = 1;
  o.latency = 0.5;
  o.showFailRate = 0;
  o.interstitialDuration = 2;
  o.rewardedDuration = 4;
  return o;
}

// A headless scene with the ads facade over the simulated network, its saved record
// loaded (which starts the request loops), and recorders on every hook of the ad layer:
// pauses and resumes of the game, analytics reports and breadcrumbs.
class AdsWorld {
 public:
  explicit AdsWorld(adnet::NetworkOptions network = QuickNetwork(), float firstDelay = 0,
                    bool withStrip = true) {
    ResetStatics();
    auto config = std::make_shared<Pelorin::Ads::SimulatedAdsAdapterConfig>();
    config->Network = network;
    config->AdsFirstDelayTime = firstDelay;
    AdsManager::DefaultConfig = config;
    if (withStrip)
      strip = world.scene().CreateGameObject("NoInternetController")->AddComponent<NoInternetController>();
    ads = world.scene().CreateGameObject("AdsManager")->AddComponent<AdsManager>();
    AdsManager::DefaultConfig = nullptr;
    AdsManager::EventPauseGameOnBackground = [this] { ++pauses; };
    AdsManager::EventResumeGame = [this] { ++resumes; };
    using Pelorin::Ads::AdsReporting;
    using Pelorin::Ads::AdsType;
    AdsReporting::TrackShowInterFail = [this](const std::string& r) { interFails.push_back(r); };
    AdsReporting::TrackAdsShow = [this](AdsType t) { shows.push_back(Pelorin::Ads::AdsTypeName(t)); };
    AdsReporting::TrackAdsComplete = [this](AdsType t, const std::string& r) {
      completes.push_back(std::string(Pelorin::Ads::AdsTypeName(t)) + ":" + r);
    };
    AdsReporting::Breadcrumb = [this](const std::string& b) { breadcrumbs.push_back(b); };
    AdsReporting::ImpressionSuccessEvent = [this](const Pelorin::Ads::ImpressionData&) { ++impressions; };
    world.StepFrames(1);
    ads->SetData("");
  }
  ~AdsWorld() { ResetStatics(); }

  static void ResetStatics() {
    Pelorin::Ads::AdsLimiter::ResetToDefaults();
    Pelorin::Ads::SessionFlag::Enable = true;
    Pelorin::Ads::AdsReporting::Reset();
    AdsManager::EventPauseGameOnBackground = nullptr;
    AdsManager::EventResumeGame = nullptr;
    AdsManager::EventOnBannerAdsChanged = nullptr;
    Pelorin::Ads::BaseAdsAdapter::InternalEventOnRewardAdsChanged = nullptr;
    NoInternetController::IS_BANNER_LOADED = false;
  }

  SimulatedAdsAdapter* adapter() { return static_cast<SimulatedAdsAdapter*>(ads->adapter()); }
  adnet::SimulatedAdNetwork* network() { return adapter()->network(); }
  void Run(double seconds) { world.AdvanceSeconds(seconds); }
  // Steps until `done` holds, at most `limit` seconds; false when it never did.
  template <class F>
  bool RunUntil(F done, double limit = 60) {
    for (double t = 0; t < limit; t += 1.0 / 60) {
      if (done()) return true;
      world.StepFrames(1);
    }
    return done();
  }
  bool WaitForInterstitial() {
    return RunUntil([&] { return ads->IsInterstitialAvailabie(); });
  }
  bool WaitForRewarded() {
    return RunUntil([&] { return ads->IsRewardAvailable(); });
  }
  // Lets the interstitial pacing pass.
  void PassPacing() { Pelorin::Ads::AdsLimiter::TimerForNextInterTime = 1000; }

  // A callback that records its answers.
  std::function<void(bool)> Record(std::vector<bool>& into) {
    return [&into](bool v) { into.push_back(v); };
  }

  testing_support::HeadlessWorld world;
  AdsManager* ads = nullptr;
  NoInternetController* strip = nullptr;
  int pauses = 0, resumes = 0, impressions = 0;
  std::vector<std::string> interFails, shows, completes, breadcrumbs;
};

}  // namespace ads_test
