#include <gtest/gtest.h>

#include "app/BalanceRunner.h"
#include "tests/app/BalanceTestSupport.h"
#include "tests/support/HeadlessWorld.h"

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using balance_test::Lines;
using balance_test::ReadFile;
using balance_test::RunProgram;
using balance_test::RunTwinfall;

namespace {

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream in(line);
  for (std::string cell; std::getline(in, cell, ',');) cells.push_back(cell);
  if (!line.empty() && line.back() == ',') cells.push_back("");
  return cells;
}

}  // namespace

// Two levels, one seed, one skill: the real units of the real executable, run by --jobs
// and again through a plan run line by line by the shell; both give the same bytes.
TEST(BalanceSweep, TinySweepGivesItsCsvColumnsTheSameThroughAPlan) {
  testing_support::TempDir dir;
  const std::vector<std::string> sweep = {"balance", "--levels", "2-3", "--seeds", "1", "--skills", "5"};
  auto args = sweep;
  args.insert(args.end(), {"--jobs", "2", "--out", dir.path() + "/jobs"});
  auto run = RunTwinfall(args, dir.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("2/2 units"), std::string::npos) << run.err;  // plain progress lines

  std::string csv = ReadFile(dir.path() + "/jobs/balance.csv");
  auto lines = Lines(csv);
  ASSERT_EQ(lines.size(), 3u) << csv;
  EXPECT_EQ(Split(lines[0]),
            (std::vector<std::string>{"config", "level", "skill", "error_rate", "runs", "cleared",
                                      "clear_rate", "time_ups", "stuck", "failed", "time_left_median",
                                      "time_left_p10", "stars_mean", "pairs", "level_time"}));
  struct Want {
    std::string level, pairs, levelTime;
  };
  const std::vector<Want> want = {{"2", "30", "260.00"}, {"3", "20", "60.00"}};
  for (size_t i = 0; i < want.size(); ++i) {
    auto cells = Split(lines[i + 1]);
    ASSERT_EQ(cells.size(), 15u) << lines[i + 1];
    EXPECT_EQ(cells[0], "base");
    EXPECT_EQ(cells[1], want[i].level);
    EXPECT_EQ(cells[2], "5");
    EXPECT_EQ(cells[4], "1");  // runs
    EXPECT_EQ(cells[5], "1");  // cleared: a fast bot clears these levels
    EXPECT_EQ(cells[6], "1.000");
    EXPECT_EQ(cells[7] + cells[8] + cells[9], "000");
    double median = std::stod(cells[10]);
    EXPECT_GT(median, 0) << lines[i + 1];
    EXPECT_LE(median, 1);
    EXPECT_EQ(cells[11], cells[10]);  // one seed: the 10th percentile is the median
    EXPECT_EQ(cells[13], want[i].pairs);
    EXPECT_EQ(cells[14], want[i].levelTime);
  }
  EXPECT_EQ(Lines(ReadFile(dir.path() + "/jobs/results.jsonl")).size(), 2u);
  EXPECT_TRUE(std::filesystem::exists(dir.path() + "/jobs/balance.html"));

  args = sweep;
  args.insert(args.end(), {"--plan", dir.path() + "/plan.txt"});
  auto plan = RunTwinfall(args, dir.path());
  ASSERT_EQ(plan.exitCode, 0) << plan.err;
  auto commands = Lines(ReadFile(dir.path() + "/plan.txt"));
  ASSERT_EQ(commands.size(), 2u);
  // The plan's lines in reverse order, as a scheduler may finish them.
  std::string results;
  for (auto it = commands.rbegin(); it != commands.rend(); ++it)
    results += RunProgram({"/bin/sh", "-c", *it}, dir.path()).out;
  std::ofstream(dir.path() + "/gathered.jsonl") << results;
  auto collect = RunTwinfall(
      {"balance", "--collect", dir.path() + "/gathered.jsonl", "--out", dir.path() + "/collect"}, dir.path());
  ASSERT_EQ(collect.exitCode, 0) << collect.err;
  EXPECT_EQ(ReadFile(dir.path() + "/collect/balance.csv"), csv);
}

TEST(BalanceSweep, RunnerReportsChildrenThatFailAndLevelsThatNeverEnd) {
  testing_support::TempDir dir;
  // Level 3 with one pair and a clock of a day, and a bot far too slow to finish it.
  std::string slow = dir.path() + "/slow.json";
  std::ofstream(slow) << R"({"CustomLevel": "{\"level\":{\"3\":{\"count\":[1],\"time\":[86400]}}}"})";
  std::vector<BalanceUnit> units(3);
  units[0].level = 1;
  units[1].level = 2;
  units[1].remoteConfig = dir.path() + "/missing.json";
  units[2].level = 3;
  units[2].skill = 0.0005;
  units[2].remoteConfig = slow;

  BalanceRunner::Options options;
  options.executable = balance_test::TwinfallPath();
  options.jobs = 3;
  options.progress = false;
  std::vector<BalanceResult> got;
  auto summary = BalanceRunner(options).Run(units, [&](const BalanceResult& r) { got.push_back(r); });
  EXPECT_EQ(summary.finished, 3);
  EXPECT_EQ(summary.failed, 1);
  EXPECT_FALSE(summary.interrupted);
  ASSERT_EQ(got.size(), 3u);
  std::sort(got.begin(), got.end(), [](const auto& a, const auto& b) { return a.unit < b.unit; });
  EXPECT_EQ(got[0].result, "cleared");
  EXPECT_EQ(got[1].result, "failed");
  EXPECT_NE(got[1].error.find("missing.json"), std::string::npos) << got[1].error;
  EXPECT_EQ(got[2].result, "stuck");
  EXPECT_GT(got[2].pairsLeft, 0);

  // A child that cannot even start is a failed unit, not a lost one.
  options.executable = dir.path() + "/no-such-program";
  got.clear();
  summary = BalanceRunner(options).Run({units[0]}, [&](const BalanceResult& r) { got.push_back(r); });
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(got[0].failed());
  EXPECT_NE(got[0].error.find("status 127"), std::string::npos) << got[0].error;
}

TEST(BalanceSweep, InterruptKeepsWhatFinishedAndStillWritesTheReport) {
  testing_support::TempDir dir;
  std::string out = dir.path() + "/out";
  // One seed per cell, so that every finished unit is a row of its own in the report,
  // however many finish before the stop arrives.
  pid_t pid = balance_test::Start({balance_test::TwinfallPath(), "balance", "--levels", "2-5", "--seeds", "1",
                                   "--skills", "6,7,8,9,10,11,12,13,14,15", "--jobs", "1", "--out", out},
                                  dir.path());
  ASSERT_GT(pid, 0);
  // Wait for the first result, then stop the sweep as Ctrl-C would.
  for (int i = 0; i < 600 && Lines(ReadFile(out + "/results.jsonl")).empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  kill(pid, SIGINT);
  auto r = balance_test::Finish(pid, dir.path());
  EXPECT_EQ(r.exitCode, 130) << r.err;
  size_t finished = Lines(ReadFile(out + "/results.jsonl")).size();
  ASSERT_GE(finished, 1u);
  ASSERT_LT(finished, 40u);
  EXPECT_EQ(Lines(ReadFile(out + "/balance.csv")).size(), finished + 1);
  EXPECT_NE(ReadFile(out + "/balance.html").find("Stopped early"), std::string::npos);
  EXPECT_NE(r.err.find("stopped at"), std::string::npos) << r.err;
}

// Without the model packs a level spawns nothing: the unit must fail, not report a time-up.
TEST(BalanceSweep, AUnitWithoutTheGameAssetsFails) {
  testing_support::TempDir dir;
  auto r = RunProgram({"/usr/bin/env", "TWINFALL_ASSETS=" + dir.path(), balance_test::TwinfallPath(),
                       "balance", "--unit", "--level", "3", "--skill", "3", "--seed", "1"},
                      dir.path());
  EXPECT_EQ(r.exitCode, 1);
  auto lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 1u) << r.out;
  std::string error;
  auto result = BalanceResult::FromJsonLine(lines[0], &error);
  ASSERT_TRUE(result) << error;
  EXPECT_TRUE(result->failed());
  EXPECT_NE(result->error.find("model packs"), std::string::npos) << result->error;
}
