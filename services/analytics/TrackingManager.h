#pragma once

#include "foundation/SingletonMono.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/analytics/IAnalytic.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AnalyticsOutbox;
class AppsFlyerAnalytics;
class FacebookAnalytics;
namespace Pelorin::Analytics {
class FirebaseAnalytics;
}

// The single entry point of analytics events. It owns one wrapper per outside service
// and fans each event out: the general path reaches the social and the analytics
// wrappers (in that order), the limited path the attribution wrapper alone. Every wrapper
// writes what it accepts to the durable outbox before the call returns; a wrapper that
// fails is logged and skipped, so the others still get the event and the game never sees
// the failure. It also counts ad views and clicks into milestone events.
//
// A scene singleton (found or created through SingletonMono). It writes through the
// run's AnalyticsBackend; without one (tests, tools) it keeps its own outbox in memory.
class TrackingManager : public Pelorin::SingletonMono<TrackingManager> {
 public:
  // Preference keys of the ad counters (ints, default 0).
  static constexpr const char* interAdView = "InterAdView";
  static constexpr const char* rewardAdView = "RewardAdView";
  static constexpr const char* adClicks = "AdClicks";
  static constexpr const char* interAdClick = "InterAdClick";
  static constexpr const char* rewardAdClick = "RewardAdClick";
  // The ad layer's AdsType values.
  static constexpr int ADS_BANNER = 0, ADS_INTERSTITIAL = 1, ADS_REWARDED_VIDEO = 2;
  // "Banner", "Interstitial", "RewardedVideo"; empty for other values.
  static std::string AdsTypeName(int adsType);

  TrackingManager();
  ~TrackingManager() override;

  std::string AppflyerKey;
  std::string AppflyerAppId;
  bool shoudTrackInterShowFail = false;
  // The general services, then the attribution service (owned by the manager).
  std::vector<IAnalytic*> Analytics;
  std::vector<IAnalytic*> LimitedAnalytics;
  // The attribution service's installation id once it started; added to every general
  // event as "appsflyer_id".
  std::optional<std::string> AppsflyerID;

  void Awake() override;
  // Tells the uploader which destinations may send now (ready, and agreed where needed).
  void Update() override;
  void OnApplicationPause(bool paused) override;

  virtual void InitTracking();

  void TrackEvent(const std::string& eventName);
  void TrackEvent(const std::string& eventName, const std::string& key, AnalyticsValue value);
  void TrackEvent(const std::string& eventName, AnalyticsParams parameters);
  void TrackLimitedEvent(const std::string& eventName);
  void TrackLimitedEvent(const std::string& eventName, AnalyticsParams parameters);
  // Straight to one service, past the fan-out and without the added identifiers.
  void TrackAnalyticsDirect(const std::string& eventName, AnalyticsParams parameters = {});
  void TrackSocialDirect(const std::string& eventName, double valueToSum,
                         AnalyticsParams parameters = {});

  virtual void TrackAdsShow(int adsType);
  virtual void TrackAdsComplete(int adsType, const std::string& reason);
  virtual void TrackAdsClick(int adsType);
  void TrackShowInterFail(const std::string& location);
  void TrackingLTV(const std::string& name, double value);
  void TrackClickButton(const std::string& buttonName);
  void TrackWillShowAds(int adsType);
  void TrackPlaySpecialLevel(int index);
  void TrackSkipSpecialLevel(int index);

  // Names that the general TrackEvent also forwards to the attribution service.
  static void SetLimitedEventList(std::map<std::string, bool> list) {
    LimitedEventList = std::move(list);
  }
  static inline std::map<std::string, bool> LimitedEventList;

  AnalyticsOutbox& outbox() { return *outbox_; }
  Pelorin::Analytics::FirebaseAnalytics* analyticsWrapper() const { return firebase_; }
  AppsFlyerAnalytics* attributionWrapper() const { return appsFlyer_; }
  FacebookAnalytics* socialWrapper() const { return facebook_; }
  // Whether this destination's rows may be sent now.
  bool IsSendable(int destination) const;

  // The recent events as the game addressed them (path, name, parameters), oldest first:
  // the debug tools' event view, and tests. Past 2 x JOURNAL_SIZE the older half goes.
  static constexpr size_t JOURNAL_SIZE = 2048;
  const std::vector<AnalyticsEvent>& recorded() const { return journal_; }
  void ClearRecorded() { journal_.clear(); }

 private:
  void Journal(AnalyticsPath path, const std::string& name, const AnalyticsParams& params,
               std::optional<double> valueToSum = std::nullopt);
  void FanOut(const std::vector<IAnalytic*>& wrappers, const std::string& name,
              const AnalyticsParams& params);
  void NoteWritten();

  std::unique_ptr<AnalyticsOutbox> ownOutbox_;
  AnalyticsOutbox* outbox_ = nullptr;
  std::vector<std::unique_ptr<IAnalytic>> wrappers_;
  Pelorin::Analytics::FirebaseAnalytics* firebase_ = nullptr;
  AppsFlyerAnalytics* appsFlyer_ = nullptr;
  FacebookAnalytics* facebook_ = nullptr;
  std::vector<AnalyticsEvent> journal_;
  bool wroteThisFrame_ = false;
};
