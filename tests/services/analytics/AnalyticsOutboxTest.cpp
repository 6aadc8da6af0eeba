/*
 * Exercises the outbox as a file on disk: rows are added through one connection and read back
 * through the same one, a reopened one or a second one alongside it. The cases cover unchanged
 * content, the row limit with its drop counter, and when a batch becomes visible. Every test has
 * its own temporary directory, so no rows pass between tests.
 */
#include <gtest/gtest.h>

#include "services/analytics/AnalyticsOutbox.h"
#include "tests/support/HeadlessWorld.h"

#include <set>
#include <string>
#include <vector>

namespace {

// Keeps the order in which All returns the rows; the expected lists below rely on that being
// oldest first.
std::vector<std::string> Names(AnalyticsOutbox& outbox) {
  std::vector<std::string> out;
  for (const auto& r : outbox.All()) out.push_back(r.name);
  return out;
}

TEST(AnalyticsOutboxTest, RowsKeepWhatWasWrittenWhateverItHolds) {
  testing_support::TempDir dir;
  const std::string path = dir.path() + "/outbox.db";
  auto outbox = AnalyticsOutbox::Open(path);
  ASSERT_TRUE(outbox);
  outbox->SetSession(7);
  // Names and parameters are values, never SQL.
  const std::string hostile = "x'); DROP TABLE events; --";
  std::string id1 = outbox->Add(AnalyticsDestination::Attribution, hostile, R"({"k":"'\""})");
  std::string id2 = outbox->Add(AnalyticsDestination::Analytics, "Clear", R"({"level":"3"})");
  ASSERT_EQ(id1.size(), 32u);
  EXPECT_NE(id1, id2);
  // Closing the first connection before reopening means the values checked below come from the
  // file.
  outbox.reset();

  auto again = AnalyticsOutbox::Open(path);
  auto rows = again->All();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].id, id1);
  EXPECT_EQ(rows[0].name, hostile);
  EXPECT_EQ(rows[0].destination, AnalyticsDestination::Attribution);
  EXPECT_EQ(rows[0].params, R"({"k":"'\""})");
  EXPECT_EQ(rows[0].session, 7);
  EXPECT_EQ(rows[0].time.size(), 24u);  // 2026-01-02T03:04:05.678Z
  EXPECT_EQ(again->Count(AnalyticsDestination::Analytics), 1);
  EXPECT_EQ(again->Oldest(AnalyticsDestination::Analytics, 10)[0].id, id2);
  // Naming the same seq twice still removes one row, and the result is the number of rows removed.
  EXPECT_EQ(again->Delete({rows[0].seq, rows[0].seq}), 1);
  EXPECT_EQ(Names(*again), std::vector<std::string>{"Clear"});
  // Each run of the game is a new session.
  EXPECT_EQ(again->BeginSession(), 1);
  // Numbering starts at 1 although a row with session 7 was stored, then goes up by one per call.
  EXPECT_EQ(again->BeginSession(), 2);
}

TEST(AnalyticsOutboxTest, AFullOutboxDropsTheOldestAndCountsThem) {
  testing_support::TempDir dir;
  testing_support::LogRecorder logs;
  const std::string path = dir.path() + "/outbox.db";
  auto outbox = AnalyticsOutbox::Open(path, 5);
  for (int i = 0; i < 8; ++i)
    outbox->Add(i % 2 ? AnalyticsDestination::Social : AnalyticsDestination::Analytics,
                "e" + std::to_string(i), "{}");
  // Eight rows against a limit of five push out e0, e1 and e2. They belong to both destinations,
  // so the limit covers the outbox as a whole.
  EXPECT_EQ(Names(*outbox), (std::vector<std::string>{"e3", "e4", "e5", "e6", "e7"}));
  EXPECT_EQ(outbox->Dropped(), 3);
  EXPECT_EQ(logs.CountLevel(engine::LogLevel::Warning), 1);  // said once, not per event
  // Deleting makes room: nothing more is dropped until it is full again.
  auto rows = outbox->All();
  // Removes e3 and e4, leaving three rows, so e8 and e9 fill the outbox to exactly five.
  outbox->Delete({rows[0].seq, rows[1].seq});
  outbox->Add(AnalyticsDestination::Analytics, "e8", "{}");
  outbox->Add(AnalyticsDestination::Analytics, "e9", "{}");
  EXPECT_EQ(outbox->Dropped(), 3);
  outbox.reset();
  // The bound and the counter hold across runs, whichever connection changed the rows.
  auto other = AnalyticsOutbox::Open(path, 5);
  // The file already holds e5 to e9, so this row pushes out e5 and moves the stored counter from 3
  // to 4.
  other->Add(AnalyticsDestination::Analytics, "e10", "{}");
  EXPECT_EQ(Names(*other), (std::vector<std::string>{"e6", "e7", "e8", "e9", "e10"}));
  EXPECT_EQ(other->Dropped(), 4);
}

TEST(AnalyticsOutboxTest, ABatchLandsWholeAtItsEnd) {
  testing_support::TempDir dir;
  const std::string path = dir.path() + "/outbox.db";
  auto writer = AnalyticsOutbox::Open(path);
  auto reader = AnalyticsOutbox::Open(path);
  {
    // The batch ends with this scope. Until then the second connection must see neither row, and
    // afterwards both.
    AnalyticsOutbox::Batch frame(*writer);
    writer->Add(AnalyticsDestination::Analytics, "a", "{}");
    writer->Add(AnalyticsDestination::Analytics, "b", "{}");
    EXPECT_EQ(reader->Count(), 0);
  }
  EXPECT_EQ(reader->Count(), 2);
  EXPECT_FALSE(AnalyticsOutbox::OpenReadOnly(dir.path() + "/missing.db"));
  EXPECT_TRUE(AnalyticsOutbox::OpenReadOnly(path));
}

}  // namespace
