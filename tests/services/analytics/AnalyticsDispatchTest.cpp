#include <gtest/gtest.h>

#include "engine/platform/MainThreadQueue.h"
#include "engine/storage/PrefStore.h"
#include "services/analytics/AnalyticsOutbox.h"
#include "services/analytics/FacebookAnalytics.h"
#include "services/analytics/FirebaseAnalytics.h"
#include "services/analytics/GameEventLog.h"
#include "services/analytics/TrackingConsent.h"
#include "services/analytics/TrackingManager.h"
#include "services/platform/FirebaseInstance.h"
#include "tests/support/HeadlessWorld.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Rows = std::vector<std::string>;

// "destination:name params" of every outbox row written by `act`.
Rows Written(TrackingManager& tracking, const std::function<void()>& act) {
  auto before = tracking.outbox().All();
  act();
  Rows out;
  auto all = tracking.outbox().All();
  for (size_t i = before.size(); i < all.size(); ++i)
    out.push_back(std::string(DestinationName(all[i].destination)) + ":" + all[i].name +
                  (all[i].params == "{}" ? "" : " " + all[i].params));
  return out;
}

class AnalyticsDispatchTest : public ::testing::Test {
 protected:
  ~AnalyticsDispatchTest() override {
    TrackingManager::SetLimitedEventList({});
    TrackingConsent::SetSource(nullptr);
    FacebookAnalytics::enableTrack = false;
    FirebaseInstance::Reset();
  }
  testing_support::HeadlessWorld world;
  TrackingManager& tracking = *TrackingManager::I();
};

TEST_F(AnalyticsDispatchTest, EachPathWritesTheRowsOfItsDestinations) {
  struct Row {
    const char* what;
    std::function<void()> act;
    Rows expected;
  };
  TrackingManager& t = tracking;
  const std::vector<Row> rows = {
      // The social wrapper takes no dispatched events (its switch is off).
      {"general", [&] { t.TrackEvent("START", "level", std::string("3")); },
       {R"(analytics:START {"level":"3"})"}},
      {"limited", [&] { t.TrackLimitedEvent("Rated"); }, {"attribution:Rated"}},
      {"analytics direct", [&] { t.TrackAnalyticsDirect("user_play_SS5"); },
       {"analytics:user_play_SS5"}},
      {"social direct", [&] { t.TrackSocialDirect("fb_mobile_spent_credits", 300, {{"reason", std::string("TimeUp")}}); },
       {R"(social:fb_mobile_spent_credits {"_valueToSum":300.0,"reason":"TimeUp"})"}},
      // Types as each service takes them: a flag is text for analytics, everything is
      // text for attribution.
      {"analytics types", [&] { t.TrackEvent("e", {{"b", true}, {"i", 7LL}, {"d", 2.5}}); },
       {R"(analytics:e {"b":"True","d":2.5,"i":7})"}},
      {"attribution types", [&] { t.TrackLimitedEvent("e", {{"b", false}, {"i", 7LL}}); },
       {R"(attribution:e {"b":"False","i":"7"})"}},
      // Text that is not UTF-8 (a cut-off name) is written with a replacement character.
      {"broken text", [&] { t.TrackEvent("e", {{"t", std::string("a\xff")}}); },
       {"analytics:e {\"t\":\"a\xEF\xBF\xBD\"}"}},
      {"game event", [] { GameEventLog::LogAchieveLevelEvent("10"); },
       {R"(attribution:AchievedLevel {"level":"10"})"}},
      {"ad click", [&] { t.TrackAdsClick(TrackingManager::ADS_INTERSTITIAL); },
       {"analytics:ad_clicks_1", "analytics:ADS_INTERSTITIAL_CLICK",
        R"(attribution:af_ad_click {"af_adrev_ad_type":"Interstitial"})"}},
      {"ad complete", [&] { t.TrackAdsComplete(TrackingManager::ADS_REWARDED_VIDEO, "Continue"); },
       {R"(analytics:ADS_REWARD_COMPLETE {"location":"Continue"})",
        R"(attribution:ad_complete {"ad_type":"RewardedVideo"})"}},
  };
  for (const auto& row : rows) EXPECT_EQ(Written(tracking, row.act), row.expected) << row.what;

  // A listed name also reaches the attribution service, before the general services.
  TrackingManager::SetLimitedEventList({{"BuyHint", true}});
  EXPECT_EQ(Written(tracking, [&] { t.TrackEvent("BuyHint"); }),
            (Rows{"attribution:BuyHint", "analytics:BuyHint"}));
  // With its switch on, the social service gets the general events too, first.
  FacebookAnalytics::enableTrack = true;
  EXPECT_EQ(Written(tracking, [&] { t.TrackEvent("UseHint"); }),
            (Rows{"social:UseHint", "analytics:UseHint"}));
}

TEST_F(AnalyticsDispatchTest, AdViewsCountIntoMilestonesOnBothPaths) {
  engine::PlayerPrefs::SetInt(TrackingManager::interAdView, 4);
  EXPECT_EQ(Written(tracking, [&] { tracking.TrackAdsShow(TrackingManager::ADS_INTERSTITIAL); }),
            (Rows{"analytics:ADS_INTERSTITIAL_SHOW",
                  R"(attribution:af_ad_view {"af_adrev_ad_type":"Interstitial"})",
                  "analytics:ad_view_5", "attribution:ad_views_5", "analytics:ad_views_inters_5",
                  "attribution:ad_views_inters_5"}));
  // A banner load while the total stands at a milestone repeats the total's events.
  engine::PlayerPrefs::SetInt(TrackingManager::rewardAdView, 5);
  EXPECT_EQ(Written(tracking, [&] { tracking.TrackAdsShow(TrackingManager::ADS_BANNER); }),
            (Rows{"analytics:ADS_BANNER_SHOW",
                  R"(attribution:af_ad_view {"af_adrev_ad_type":"Banner"})",
                  "analytics:ad_view_10", "attribution:ad_views_10"}));
  // A banner click while the interstitial clicks stand at 3 repeats that milestone.
  engine::PlayerPrefs::SetInt(TrackingManager::adClicks, 1);
  engine::PlayerPrefs::SetInt(TrackingManager::interAdClick, 3);
  EXPECT_EQ(Written(tracking, [&] { tracking.TrackAdsClick(TrackingManager::ADS_BANNER); }),
            (Rows{"analytics:ADS_BANNER_CLICK", "analytics:Interstitial_Click_3",
                  R"(attribution:af_ad_click {"af_adrev_ad_type":"Banner"})"}));
}

// A wrapper that always fails, put in front of the real ones.
class BrokenWrapper final : public IAnalytic {
 public:
  bool InitSuccess() const override { return true; }
  void SetInitSuccess(bool) override {}
  void Init(const std::vector<std::string>&) override {}
  void TrackEvent(const std::string&) override { throw std::runtime_error("sdk crashed"); }
  void TrackEvent(const std::string&, const AnalyticsParams&) override {
    throw std::runtime_error("sdk crashed");
  }
  void ApplicationOnPause(bool) override { throw std::runtime_error("sdk crashed"); }
};

TEST_F(AnalyticsDispatchTest, AFailingWrapperNeitherStopsTheOthersNorReachesTheGame) {
  BrokenWrapper broken;
  tracking.Analytics.insert(tracking.Analytics.begin(), &broken);
  tracking.LimitedAnalytics.insert(tracking.LimitedAnalytics.begin(), &broken);
  Rows rows;
  EXPECT_NO_THROW(rows = Written(tracking, [&] {
                    tracking.TrackEvent("UseFreeze");
                    tracking.TrackLimitedEvent("Rated");
                    tracking.OnApplicationPause(false);
                  }));
  EXPECT_EQ(rows, (Rows{"analytics:UseFreeze", "attribution:Rated", "social:fb_mobile_activate_app"}));
  EXPECT_GE(world.logs().CountLevel(engine::LogLevel::Error), 3);
  tracking.Analytics.erase(tracking.Analytics.begin());
  tracking.LimitedAnalytics.erase(tracking.LimitedAnalytics.begin());
}

TEST_F(AnalyticsDispatchTest, RowsWaitForReadinessAndConsentInsteadOfBeingDropped) {
  constexpr int kAnalytics = 0, kAttribution = 1, kSocial = 2;
  // Without a key the attribution service never starts; social and analytics are ready,
  // but only analytics may send while the player has not agreed.
  EXPECT_TRUE(tracking.IsSendable(kAnalytics));
  EXPECT_FALSE(tracking.IsSendable(kAttribution));
  EXPECT_FALSE(tracking.IsSendable(kSocial));
  TrackingConsent::SetSource([] { return true; });
  EXPECT_TRUE(tracking.IsSendable(kSocial));
  EXPECT_FALSE(tracking.IsSendable(kAttribution));
  TrackingConsent::SetSource(nullptr);

  // A bootstrap that has not finished: the analytics wrapper is not ready, yet what the
  // game sends is in the outbox; once the bootstrap answers, the wrapper is ready.
  std::atomic<bool> allow{false};
  FirebaseInstance::Options o;
  o.check = [&](std::string* why) {
    *why = "not yet";
    return allow.load();
  };
  o.firstRetryMs = 1;
  o.maxRetryMs = 2;
  o.maxAttempts = 1000000;
  FirebaseInstance::Configure(o, nullptr);
  testing_support::HeadlessWorld second;  // a fresh scene: a new dispatcher
  TrackingManager& late = *TrackingManager::I();
  EXPECT_FALSE(late.IsSendable(kAnalytics));
  late.TrackEvent("UseHint");
  EXPECT_EQ(late.outbox().Count(AnalyticsDestination::Analytics), 1);
  allow = true;
  for (int i = 0; i < 2000 && !late.IsSendable(kAnalytics); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    second.StepFrames(1);
  }
  EXPECT_TRUE(late.IsSendable(kAnalytics));
  auto rows = late.outbox().All();
  ASSERT_EQ(rows.size(), 3u);  // activation (social), the event, then the login
  EXPECT_EQ(rows[1].name, "UseHint");
  EXPECT_EQ(rows[2].name, "login");
}

TEST(FirebaseInstanceTest, EveryWaiterIsAnsweredOnceAfterOneCheckOrAfterGivingUp) {
  auto queue = std::make_shared<engine::MainThreadQueue>();
  std::atomic<int> checks{0};
  std::atomic<bool> ok{false};
  FirebaseInstance::Options o;
  o.check = [&](std::string* why) {
    ++checks;
    *why = "dependencies missing";
    return ok.load();
  };
  o.maxAttempts = 3;
  o.firstRetryMs = 1;
  o.maxRetryMs = 4;
  FirebaseInstance::Configure(o, queue);
  engine::Log::SetEnabled(false);
  std::vector<std::string> answers;
  auto wait = [&](size_t n) {
    for (int i = 0; i < 3000 && answers.size() < n; ++i) {
      queue->Drain();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  };
  // Two callers during a failing check: both answered "not ready", in order, after the
  // last of the three attempts.
  FirebaseInstance::ChecAndTryInit([&](bool r) { answers.push_back(std::string("a") + (r ? "+" : "-")); });
  FirebaseInstance::ChecAndTryInit([&](bool r) { answers.push_back(std::string("b") + (r ? "+" : "-")); });
  wait(2);
  EXPECT_EQ(answers, (std::vector<std::string>{"a-", "b-"}));
  EXPECT_EQ(checks, 3);
  EXPECT_FALSE(FirebaseInstance::HasInstance());
  // Asking again starts a new round, which succeeds; a caller after that is answered at once.
  ok = true;
  FirebaseInstance::ChecAndTryInit([&](bool r) { answers.push_back(std::string("c") + (r ? "+" : "-")); });
  wait(3);
  EXPECT_TRUE(FirebaseInstance::HasInstance());
  FirebaseInstance::ChecAndTryInit([&](bool r) { answers.push_back(std::string("d") + (r ? "+" : "-")); });
  EXPECT_EQ(answers, (std::vector<std::string>{"a-", "b-", "c+", "d+"}));
  EXPECT_EQ(checks, 4);
  FirebaseInstance::Reset();
  engine::Log::SetEnabled(true);
}

}  // namespace
