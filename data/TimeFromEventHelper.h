#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// When a named once-a-day or periodic event last happened (the free coin gift, the
// daily video coins, the free continue and skip, the rating prompt, the play-time
// report), kept in the preference store under the event's name so that it
// survives restarts. Time comes from engine::WallClock.
//
// A day is the player's local calendar day: the countdown to a new day and the
// new-day test both turn over at local midnight, so a screen that counts down to
// "available again" agrees with the test that makes it available.
//
// An absent record, or one that cannot be read back, means the event never
// happened. All operations are static; the class keeps no state of its own.
class TimeFromEventHelper {
 public:
  // 100-nanosecond ticks: the resolution of a stored record.
  using TimeSpan = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
  using DateTime = std::chrono::time_point<std::chrono::system_clock, TimeSpan>;

  // Records the event now.
  static bool OnEventExecute(std::string_view key);
  // The current UTC time.
  static DateTime Now();
  // The recorded time; none when the event never happened or the record is unreadable.
  static std::optional<DateTime> GetDateTimeExecuteEvent(std::string_view key);
  // Now minus the recorded time (negative if the clock was set back); zero without a record.
  static TimeSpan TimeFromEvent(std::string_view key);
  // Time left until the local day of the record ends (negative once it has);
  // zero without a record.
  static TimeSpan TimeToNewDay(std::string_view key);
  // True without a record, when no time has elapsed, or once `waitingHours` have passed.
  static bool MeetConditionToExecuteNextEvent(std::string_view key, int waitingHours);
  // True without a record, or when today's local date is later than the record's.
  // `onSkip` runs when at least one whole day passed in between without the event.
  static bool MeetConditionToExecuteNextEvent(std::string_view key,
                                              const std::function<void()>& onSkip = nullptr);

  // The record text: the decimal form of a 64-bit value holding the ticks since
  // 0001-01-01 00:00 UTC in the low 62 bits and the kind "UTC" (1) in the top two.
  static std::string EncodeDateTime(DateTime time);
  static std::optional<DateTime> DecodeDateTime(std::string_view text);
};
