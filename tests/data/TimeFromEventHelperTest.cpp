#include <gtest/gtest.h>

#include "data/TimeFromEventHelper.h"
#include "engine/platform/WallClock.h"
#include "engine/storage/PrefStore.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/ScopedTimeZone.h"

#include <time.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using namespace std::chrono;
using engine::PlayerPrefs;
using Helper = TimeFromEventHelper;

namespace {

using testing_support::ScopedTimeZone;

system_clock::time_point Utc(int y, unsigned m, unsigned d, int h = 0, int min = 0, int s = 0) {
  return sys_days(year(y) / month(m) / day(d)) + hours(h) + minutes(min) + seconds(s);
}

class TimeFromEventTest : public ::testing::Test {
 protected:
  void At(system_clock::time_point t) { clock.Set(t); }
  void RecordAt(system_clock::time_point t, const char* key = "FreeCoin") {
    At(t);
    ASSERT_TRUE(Helper::OnEventExecute(key));
  }

  testing_support::HeadlessWorld world;
  engine::FakeWallClock clock;
  engine::ScopedWallClock installed{clock};
  ScopedTimeZone utc{"UTC0"};
};

TEST_F(TimeFromEventTest, RecordIsTheDecimalOfUtcTicksWithTheUtcKind) {
  // 1970-01-01 UTC = 621355968000000000 ticks since 0001-01-01, plus the UTC kind bit (1 << 62).
  EXPECT_EQ(Helper::EncodeDateTime(Helper::DateTime{}), "5233041986427387904");
  auto t = floor<Helper::TimeSpan>(Utc(2024, 2, 29, 13, 45, 7) + nanoseconds(1234500));
  EXPECT_EQ(Helper::DecodeDateTime(Helper::EncodeDateTime(t)), t);
  RecordAt(Utc(2024, 2, 29, 13, 45, 7));
  EXPECT_EQ(Helper::GetDateTimeExecuteEvent("FreeCoin"),
            floor<Helper::TimeSpan>(Utc(2024, 2, 29, 13, 45, 7)));
}

// A record that is absent or cannot be read back means "never happened" everywhere.
TEST_F(TimeFromEventTest, AbsentOrUnreadableRecordReadsAsNeverHappened) {
  const std::vector<std::optional<std::string>> records = {
      std::nullopt,            // never recorded
      "",                      // empty
      "yesterday",             // not a number
      "5233041986427387904x",  // trailing garbage
      " 5233041986427387904",  // leading space
      "-1",                    // the local-time kind, which is never written
      "99999999999999999999",  // beyond 64 bits
      "8070450532247928832",   // UTC kind with ticks past the year 9999
  };
  At(Utc(2024, 5, 1, 12));
  for (const auto& record : records) {
    PlayerPrefs::DeleteKey("VideoCoin");
    if (record) PlayerPrefs::SetString("VideoCoin", *record);
    std::string what = record ? "'" + *record + "'" : "absent";
    EXPECT_EQ(Helper::GetDateTimeExecuteEvent("VideoCoin"), std::nullopt) << what;
    EXPECT_EQ(Helper::TimeFromEvent("VideoCoin"), Helper::TimeSpan::zero()) << what;
    EXPECT_EQ(Helper::TimeToNewDay("VideoCoin"), Helper::TimeSpan::zero()) << what;
    EXPECT_TRUE(Helper::MeetConditionToExecuteNextEvent("VideoCoin")) << what;
    EXPECT_TRUE(Helper::MeetConditionToExecuteNextEvent("VideoCoin", 24)) << what;
  }
  // A number stored under the key (not a record at all) reads the same way.
  PlayerPrefs::SetInt("VideoCoin", 5);
  EXPECT_EQ(Helper::GetDateTimeExecuteEvent("VideoCoin"), std::nullopt);
  EXPECT_TRUE(world.logs().ContainsSubstring("Unreadable event record VideoCoin"));
}

TEST_F(TimeFromEventTest, WaitingPeriodOpensAfterItsHours) {
  RecordAt(Utc(2024, 5, 1, 22));
  EXPECT_TRUE(Helper::MeetConditionToExecuteNextEvent("FreeCoin", 3));  // no time elapsed
  At(Utc(2024, 5, 1, 23));
  EXPECT_EQ(Helper::TimeFromEvent("FreeCoin"), hours(1));
  EXPECT_FALSE(Helper::MeetConditionToExecuteNextEvent("FreeCoin", 3));
  At(Utc(2024, 5, 2, 0, 59, 59));
  EXPECT_FALSE(Helper::MeetConditionToExecuteNextEvent("FreeCoin", 3));
  At(Utc(2024, 5, 2, 1));
  EXPECT_TRUE(Helper::MeetConditionToExecuteNextEvent("FreeCoin", 3));
  // A clock set back gives a negative elapsed time, which has not waited.
  At(Utc(2024, 5, 1, 20));
  EXPECT_EQ(Helper::TimeFromEvent("FreeCoin"), -hours(2));
  EXPECT_FALSE(Helper::MeetConditionToExecuteNextEvent("FreeCoin", 1));
}

TEST_F(TimeFromEventTest, NewDayTestTurnsAtMidnightAndSkipMarksAMissedDay) {
  struct Row {
    system_clock::time_point recorded, now;
    bool newDay, skipped;
  };
  const std::vector<Row> rows = {
      {Utc(2024, 5, 1, 23, 30), Utc(2024, 5, 2, 0, 10), true, false},  // 40 minutes, but a new day
      {Utc(2024, 5, 1, 0, 0), Utc(2024, 5, 1, 23, 59, 59), false, false},
      {Utc(2024, 5, 3, 9), Utc(2024, 5, 1, 9), false, false},  // clock set back two days
      {Utc(2023, 12, 31, 12), Utc(2024, 1, 1, 8), true, false},
      {Utc(2023, 12, 31, 12), Utc(2024, 1, 2, 8), true, true},
      {Utc(2023, 12, 30, 12), Utc(2024, 1, 1, 8), true, true},
      {Utc(2024, 2, 28, 12), Utc(2024, 2, 29, 8), true, false},  // leap day
      {Utc(2024, 2, 28, 12), Utc(2024, 3, 1, 8), true, true},
      {Utc(2022, 12, 31, 12), Utc(2024, 1, 1, 8), true, true},  // a whole year missed
  };
  for (const auto& r : rows) {
    RecordAt(r.recorded, "dailyFree");
    At(r.now);
    bool skipped = false;
    EXPECT_EQ(Helper::MeetConditionToExecuteNextEvent("dailyFree", [&] { skipped = true; }),
              r.newDay)
        << Helper::EncodeDateTime(floor<Helper::TimeSpan>(r.now));
    EXPECT_EQ(skipped, r.skipped) << Helper::EncodeDateTime(floor<Helper::TimeSpan>(r.now));
  }
}

// The countdown ends at the local midnight after the record, where the new-day test
// turns true: checked in UTC, nine hours east, and across a daylight-saving change.
TEST_F(TimeFromEventTest, CountdownEndsAtTheLocalMidnightWhereTheNewDayBegins) {
  struct Zone {
    const char* tz;
    system_clock::time_point recorded;
    duration<int64_t> leftAtRecord;  // until that local midnight
  };
  const std::vector<Zone> zones = {
      {"UTC0", Utc(2024, 3, 10, 10), hours(14)},
      {"JST-9", Utc(2024, 3, 10, 10), hours(5)},  // 19:00 local
      // 00:30 PST on the day clocks go forward: that local day lasts 23 hours.
      {"PST8PDT,M3.2.0,M11.1.0", Utc(2024, 3, 10, 8, 30), hours(22) + minutes(30)},
  };
  for (const auto& z : zones) {
    ScopedTimeZone zone(z.tz);
    RecordAt(z.recorded, "VideoCoin");
    EXPECT_EQ(Helper::TimeToNewDay("VideoCoin"), z.leftAtRecord) << z.tz;
    At(z.recorded + z.leftAtRecord - seconds(1));
    EXPECT_EQ(Helper::TimeToNewDay("VideoCoin"), seconds(1)) << z.tz;
    EXPECT_FALSE(Helper::MeetConditionToExecuteNextEvent("VideoCoin")) << z.tz;
    At(z.recorded + z.leftAtRecord);
    EXPECT_EQ(Helper::TimeToNewDay("VideoCoin"), Helper::TimeSpan::zero()) << z.tz;
    EXPECT_TRUE(Helper::MeetConditionToExecuteNextEvent("VideoCoin")) << z.tz;
    At(z.recorded + z.leftAtRecord + hours(2));
    EXPECT_EQ(Helper::TimeToNewDay("VideoCoin"), -hours(2)) << z.tz;
  }
}

}  // namespace
