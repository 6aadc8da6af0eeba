/*
 * Checks how results of single units become rows per configuration, level and skill. Hand-made
 * results go into a collector, directly or through files of JSON lines, and the tests compare its
 * rows, failures, duplicate count and problems with figures worked out by hand. The line format
 * and the quantile rule that the rows depend on are tested on their own as well.
 */
#include <gtest/gtest.h>

#include "app/BalanceCollector.h"
#include "app/BalanceCsvWriter.h"
#include "tests/app/BalanceTestSupport.h"
#include "tests/support/HeadlessWorld.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

// The figures follow from the arguments so that expected values are easy to work out: a level time
// of 100 makes timeLeft a percentage, and a clear earns ten stars times its seed.
BalanceResult Played(int level, double skill, uint64_t seed, const std::string& result, double timeLeft,
                     const std::string& config = BalanceUnit::kBase) {
  BalanceResult r;
  r.unit.config = config;
  r.unit.level = level;
  r.unit.skill = skill;
  r.unit.seed = seed;
  r.result = result;
  r.pairs = 20 + level;
  r.levelTime = 100;
  r.timeLeft = timeLeft;
  r.stars = result == "cleared" ? 10 * static_cast<int>(seed) : 0;
  return r;
}

// Only the identity of a unit, for failures, which have no figures. The configuration keeps its
// default, which has to be the base one for these units to share rows with Played().
BalanceUnit Unit(int level, double skill, uint64_t seed) {
  BalanceUnit u;
  u.level = level;
  u.skill = skill;
  u.seed = seed;
  return u;
}

}  // namespace

TEST(BalanceCollector, RowsSumUpSeedsAndReportFailuresAndGaps) {
  BalanceCollector c;
  // Level 3 at 2 taps/s: two clears, a time-up, a unit that failed.
  c.Add(Played(3, 2, 1, "cleared", 40));
  c.Add(Played(3, 2, 2, "timeup", 0));
  c.Add(Played(3, 2, 3, "cleared", 20));
  c.Add(BalanceResult::Failed(Unit(3, 2, 4), "ended by signal 9"));
  // Level 3 at 4 taps/s: only one of its seeds came back (partial results), and it got stuck.
  c.Add(Played(3, 4, 2, "stuck", 0));
  // Level 7: nothing but a failure.
  c.Add(BalanceResult::Failed(Unit(7, 2, 1), "exited with status 127"));

  auto rows = c.Rows();
  ASSERT_EQ(rows.size(), 3u);
  const BalanceRow& a = rows[0];
  EXPECT_EQ(a.level, 3);
  EXPECT_EQ(a.skill, 2);
  EXPECT_EQ(a.runs, 3);
  EXPECT_EQ(a.cleared, 2);
  EXPECT_EQ(a.timeUps, 1);
  EXPECT_EQ(a.failed, 1);
  // The failed unit is left out of the rate: 2 clears of 3 runs, not of 4 units.
  EXPECT_NEAR(*a.clearRate, 2.0 / 3, 1e-12);
  // Shares 0.4, 0, 0.2: the time-up counts as no time left.
  EXPECT_NEAR(*a.timeLeftMedian, 0.2, 1e-12);
  // Sorted, the shares are 0, 0.2 and 0.4. The rank is 0.1 * 2 = 0.2, a fifth of the way from 0 to
  // 0.2, which gives 0.04.
  EXPECT_NEAR(*a.timeLeftP10, 0.04, 1e-12);
  EXPECT_NEAR(*a.starsMean, 20, 1e-12);  // seeds 1 and 3 cleared: 10 and 30 stars
  EXPECT_EQ(a.pairs, 23);

  EXPECT_EQ(rows[1].skill, 4);
  EXPECT_EQ(rows[1].runs, 1);
  EXPECT_EQ(rows[1].stuck, 1);
  // A run that got stuck makes the clear rate a known 0, while the stars have no clear to average
  // and stay empty.
  EXPECT_EQ(*rows[1].clearRate, 0);
  EXPECT_FALSE(rows[1].starsMean);

  EXPECT_EQ(rows[2].level, 7);
  EXPECT_EQ(rows[2].runs, 0);
  EXPECT_EQ(rows[2].failed, 1);
  // With no run at all even the rate is empty, so a failure cannot pass for a level nobody clears.
  EXPECT_FALSE(rows[2].clearRate);

  auto failures = c.Failures();
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_EQ(failures[0].unit.level, 3);
  EXPECT_EQ(failures[0].error, "ended by signal 9");
  EXPECT_EQ(failures[1].unit.level, 7);

  std::vector<std::string> csv = balance_test::Lines(BalanceCsvWriter::Text(rows));
  // Values that are empty in a row become empty fields, not zeros: the second row lacks only the
  // stars, the third also the rate and both time figures.
  EXPECT_EQ(csv,
            (std::vector<std::string>{
                "config,level,skill,error_rate,runs,cleared,clear_rate,time_ups,stuck,failed,"
                "time_left_median,time_left_p10,stars_mean,pairs,level_time",
                "base,3,2,0,3,2,0.667,1,0,1,0.200,0.040,20.0,23,100.00",
                "base,3,4,0,1,0,0.000,0,1,0,0.000,0.000,,23,100.00", "base,7,2,0,0,0,,0,0,1,,,,0,0.00"}));
}

TEST(BalanceCollector, AUnitSeenTwiceCountsOnceAndAResultBeatsAFailure) {
  testing_support::TempDir dir;
  BalanceResult cleared = Played(5, 3, 1, "cleared", 30);
  BalanceResult failed = BalanceResult::Failed(cleared.unit, "ran longer than 1800 s and was ended");
  // The first run: a failure, a clear, a torn last line. The rerun repeats all of it.
  std::ofstream(dir.path() + "/first.jsonl")
      << failed.ToJsonLine() << "\n"
      << Played(5, 3, 2, "cleared", 50).ToJsonLine() << "\n\n"
      << Played(5, 3, 3, "cleared", 50).ToJsonLine().substr(0, 40) << "\n";
  // Seed 1 is now seen as failure, clear, failure, so a result has to replace an earlier failure
  // and also survive a later one.
  std::ofstream(dir.path() + "/rerun.jsonl") << cleared.ToJsonLine() << "\n"
                                             << Played(5, 3, 2, "cleared", 50).ToJsonLine() << "\n"
                                             << failed.ToJsonLine() << "\n";
  BalanceCollector c;
  std::string error;
  ASSERT_TRUE(c.AddFile(dir.path() + "/first.jsonl", &error)) << error;
  ASSERT_TRUE(c.AddFile(dir.path() + "/rerun.jsonl", &error)) << error;
  EXPECT_FALSE(c.AddFile(dir.path() + "/absent.jsonl", &error));

  EXPECT_EQ(c.unitCount(), 2u);
  // All three lines of the rerun name units that the first file already gave; the torn line names
  // none.
  EXPECT_EQ(c.duplicates(), 3);
  EXPECT_TRUE(c.Failures().empty());
  auto rows = c.Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].runs, 2);
  EXPECT_EQ(rows[0].cleared, 2);
  EXPECT_EQ(rows[0].failed, 0);
  ASSERT_EQ(c.problems().size(), 1u);
  // The blank third line is counted in the numbering but is not reported, so the torn line is
  // number 4.
  EXPECT_NE(c.problems()[0].find("first.jsonl:4"), std::string::npos) << c.problems()[0];
}

TEST(BalanceCollector, ResultLinesReadBackAsTheyWereWritten) {
  BalanceResult r = Played(12, 1.5, 7, "timeup", 0, BalanceUnit::kCompare);
  r.unit.errorRate = 0.05;
  // Quotes in the path make the round trip depend on correct JSON escaping.
  r.unit.remoteConfig = "/a \"b\"/c.json";
  r.pairsLeft = 9;
  std::string error;
  auto back = BalanceResult::FromJsonLine(r.ToJsonLine(), &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->unit, r.unit);
  // Comparing the written lines also covers the fields outside the unit.
  EXPECT_EQ(back->ToJsonLine(), r.ToJsonLine());

  // The later lines are valid JSON with one thing wrong each: an unknown configuration, level 0,
  // an unknown result, and a clear without the figures of a played level.
  const std::vector<std::string> notResults = {
      "",
      "[]",
      "level 3: cleared",
      R"({"config":"base"})",
      R"({"config":"other","remote_config":"","level":1,"skill":3,"seed":1,"error_rate":0,"result":"failed"})",
      R"({"config":"base","remote_config":"","level":0,"skill":3,"seed":1,"error_rate":0,"result":"failed"})",
      R"({"config":"base","remote_config":"","level":1,"skill":3,"seed":1,"error_rate":0,"result":"won"})",
      R"({"config":"base","remote_config":"","level":1,"skill":3,"seed":1,"error_rate":0,"result":"cleared"})",
  };
  for (const auto& line : notResults) EXPECT_FALSE(BalanceResult::FromJsonLine(line, &error)) << line;
}

TEST(BalanceCollector, QuantilesInterpolateBetweenRanks) {
  struct Case {
    std::vector<double> values;
    double p, want;
  };
  // The values need not come sorted: 0.6 and 0.2 at 0.1 give 0.2 + 0.1 * 0.4 = 0.24. Eleven values
  // put 0.1 exactly on rank 1, so nothing is interpolated.
  const std::vector<Case> cases = {
      {{0.5}, 0.1, 0.5},
      {{0.2, 0.6}, 0.5, 0.4},
      {{0.6, 0.2}, 0.1, 0.24},
      {{0, 0.1, 0.9}, 0.5, 0.1},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 0.1, 2},
  };
  for (const auto& c : cases) EXPECT_NEAR(BalanceCollector::Quantile(c.values, c.p), c.want, 1e-12);
}
