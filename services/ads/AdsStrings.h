#pragma once

namespace Pelorin::Ads {

// Every text of the ad layer that a player reads, in one place.
struct AdsStrings {
  // The loading overlay before an interstitial.
  static constexpr const char* LOADING = "加载中...";
  // The alert after a rewarded video that failed to show.
  static constexpr const char* ALERT_TITLE = "Oops!";
  static constexpr const char* ALERT_NO_VIDEO = "There is no rewarded video available at this moment.";
  static constexpr const char* ALERT_OK = "OK";
  // The test creative.
  static constexpr const char* CREATIVE_BADGE = "测试广告 · TEST AD";
  static constexpr const char* CREATIVE_NOTICE = "这是一条测试广告，不是真实的广告。\nThis is a test ad, not a real one.";
  static constexpr const char* CREATIVE_INTERSTITIAL = "插页广告 · Interstitial";
  static constexpr const char* CREATIVE_REWARDED = "激励视频 · Rewarded video";
  static constexpr const char* CREATIVE_PLACEMENT = "广告位 · Placement: ";
  static constexpr const char* CREATIVE_CLOSE_IN = "{0} 秒后可关闭 · Close in {0} s";
  static constexpr const char* CREATIVE_CAN_CLOSE = "可以关闭 · You can close it now";
  static constexpr const char* CREATIVE_REWARD_IN = "看完可获得奖励：还剩 {0} 秒 · Reward in {0} s";
  static constexpr const char* CREATIVE_REWARD_EARNED = "已获得奖励 · Reward earned";
  // The test banner.
  static constexpr const char* BANNER = "测试横幅广告 · TEST BANNER";
};

}  // namespace Pelorin::Ads
