#pragma once

#include "data/TimeFromEventHelper.h"

#include <string>
#include <string_view>

// The once-a-day offers of the level-end popups (the free continue, the free skip, the
// rating request, the ten coin videos), read safely from event records a damaged or
// edited store may hold: a record dated in the future does not count as today.
class DailyAllowance {
 public:
  static constexpr int VIDEO_COINS_PER_DAY = 10;
  static constexpr const char* KEY_VIDEO_COIN_COUNT = "VideoCoinCount";

  // True when the event has not happened today (no record, an earlier day, or a record
  // dated after now).
  static bool AvailableToday(std::string_view key);
  // Coin videos left today, 0..10 (a stored count out of range reads as the nearest end).
  static int VideoCoinsLeft();
  // "hh:mm:ss" of a span; a negative span shows 00:00:00, hours over 99 show 99:59:59.
  static std::string Countdown(TimeFromEventHelper::TimeSpan span);
};
