#pragma once

#include "services/ads/AdsType.h"
#include "services/ads/ImpressionData.h"

#include <functional>
#include <string>

namespace Pelorin::Ads {

// Where the ad layer reports what happened: the analytics dispatcher (ad views,
// completions, clicks, refused interstitials, impression revenue) and the crash
// reporter's breadcrumbs (which go to the log: the game has no crash reporter). A hook,
// when installed, takes a report instead (tests record them this way). Main thread only.
class AdsReporting {
 public:
  static inline std::function<void(AdsType)> TrackAdsShow;
  static inline std::function<void(AdsType, const std::string& reason)> TrackAdsComplete;
  static inline std::function<void(AdsType)> TrackAdsClick;
  static inline std::function<void(const std::string& reason)> TrackShowInterFail;
  static inline std::function<void(const ImpressionData&)> ImpressionSuccessEvent;
  static inline std::function<void(const std::string&)> Breadcrumb;

  static void AdsShow(AdsType type);
  static void AdsComplete(AdsType type, const std::string& reason);
  static void AdsClick(AdsType type);
  static void ShowInterFail(const std::string& reason);
  static void Impression(const ImpressionData& data);
  static void LeaveBreadcrumb(const std::string& text);

  // Removes every hook (tests).
  static void Reset();
};

}  // namespace Pelorin::Ads
