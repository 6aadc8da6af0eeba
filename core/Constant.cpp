/*
 * Looks up store and leaderboard values in the current settings on each call and keeps no copy, so
 * callers must be ready for an empty string.
 */
#include "core/Constant.h"

#include "engine/platform/Settings.h"

std::string Constant::LeaderboardId() {
  return engine::Settings::Current().GetOr(kLeaderboardIdSetting, "");
}
std::string Constant::RateLinkAndroid() {
  return engine::Settings::Current().GetOr(kRateLinkAndroidSetting, "");
}
std::string Constant::RateLinkIos() {
  return engine::Settings::Current().GetOr(kRateLinkIosSetting, "");
}
std::string Constant::AppStoreId() {
  return engine::Settings::Current().GetOr(kAppStoreIdSetting, "");
}
