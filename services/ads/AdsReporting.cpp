#include "services/ads/AdsReporting.h"

#include "engine/core/Log.h"

namespace Pelorin::Ads {

void AdsReporting::AdsShow(AdsType type) {
  if (TrackAdsShow) TrackAdsShow(type);
}

void AdsReporting::AdsComplete(AdsType type, const std::string& reason) {
  if (TrackAdsComplete) TrackAdsComplete(type, reason);
}

void AdsReporting::AdsClick(AdsType type) {
  if (TrackAdsClick) TrackAdsClick(type);
}

void AdsReporting::ShowInterFail(const std::string& reason) {
  if (TrackShowInterFail) TrackShowInterFail(reason);
}

void AdsReporting::Impression(const ImpressionData& data) {
  engine::Log::Info(data.ToString());
  if (ImpressionSuccessEvent) ImpressionSuccessEvent(data);
}

void AdsReporting::LeaveBreadcrumb(const std::string& text) {
  if (Breadcrumb)
    Breadcrumb(text);
  else
    engine::Log::Info("breadcrumb: " + text);
}

void AdsReporting::Reset() {
  TrackAdsShow = nullptr;
  TrackAdsComplete = nullptr;
  TrackAdsClick = nullptr;
  TrackShowInterFail = nullptr;
  ImpressionSuccessEvent = nullptr;
  Breadcrumb = nullptr;
}

}  // namespace Pelorin::Ads
