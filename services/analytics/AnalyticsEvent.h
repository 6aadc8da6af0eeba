#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>

// A parameter value of an analytics event: text, a whole number, a real number or a
// flag. Each service converts these to its own parameter types when it sends.
using AnalyticsValue = std::variant<std::string, long long, double, bool>;
using AnalyticsParams = std::map<std::string, AnalyticsValue>;

// Where an event is addressed.
enum class AnalyticsPath {
  General,          // the general services, with the dispatcher's added identifiers
  Limited,          // the attribution service only
  AnalyticsDirect,  // straight to the analytics service, nothing added
  SocialDirect,     // straight to the social network's app events, with a value to sum
};

// One event as the dispatcher queued it.
struct AnalyticsEvent {
  AnalyticsPath path = AnalyticsPath::General;
  std::string name;
  AnalyticsParams params;
  std::optional<double> valueToSum;  // social events only

  bool operator==(const AnalyticsEvent&) const = default;
};
