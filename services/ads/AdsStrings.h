#pragma once

namespace Pelorin::Ads {

// The string-table keys of every text of the ad layer that a player reads
// (assets/Strings/<language>/ads.json).
struct AdsStrings {
  // The loading overlay before an interstitial.
  static constexpr const char* LOADING = "ads.loading";
  // The alert after a rewarded video that failed to show.
  static constexpr const char* ALERT_TITLE = "ads.alert.title";
  static constexpr const char* ALERT_NO_VIDEO = "ads.alert.no_video";
  static constexpr const char* ALERT_OK = "ads.alert.ok";
  // The test creative.
  static constexpr const char* CREATIVE_BADGE = "ads.creative.badge";
  static constexpr const char* CREATIVE_NOTICE = "ads.creative.notice";
  static constexpr const char* CREATIVE_INTERSTITIAL = "ads.creative.interstitial";
  static constexpr const char* CREATIVE_REWARDED = "ads.creative.rewarded";
  static constexpr const char* CREATIVE_PLACEMENT = "ads.creative.placement";  // {0}: the placement
  static constexpr const char* CREATIVE_CLOSE_IN = "ads.creative.close_in";    // {0}: seconds
  static constexpr const char* CREATIVE_CAN_CLOSE = "ads.creative.can_close";
  static constexpr const char* CREATIVE_REWARD_IN = "ads.creative.reward_in";  // {0}: seconds
  static constexpr const char* CREATIVE_REWARD_EARNED = "ads.creative.reward_earned";
  // The test banner, the strip kept for it and the no-internet notice.
  static constexpr const char* BANNER = "ads.banner";
  static constexpr const char* BANNER_SPACE = "ads.banner_space";
  static constexpr const char* NO_INTERNET = "ads.no_internet";
  // The tracking-consent prompt.
  static constexpr const char* CONSENT_TITLE = "ads.consent.title";
  static constexpr const char* CONSENT_BODY = "ads.consent.body";
  static constexpr const char* CONSENT_ALLOW = "ads.consent.allow";
  static constexpr const char* CONSENT_NOT_NOW = "ads.consent.not_now";
};

}  // namespace Pelorin::Ads
