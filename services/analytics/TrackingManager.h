#pragma once

#include "foundation/SingletonMono.h"
#include "services/analytics/AnalyticsEvent.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// The single entry point of analytics events. Each event is addressed to a path
// (the general services, or the attribution service alone) and queued locally in
// the outbox; nothing here claims that an event reached a service. The service
// wrappers that drain the outbox are attached later; until then the outbox is
// the record of what the game asked to send (tests and the debug tools read it).
//
// A scene singleton: found or created through SingletonMono.
class TrackingManager : public Pelorin::SingletonMono<TrackingManager> {
 public:
  // The attribution service's installation identifier once it is known; added to
  // every general event as "appsflyer_id".
  std::optional<std::string> AppsflyerID;

  void TrackEvent(const std::string& eventName);
  void TrackEvent(const std::string& eventName, const std::string& key, AnalyticsValue value);
  void TrackEvent(const std::string& eventName, AnalyticsParams parameters);
  void TrackLimitedEvent(const std::string& eventName);
  void TrackLimitedEvent(const std::string& eventName, AnalyticsParams parameters);

  // Events that skip the dispatcher's fan-out (the game event vocabulary sends a few
  // straight to one service); they are queued in the same outbox with their path.
  void TrackAnalyticsDirect(const std::string& eventName, AnalyticsParams parameters = {});
  void TrackSocialDirect(const std::string& eventName, double valueToSum,
                         AnalyticsParams parameters = {});

  // Names that the general TrackEvent also forwards to the attribution service.
  static void SetLimitedEventList(std::map<std::string, bool> list) {
    LimitedEventList = std::move(list);
  }
  static inline std::map<std::string, bool> LimitedEventList;

  // The local outbox, oldest first.
  const std::vector<AnalyticsEvent>& recorded() const { return outbox_; }
  void ClearRecorded() { outbox_.clear(); }

 private:
  void Queue(AnalyticsPath path, const std::string& name, AnalyticsParams params,
             std::optional<double> valueToSum = std::nullopt);

  std::vector<AnalyticsEvent> outbox_;
};
