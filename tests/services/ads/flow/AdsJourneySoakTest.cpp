#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/journey/Journey.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "services/ads/AdsLimiter.h"
#include "services/ads/AdsManager.h"
#include "services/ads/AdsSettings.h"

namespace {

using Pelorin::Ads::AdsManager;
using Pelorin::Ads::AdsType;

// Copies the ads the network accepted, frame by frame, out of a scene that ends with
// its run.
class AcceptedWatch : public engine::Component {
 public:
  explicit AcceptedWatch(std::vector<Pelorin::Ads::AdsStats::Accepted>& out) : out_(out) {}
  void Update() override {
    if (AdsManager* ads = AdsManager::I()) out_ = ads->stats().accepted();
  }

 private:
  std::vector<Pelorin::Ads::AdsStats::Accepted>& out_;
};

// Twenty levels through every screen with the network set up four ways: each journey
// ends, every rewarded request has its one answer and no interstitial breaks the pacing.
// Set TWINFALL_SOAK=1 to run it (a minute or two a journey).
TEST(AdsJourneySoak, TwentyLevelsWithEveryNetworkEndAndKeepThePacing) {
  if (!std::getenv("TWINFALL_SOAK")) GTEST_SKIP() << "set TWINFALL_SOAK=1 to run the soak";
  for (const char* ads : {"fill=1", "fill=0", "showfail=0.5", "order=reward-after-close"}) {
    SCOPED_TRACE(ads);
    Pelorin::Ads::AdsSettings settings;
    std::string error;
    ASSERT_TRUE(settings.Apply(ads, "--ads", &error)) << error;
    settings.network.autoClose = true;
    AdsManager::DefaultConfig = settings.MakeConfig();
    std::vector<Pelorin::Ads::AdsStats::Accepted> accepted;
    JourneyOptions o;
    o.count = 20;
    o.seed = 11;
    o.tapsPerSecond = 2;
    o.errorRate = 0.2f;
    o.onSceneBuilt = [&](engine::Scene& scene) {
      scene.CreateGameObject("AcceptedWatch")->AddComponent<AcceptedWatch>(accepted);
    };
    JourneyResult r = RunJourneyHeadless(o);
    AdsManager::DefaultConfig = nullptr;
    ASSERT_EQ(r.exitCode, 0) << r.error;
    auto summary = nlohmann::json::parse(r.summary);
    ASSERT_TRUE(summary.contains("ads"));
    for (auto& [placement, s] : summary["ads"].items()) {
      SCOPED_TRACE(placement);
      EXPECT_EQ(s["rewarded_answered"], s["rewarded_requested"]) << "one answer per rewarded request";
      EXPECT_EQ(s["shown"].get<int>() + s["failed"].get<int>(), s["requested"].get<int>());
    }
    double last = -1e9;
    for (const auto& a : accepted) {
      if (a.type != AdsType::Interstitial) {
        last = a.time;  // a video restarts the interval too
        continue;
      }
      EXPECT_GE(a.time, Pelorin::Ads::AdsLimiter::AdInterTime) << "none in the first 30 s";
      EXPECT_GE(a.time - last, Pelorin::Ads::AdsLimiter::AdInterTime - 1e-3) << a.placement;
      last = a.time;
    }
    if (std::string(ads) != "fill=0") {
      EXPECT_FALSE(accepted.empty());
    }
  }
}

}  // namespace
