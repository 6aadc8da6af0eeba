#include "services/analytics/TrackingManager.h"

void TrackingManager::TrackEvent(const std::string& eventName) {
  TrackEvent(eventName, AnalyticsParams{});
}

void TrackingManager::TrackEvent(const std::string& eventName, const std::string& key,
                                 AnalyticsValue value) {
  TrackEvent(eventName, AnalyticsParams{{key, std::move(value)}});
}

void TrackingManager::TrackEvent(const std::string& eventName, AnalyticsParams parameters) {
  if (LimitedEventList.count(eventName)) TrackLimitedEvent(eventName, parameters);
  if (AppsflyerID) parameters["appsflyer_id"] = *AppsflyerID;
  Queue(AnalyticsPath::General, eventName, std::move(parameters));
}

void TrackingManager::TrackLimitedEvent(const std::string& eventName) {
  TrackLimitedEvent(eventName, AnalyticsParams{});
}

void TrackingManager::TrackLimitedEvent(const std::string& eventName, AnalyticsParams parameters) {
  Queue(AnalyticsPath::Limited, eventName, std::move(parameters));
}

void TrackingManager::TrackAnalyticsDirect(const std::string& eventName,
                                           AnalyticsParams parameters) {
  Queue(AnalyticsPath::AnalyticsDirect, eventName, std::move(parameters));
}

void TrackingManager::TrackSocialDirect(const std::string& eventName, double valueToSum,
                                        AnalyticsParams parameters) {
  Queue(AnalyticsPath::SocialDirect, eventName, std::move(parameters), valueToSum);
}

void TrackingManager::Queue(AnalyticsPath path, const std::string& name, AnalyticsParams params,
                            std::optional<double> valueToSum) {
  outbox_.push_back(AnalyticsEvent{path, name, std::move(params), valueToSum});
}
