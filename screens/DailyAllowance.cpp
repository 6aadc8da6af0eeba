/*
 * Turns stored event times and the video count into answers for the popups, clamping numbers that
 * are out of range; nothing here writes to the store.
 */
#include "screens/DailyAllowance.h"

#include "engine/storage/PrefStore.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

bool DailyAllowance::AvailableToday(std::string_view key) {
  auto recorded = TimeFromEventHelper::GetDateTimeExecuteEvent(key);
  if (recorded && *recorded > TimeFromEventHelper::Now()) return true;
  return TimeFromEventHelper::MeetConditionToExecuteNextEvent(key);
}

int DailyAllowance::VideoCoinsLeft() {
  int watched = engine::PlayerPrefs::GetInt(KEY_VIDEO_COIN_COUNT, 0);
  return std::clamp(VIDEO_COINS_PER_DAY - std::clamp(watched, 0, VIDEO_COINS_PER_DAY), 0,
                    VIDEO_COINS_PER_DAY);
}

std::string DailyAllowance::Countdown(TimeFromEventHelper::TimeSpan span) {
  long long total = std::chrono::duration_cast<std::chrono::seconds>(span).count();
  // The cap of 359999 s keeps the hours to two digits, which also fits the buffer; 3725 s reads
  // 01:02:05.
  total = std::clamp(total, 0LL, 99LL * 3600 + 59 * 60 + 59);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
  return buf;
}
