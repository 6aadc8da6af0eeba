/*
 * Sends each ad report to one place: the installed hook if there is one, otherwise the tracking
 * manager, the event log or the plain log. A hook therefore replaces the normal report and does
 * not add to it.
 */
#include "services/ads/AdsReporting.h"

#include "engine/core/Log.h"
#include "services/analytics/AdImpressionData.h"
#include "services/analytics/GameEventLog.h"
#include "services/analytics/TrackingManager.h"

namespace Pelorin::Ads {

void AdsReporting::AdsShow(AdsType type) {
  // The enum travels as its integer value, so renumbering AdsType would change what is reported.
  if (TrackAdsShow) TrackAdsShow(type);
  else TrackingManager::I()->TrackAdsShow(static_cast<int>(type));
}

void AdsReporting::AdsComplete(AdsType type, const std::string& reason) {
  if (TrackAdsComplete) TrackAdsComplete(type, reason);
  else TrackingManager::I()->TrackAdsComplete(static_cast<int>(type), reason);
}

void AdsReporting::AdsClick(AdsType type) {
  if (TrackAdsClick) TrackAdsClick(type);
  else TrackingManager::I()->TrackAdsClick(static_cast<int>(type));
}

void AdsReporting::ShowInterFail(const std::string& reason) {
  if (TrackShowInterFail) TrackShowInterFail(reason);
  else TrackingManager::I()->TrackShowInterFail(reason);
}

void AdsReporting::Impression(const ImpressionData& data) {
  if (ImpressionSuccessEvent) {
    ImpressionSuccessEvent(data);
    return;
  }
  // Copies the data field by field into the analytics record. Optional texts that are absent
  // become empty strings, so the record cannot tell "absent" from "empty".
  AdImpressionData record;
  record.adUnit = data.adUnit;
  record.adNetwork = data.adNetwork;
  record.country = data.country.value_or("");
  record.instanceName = data.instanceName;
  record.instanceId = data.instanceId;
  record.placement = data.placement;
  record.precision = data.precision;
  record.ab = data.ab.value_or("");
  record.encryptedCPM = data.encryptedCpm.value_or("");
  record.segmentName = data.segmentName.value_or("");
  record.lifetimeRevenue = data.lifetimeRevenue;
  record.conversionValue = data.conversionValue;
  record.revenue = data.revenue;
  // The record is a local, so the pointer is valid only during this call.
  GameEventLog::ImpressionSuccessEvent(&record);
}

void AdsReporting::LeaveBreadcrumb(const std::string& text) {
  if (Breadcrumb) Breadcrumb(text);
  else engine::Log::Info("breadcrumb: " + text);
}

// An empty std::function tests false, so after this the reports take their default routes again.
void AdsReporting::Reset() {
  TrackAdsShow = nullptr;
  TrackAdsComplete = nullptr;
  TrackAdsClick = nullptr;
  TrackShowInterFail = nullptr;
  ImpressionSuccessEvent = nullptr;
  Breadcrumb = nullptr;
}

}  // namespace Pelorin::Ads
