#include "data/TimeFromEventHelper.h"

#include "engine/core/Log.h"
#include "engine/platform/WallClock.h"
#include "engine/storage/PrefStore.h"

#include <charconv>
#include <ctime>
#include <mutex>
#include <set>

namespace {

using DateTime = TimeFromEventHelper::DateTime;
using TimeSpan = TimeFromEventHelper::TimeSpan;

// Ticks from 0001-01-01 to 1970-01-01, and the last tick of 9999-12-31.
constexpr int64_t kEpochTicks = 621355968000000000LL;
constexpr int64_t kMaxTicks = 3155378975999999999LL;
constexpr uint64_t kTicksMask = (uint64_t{1} << 62) - 1;
constexpr uint64_t kKindUtc = 1;

// A damaged record is read on every frame of a countdown screen; say so once per key.
void WarnUnreadable(std::string_view key) {
  static std::mutex mutex;
  static std::set<std::string, std::less<>> warned;
  std::lock_guard lock(mutex);
  if (warned.insert(std::string(key)).second)
    engine::Log::Warning("Unreadable event record " + std::string(key) +
                         "; treated as never happened");
}

std::time_t ToTimeT(DateTime t) {
  return static_cast<std::time_t>(
      std::chrono::floor<std::chrono::seconds>(t).time_since_epoch().count());
}

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The local calendar date of `t` as a day number.
int64_t LocalDay(DateTime t) {
  std::time_t s = ToTimeT(t);
  std::tm tm{};
  if (!localtime_r(&s, &tm)) return DaysFromCivil(1970, 1, 1) + s / 86400;
  return DaysFromCivil(tm.tm_year + 1900LL, static_cast<unsigned>(tm.tm_mon + 1),
                       static_cast<unsigned>(tm.tm_mday));
}

// The first moment of the local day after the one holding `t`.
DateTime NextLocalMidnight(DateTime t) {
  std::time_t s = ToTimeT(t);
  std::tm tm{};
  if (localtime_r(&s, &tm)) {
    tm.tm_mday += 1;
    tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
    tm.tm_isdst = -1;  // let the zone's rules decide across a daylight-saving change
    std::time_t next = std::mktime(&tm);
    if (next != static_cast<std::time_t>(-1)) return DateTime(std::chrono::seconds(next));
  }
  // No usable zone information: fall back to the UTC day.
  return DateTime(std::chrono::seconds((s / 86400 + 1) * 86400));
}

}  // namespace

std::string TimeFromEventHelper::EncodeDateTime(DateTime time) {
  int64_t ticks = time.time_since_epoch().count() + kEpochTicks;
  if (ticks < 0) ticks = 0;
  if (ticks > kMaxTicks) ticks = kMaxTicks;
  uint64_t bits = static_cast<uint64_t>(ticks) | (kKindUtc << 62);
  return std::to_string(static_cast<int64_t>(bits));
}

std::optional<DateTime> TimeFromEventHelper::DecodeDateTime(std::string_view text) {
  int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  uint64_t bits = static_cast<uint64_t>(value);
  uint64_t kind = bits >> 62;
  int64_t ticks = static_cast<int64_t>(bits & kTicksMask);
  // Only UTC records are written; an unspecified kind is read as UTC. A local-time
  // kind would carry a zone offset we never stored, so it is not trusted.
  if (kind > kKindUtc || ticks > kMaxTicks) return std::nullopt;
  return DateTime(TimeSpan(ticks - kEpochTicks));
}

bool TimeFromEventHelper::OnEventExecute(std::string_view key) {
  return engine::PlayerPrefs::SetString(key, EncodeDateTime(Now()));
}

DateTime TimeFromEventHelper::Now() {
  return std::chrono::floor<TimeSpan>(engine::WallClock::Current().Now());
}

std::optional<DateTime> TimeFromEventHelper::GetDateTimeExecuteEvent(std::string_view key) {
  if (!engine::PlayerPrefs::HasKey(key)) return std::nullopt;
  auto time = DecodeDateTime(engine::PlayerPrefs::GetString(key, "\x01"));
  if (!time) WarnUnreadable(key);
  return time;
}

TimeSpan TimeFromEventHelper::TimeFromEvent(std::string_view key) {
  auto recorded = GetDateTimeExecuteEvent(key);
  return recorded ? Now() - *recorded : TimeSpan::zero();
}

TimeSpan TimeFromEventHelper::TimeToNewDay(std::string_view key) {
  auto recorded = GetDateTimeExecuteEvent(key);
  return recorded ? NextLocalMidnight(*recorded) - Now() : TimeSpan::zero();
}

bool TimeFromEventHelper::MeetConditionToExecuteNextEvent(std::string_view key, int waitingHours) {
  auto recorded = GetDateTimeExecuteEvent(key);
  if (!recorded) return true;
  TimeSpan elapsed = Now() - *recorded;
  if (elapsed == TimeSpan::zero()) return true;
  return std::chrono::duration<double, std::ratio<3600>>(elapsed).count() >= waitingHours;
}

bool TimeFromEventHelper::MeetConditionToExecuteNextEvent(std::string_view key,
                                                          const std::function<void()>& onSkip) {
  auto recorded = GetDateTimeExecuteEvent(key);
  if (!recorded) return true;
  int64_t days = LocalDay(Now()) - LocalDay(*recorded);
  if (days <= 0) return false;  // the same day, or the clock was set back before the record
  if (days >= 2 && onSkip) onSkip();
  return true;
}
