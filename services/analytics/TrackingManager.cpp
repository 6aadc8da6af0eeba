/*
 * Receives game events, keeps a short journal of them in memory, and hands them to the service
 * wrappers, which write rows to a shared outbox. Awake must run first: it picks the outbox and
 * reads the settings, and InitTracking then builds the wrappers on top of both. General events go
 * to one list of wrappers and limited events to another, while the two direct methods address a
 * single wrapper. Each path ends by setting a flag, and Update turns that flag into at most one
 * wake of the uploader per frame, after refreshing which destinations may send. The ad methods
 * further down add stored counters and milestone events on top of these paths.
 */
#include "services/analytics/TrackingManager.h"

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/storage/PrefStore.h"
#include "services/analytics/AnalyticsBackend.h"
#include "services/analytics/AnalyticsOutbox.h"
#include "services/analytics/AppsFlyerAnalytics.h"
#include "services/analytics/FacebookAnalytics.h"
#include "services/analytics/FirebaseAnalytics.h"
#include "services/analytics/TrackingConsent.h"
#include "services/platform/IPDetector.h"

#include <algorithm>
#include <array>
#include <exception>
#include <nlohmann/json.hpp>

using engine::PlayerPrefs;
using Pelorin::Analytics::FirebaseAnalytics;

namespace {

template <size_t N>
bool In(const std::array<int, N>& set, int value) {
  return std::find(set.begin(), set.end(), value) != set.end();
}

}  // namespace

// An unknown type gives an empty string, which callers send on as it is.
std::string TrackingManager::AdsTypeName(int adsType) {
  switch (adsType) {
    case ADS_BANNER: return "Banner";
    case ADS_INTERSTITIAL: return "Interstitial";
    case ADS_REWARDED_VIDEO: return "RewardedVideo";
    default: return "";
  }
}

TrackingManager::TrackingManager() = default;
TrackingManager::~TrackingManager() = default;

// The order matters: the wrappers receive the outbox pointer when they are built and the
// attribution key when they are initialised, so both must be set before InitTracking.
void TrackingManager::Awake() {
  if (AnalyticsBackend* backend = AnalyticsBackend::Current()) {
    outbox_ = &backend->outbox();
  } else {
    // Without a backend the manager owns a private outbox, so tracking calls still have somewhere
    // to write. Update does not upload from it.
    ownOutbox_ = AnalyticsOutbox::Open(":memory:");
    outbox_ = ownOutbox_.get();
  }
  IPDetector::Instance().RequestIP(this);
  // The attribution service's key and store id are settings, never part of the program.
  const engine::Settings& settings = engine::Settings::Current();
  AppflyerKey = settings.GetOr(AnalyticsBackend::kAttributionKey, "");
  AppflyerAppId = settings.GetOr(AnalyticsBackend::kAttributionAppId, "");
  // Cleared so that an id is attached to events only if the coming initialisation succeeds.
  AppsflyerID.reset();
  InitTracking();
}

// Meant to run once per manager, as a second run would append to the lists again and double each
// event. The lists and the named members hold plain pointers; `wrappers_` owns the objects and
// must keep them for as long as those pointers are used.
void TrackingManager::InitTracking() {
  auto appsFlyer = std::make_unique<AppsFlyerAnalytics>(outbox_);
  appsFlyer_ = appsFlyer.get();
  LimitedAnalytics.push_back(appsFlyer_);
  wrappers_.push_back(std::move(appsFlyer));
  // The wrapper is already listed at this point, so it goes on receiving events even if its start
  // throws. The exception stops here and the other services still start.
  try {
    appsFlyer_->Init({AppflyerKey, AppflyerAppId});
    // The id is taken only from a started service; without it, general events carry no
    // "appsflyer_id".
    if (appsFlyer_->InitSuccess()) AppsflyerID = appsFlyer_->UDID();
  } catch (const std::exception&) {
    engine::Log::Error("Attribution service failed to start");
  }

  auto facebook = std::make_unique<FacebookAnalytics>(outbox_);
  facebook_ = facebook.get();
  Analytics.push_back(facebook_);
  wrappers_.push_back(std::move(facebook));
  try {
    facebook_->Init({});
  } catch (const std::exception&) {
    engine::Log::Error("Social service failed to start");
  }

  auto firebase = std::make_unique<FirebaseAnalytics>(outbox_);
  firebase_ = firebase.get();
  Analytics.push_back(firebase_);
  wrappers_.push_back(std::move(firebase));
  try {
    firebase_->Init({});
  } catch (const std::exception&) {
    engine::Log::Error("Analytics service failed to start");
  }
  // Starting a service can already write rows, such as the login event of FirebaseAnalytics.
  NoteWritten();
}

// Consent is asked for on each call, so a changed answer takes effect at the next Update.
// Analytics rows depend on the service's readiness alone. A number that matches no destination
// falls through to false.
bool TrackingManager::IsSendable(int destination) const {
  switch (static_cast<AnalyticsDestination>(destination)) {
    case AnalyticsDestination::Analytics: return firebase_ && firebase_->InitSuccess();
    case AnalyticsDestination::Attribution:
      return appsFlyer_ && appsFlyer_->InitSuccess() && TrackingConsent::HasConsent();
    case AnalyticsDestination::Social:
      return facebook_ && facebook_->InitSuccess() && TrackingConsent::HasConsent();
  }
  return false;
}

void TrackingManager::Update() {
  AnalyticsBackend* backend = AnalyticsBackend::Current();
  // The uploader belongs to the backend, so it is left alone when this manager writes to a
  // different outbox.
  if (!backend || outbox_ != &backend->outbox()) return;
  AnalyticsUploader& uploader = backend->uploader();
  for (AnalyticsDestination d : kAnalyticsDestinations)
    uploader.SetSendable(d, IsSendable(static_cast<int>(d)));
  uploader.SetIpAddress(IPDetector::Instance().GetIPAddress());
  // Comes after the destinations and the address are set, so the uploader wakes to current values.
  // Many events in one frame cause a single wake.
  if (wroteThisFrame_) uploader.Wake();
  wroteThisFrame_ = false;
}

// Sets a plain flag without a lock, so it belongs on the thread that runs Update.
void TrackingManager::NoteWritten() { wroteThisFrame_ = true; }

// Reaches the wrappers of the general list; the attribution wrapper is not in it.
void TrackingManager::OnApplicationPause(bool paused) {
  for (IAnalytic* w : Analytics) {
    try {
      w->ApplicationOnPause(paused);
    } catch (const std::exception&) {
      engine::Log::Error("An analytics service failed on pause or resume");
    }
  }
  NoteWritten();
}

void TrackingManager::Journal(AnalyticsPath path, const std::string& name,
                              const AnalyticsParams& params, std::optional<double> valueToSum) {
  journal_.push_back(AnalyticsEvent{path, name, params, valueToSum});
  // Trims in blocks instead of on each event, since erasing from the front moves all that remains.
  // If JOURNAL_SIZE were 100, the 201st entry would remove the oldest 100 and leave 101.
  if (journal_.size() > 2 * JOURNAL_SIZE)
    journal_.erase(journal_.begin(), journal_.begin() + static_cast<std::ptrdiff_t>(JOURNAL_SIZE));
}

void TrackingManager::FanOut(const std::vector<IAnalytic*>& wrappers, const std::string& name,
                             const AnalyticsParams& params) {
  // One service failing must neither keep the event from the others nor reach the game.
  for (IAnalytic* w : wrappers) {
    try {
      w->TrackEvent(name, params);
    } catch (const std::exception&) {
      engine::Log::Error("An analytics service failed on the event " + name);
    } catch (...) {
      engine::Log::Error("An analytics service failed on the event " + name);
    }
  }
  // Set even when a wrapper threw, because the others may have written their rows.
  NoteWritten();
}

void TrackingManager::TrackEvent(const std::string& eventName) {
  TrackEvent(eventName, AnalyticsParams{});
}

void TrackingManager::TrackEvent(const std::string& eventName, const std::string& key,
                                 AnalyticsValue value) {
  TrackEvent(eventName, AnalyticsParams{{key, std::move(value)}});
}

void TrackingManager::TrackEvent(const std::string& eventName, AnalyticsParams parameters) {
  // Runs before the id is added below, so the attribution copy goes out without "appsflyer_id".
  // Such an event is journaled twice, first as limited and then as general.
  if (LimitedEventList.count(eventName)) TrackLimitedEvent(eventName, parameters);
  // Replaces any value the caller gave under the same key.
  if (AppsflyerID) parameters["appsflyer_id"] = *AppsflyerID;
  Journal(AnalyticsPath::General, eventName, parameters);
  FanOut(Analytics, eventName, parameters);
}

void TrackingManager::TrackLimitedEvent(const std::string& eventName) {
  TrackLimitedEvent(eventName, AnalyticsParams{});
}

// Does not consult LimitedEventList: a direct call goes to attribution whatever the name.
void TrackingManager::TrackLimitedEvent(const std::string& eventName, AnalyticsParams parameters) {
  Journal(AnalyticsPath::Limited, eventName, parameters);
  FanOut(LimitedAnalytics, eventName, parameters);
}

// Skips both lists, so the event gets no "appsflyer_id" and is not copied to attribution. It is
// journaled even when the wrapper does not exist yet.
void TrackingManager::TrackAnalyticsDirect(const std::string& eventName,
                                           AnalyticsParams parameters) {
  Journal(AnalyticsPath::AnalyticsDirect, eventName, parameters);
  try {
    if (firebase_) firebase_->Track(eventName, parameters);
  } catch (const std::exception&) {
    engine::Log::Error("The analytics service failed on the event " + eventName);
  }
  NoteWritten();
}

// Calls the wrapper's LogAppEvent instead of its TrackEvent, the route open to events addressed to
// the social service itself. The value to sum is journaled beside the parameters, not among them.
void TrackingManager::TrackSocialDirect(const std::string& eventName, double valueToSum,
                                        AnalyticsParams parameters) {
  Journal(AnalyticsPath::SocialDirect, eventName, parameters, valueToSum);
  try {
    if (facebook_) facebook_->LogAppEvent(eventName, valueToSum, parameters);
  } catch (const std::exception&) {
    engine::Log::Error("The social service failed on the event " + eventName);
  }
  NoteWritten();
}

// ------------------------------------------------------------------ ads

void TrackingManager::TrackAdsShow(int adsType) {
  static constexpr std::array<int, 7> kTotal = {5, 10, 15, 20, 25, 30, 35};
  static constexpr std::array<int, 8> kReward = {5, 10, 15, 20, 25, 30, 35, 40};
  static constexpr std::array<int, 7> kInter = {5, 10, 15, 20, 25, 30, 35};
  // Both counters are read up front because the total below needs them both, though a single show
  // raises one at most.
  int i = PlayerPrefs::GetInt(interAdView, 0);
  int r = PlayerPrefs::GetInt(rewardAdView, 0);
  if (adsType == ADS_REWARDED_VIDEO) {
    TrackEvent("ADS_REWARD_SHOW");
    PlayerPrefs::SetInt(rewardAdView, ++r);
  } else if (adsType == ADS_INTERSTITIAL) {
    TrackEvent("ADS_INTERSTITIAL_SHOW");
    PlayerPrefs::SetInt(interAdView, ++i);
  } else if (adsType == ADS_BANNER) {
    TrackEvent("ADS_BANNER_SHOW");
  }
  TrackLimitedEvent("af_ad_view", {{"af_adrev_ad_type", AdsTypeName(adsType)}});
  // With 3 interstitials and 1 rewarded video stored, another interstitial makes 4 and a total of
  // 5, so "ad_view_5" goes out on the general path and "ad_views_5" to attribution. No
  // interstitial milestone follows, as 4 is not in its list.
  int n = i + r;
  if (In(kTotal, n)) {
    TrackEvent("ad_view_" + std::to_string(n));
    TrackLimitedEvent("ad_views_" + std::to_string(n));
  }
  // The type is checked along with the count, so a counter resting on a milestone is not reported
  // again when the other kind of ad is shown.
  if (adsType == ADS_REWARDED_VIDEO && In(kReward, r)) {
    TrackEvent("ad_views_reward_" + std::to_string(r));
    TrackLimitedEvent("ad_views_reward_" + std::to_string(r));
  } else if (adsType == ADS_INTERSTITIAL && In(kInter, i)) {
    TrackEvent("ad_views_inters_" + std::to_string(i));
    TrackLimitedEvent("ad_views_inters_" + std::to_string(i));
  }
}

void TrackingManager::TrackAdsComplete(int adsType, const std::string& reason) {
  static const char* kNames[] = {"ADS_BANNER_COMPLETE", "ADS_INTERSTITIAL_COMPLETE",
                                 "ADS_REWARD_COMPLETE"};
  // The type indexes the table above, whose order must therefore match the numbering of the ad
  // types. Other values send nothing on either path.
  if (adsType < 0 || adsType > 2) return;
  TrackEvent(kNames[adsType], {{"location", reason}});
  TrackLimitedEvent("ad_complete", {{"ad_type", AdsTypeName(adsType)}});
}

void TrackingManager::TrackAdsClick(int adsType) {
  static constexpr std::array<int, 8> kClicks = {1, 5, 8, 10, 15, 20, 25, 30};
  static constexpr std::array<int, 6> kTyped = {3, 5, 10, 15, 20, 30};
  // Counts clicks on every kind of ad, including banners, which have no counter of their own. With
  // 4 stored, this click makes 5 and sends "ad_clicks_5".
  int c = PlayerPrefs::GetInt(adClicks, 0) + 1;
  PlayerPrefs::SetInt(adClicks, c);
  if (In(kClicks, c)) TrackEvent("ad_clicks_" + std::to_string(c));
  int ki = PlayerPrefs::GetInt(interAdClick, 0);
  int kr = PlayerPrefs::GetInt(rewardAdClick, 0);
  if (adsType == ADS_REWARDED_VIDEO) {
    PlayerPrefs::SetInt(rewardAdClick, ++kr);
    TrackEvent("ADS_REWARD_CLICK");
  } else if (adsType == ADS_INTERSTITIAL) {
    PlayerPrefs::SetInt(interAdClick, ++ki);
    TrackEvent("ADS_INTERSTITIAL_CLICK");
  } else if (adsType == ADS_BANNER) {
    TrackEvent("ADS_BANNER_CLICK");
  }
  if (In(kTyped, ki)) TrackEvent("Interstitial_Click_" + std::to_string(ki));
  if (In(kTyped, kr)) TrackEvent("Reward_Click_" + std::to_string(kr));
  TrackLimitedEvent("af_ad_click", {{"af_adrev_ad_type", AdsTypeName(adsType)}});
}

// Dropped while the switch is off. The location is sent under the key "reason".
void TrackingManager::TrackShowInterFail(const std::string& location) {
  if (shoudTrackInterShowFail) TrackEvent("ShowInterFail", {{"reason", location}});
}

void TrackingManager::TrackingLTV(const std::string& name, double value) {
  TrackAnalyticsDirect(name, {{"ltv", value}});
  // This one name is also reported to attribution as a purchase of quantity 1. The amount is
  // turned into JSON number text, so 0.5 is sent as the string "0.5".
  if (name == "ltv_d7") {
    TrackLimitedEvent("af_purchase", {{"af_currency", std::string("USD")},
                                      {"af_revenue", FirebaseAnalytics::ParseParameter(value).dump()},
                                      {"af_quantity", std::string("1")}});
  }
}

void TrackingManager::TrackClickButton(const std::string& buttonName) {
  TrackEvent("BUTTON_TAP", {{"name", buttonName}});
}

// Banners and unknown types send nothing.
void TrackingManager::TrackWillShowAds(int adsType) {
  if (adsType == ADS_INTERSTITIAL) TrackEvent("WILL_SHOW_INTERSTITIAL");
  if (adsType == ADS_REWARDED_VIDEO) TrackEvent("WILL_SHOW_REWARDEDVIDEO");
}

// The index stays a whole number here, whereas GameEventLog sends its level numbers as text.
void TrackingManager::TrackPlaySpecialLevel(int index) {
  TrackEvent("PLAY_SPECIAL_LEVEL", {{"index", static_cast<long long>(index)}});
}

void TrackingManager::TrackSkipSpecialLevel(int index) {
  TrackEvent("SKIP_SPECIAL_LEVEL", {{"index", static_cast<long long>(index)}});
}
