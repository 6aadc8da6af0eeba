/*
 * Checks the way from a command line to a sweep, from the sweep to its ordered units, and from a
 * unit to one shell command. The quoting and plan tests run their text through a real /bin/sh, and
 * the plan test starts the built game as well, so they judge what arrives at the other end and not
 * just how the command looks. Files are kept in temporary folders, where a stray command would
 * leave a trace.
 */
#include <gtest/gtest.h>

#include "app/BalancePlanner.h"
#include "app/BalanceResult.h"
#include "app/CommandLine.h"
#include "tests/app/BalanceTestSupport.h"
#include "tests/support/HeadlessWorld.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using balance_test::Lines;
using balance_test::RunProgram;
using balance_test::TwinfallPath;

namespace {

// The words are taken by value because argv needs writable characters, and they stay alive until
// the parse returns. The program name goes first, as in a real argv.
CommandLine Parse(std::vector<std::string> words) {
  words.insert(words.begin(), "twinfall");
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  return CommandLine::Parse(static_cast<int>(argv.size()), argv.data());
}

// A short text such as "base L4 k1.5 s1" makes a mismatch between two lists readable.
std::string Describe(const BalanceUnit& u) {
  return u.config + " L" + std::to_string(u.level) + " k" + BalanceUnit::NumberText(u.skill) + " s" +
         std::to_string(u.seed);
}

}  // namespace

TEST(BalancePlanner, UnitsCoverEveryLevelSkillAndSeedInSweepOrder) {
  std::string error;
  // The skills are given out of order and with 3 twice; the plan must hold 1.5 and 3 once each, in
  // rising order.
  auto sweep =
      BalancePlanner::SweepFromCommandLine(Parse({"balance", "--levels", "4-5", "--seeds", "2", "--skills",
                                                  "3,1.5,3", "--error-rate", "0.1", "--compare", "b.json"}),
                                           &error);
  ASSERT_TRUE(sweep) << error;
  auto units = BalancePlanner::Units(*sweep);
  std::vector<std::string> got;
  for (const auto& u : units) got.push_back(Describe(u));
  std::vector<std::string> want;
  // The nesting gives the sweep order, configuration outermost and seed innermost: 2 * 2 * 2 * 2 =
  // 16 units. It must agree with the units' own ordering, which is_sorted checks below.
  for (std::string config : {"base", "compare"})
    for (int level : {4, 5})
      for (std::string skill : {"1.5", "3"})
        for (int seed : {1, 2})
          want.push_back(config + " L" + std::to_string(level) + " k" + skill + " s" + std::to_string(seed));
  EXPECT_EQ(got, want);
  EXPECT_TRUE(std::is_sorted(units.begin(), units.end()));
  for (const auto& u : units) {
    EXPECT_EQ(u.errorRate, 0.1);
    // The plan runs anywhere: the compared document is named by its absolute path.
    EXPECT_EQ(u.remoteConfig.empty(), u.config == "base");
    // Only the compared configuration carries a document; for the base one the path is empty and
    // front() would not be allowed.
    if (u.config == "compare") {
      EXPECT_EQ(u.remoteConfig.front(), '/');
    }
  }
  // The same sweep plans the same units.
  EXPECT_EQ(BalancePlanner::Units(*sweep), units);
}

TEST(BalancePlanner, WrongSweepsAreRefused) {
  // The last case is well formed, but it would make 200 million units for each skill. Each refusal
  // must also leave an error text.
  const std::vector<std::vector<std::string>> cases = {
      {"balance"},
      {"balance", "--levels", "5-4"},
      {"balance", "--levels", "0-3"},
      {"balance", "--levels", "3"},
      {"balance", "--levels", "1-3", "--seeds", "0"},
      {"balance", "--levels", "1-3", "--seeds", "two"},
      {"balance", "--levels", "1-3", "--skills", "2,,3"},
      {"balance", "--levels", "1-3", "--skills", "0"},
      {"balance", "--levels", "1-3", "--skills", "fast"},
      {"balance", "--levels", "1-3", "--error-rate", "1.5"},
      {"balance", "--levels", "1-2000000", "--seeds", "100"},
  };
  for (const auto& words : cases) {
    std::string error;
    EXPECT_FALSE(BalancePlanner::SweepFromCommandLine(Parse(words), &error)) << words.back();
    EXPECT_FALSE(error.empty());
  }
}

TEST(BalancePlanner, ShellQuoteKeepsEveryWordIntactThroughTheShell) {
  // An empty second member means that the exact quoted form is not compared, only that the word
  // comes through the shell unchanged.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plain/path-1.json", "plain/path-1.json"},
      {"", "''"},
      {"two words", "'two words'"},
      {"it's", "'it'\\''s'"},
      {"a=b", "'a=b'"},  // a first word with = would be an assignment
      {"~/x", "'~/x'"},
      {"$(touch pwned) `id` ${HOME} \"q\" ; | & * ? [a] < > ! #", ""},
  };
  testing_support::TempDir dir;
  for (const auto& [word, quoted] : cases) {
    if (!quoted.empty()) {
      EXPECT_EQ(BalancePlanner::ShellQuote(word), quoted);
    }
    // The bar after the word makes an empty word or trailing blanks visible in the output. The
    // script changes into the temporary folder first, so a substitution that ran would create its
    // file where the last check looks.
    std::string script = "cd " + BalancePlanner::ShellQuote(dir.path()) + " && printf '%s|' " +
                         BalancePlanner::ShellQuote(word);
    auto r = RunProgram({"/bin/sh", "-c", script}, dir.path());
    EXPECT_EQ(r.out, word + "|") << word;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/pwned"));
}

// A plan line run by the shell is the unit itself, whatever the document's name holds.
TEST(BalancePlanner, PlanLineRunsTheUnitWithAnAwkwardPath) {
  testing_support::TempDir dir;
  std::string sub = dir.path() + "/it's a \"dir\" $(touch pwned)";
  std::filesystem::create_directories(sub);
  // The folder name tries both kinds of quotes and a substitution; the file name adds a semicolon,
  // which would end the command if it were not quoted.
  std::string config = sub + "/remote; rm -rf x.json";
  std::ofstream(config) << R"({"PercentTimeLevel": 1})";
  BalanceUnit unit;
  unit.remoteConfig = config;
  unit.level = 1;
  unit.skill = 4;
  unit.seed = 3;
  auto line = BalancePlanner::PlanLine(TwinfallPath(), unit);
  ASSERT_TRUE(line);
  auto r = RunProgram({"/bin/sh", "-c", *line}, dir.path());
  auto lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 1u) << r.out << r.err;
  std::string error;
  auto result = BalanceResult::FromJsonLine(lines[0], &error);
  ASSERT_TRUE(result) << error << ": " << lines[0];
  // Comparing the whole unit shows that the path came through the shell, the game's arguments and
  // the JSON line unchanged.
  EXPECT_EQ(result->unit, unit);
  EXPECT_EQ(result->result, "cleared");
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/pwned"));

  // A unit that fails gives one "failed" line: its own, or the plan's when it printed none.
  struct Case {
    std::string executable, config, error;
  };
  // In the first case the game starts and names the missing document itself. In the second there
  // is no program to start, so the line has to come from the rest of the command.
  const std::vector<Case> cases = {
      {TwinfallPath(), sub + "/missing.json", "missing.json"},
      {dir.path() + "/no such program", config, "the unit ended with an error"},
  };
  for (const auto& c : cases) {
    unit.remoteConfig = c.config;
    line = BalancePlanner::PlanLine(c.executable, unit);
    r = RunProgram({"/bin/sh", "-c", *line}, dir.path());
    lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 1u) << r.out;
    result = BalanceResult::FromJsonLine(lines[0], &error);
    ASSERT_TRUE(result) << error << ": " << lines[0];
    // Even a failure must name its full unit, or it could not be matched with a later rerun.
    EXPECT_EQ(result->unit, unit);
    EXPECT_TRUE(result->failed());
    EXPECT_NE(result->error.find(c.error), std::string::npos) << result->error;
  }

  // A line break cannot be written into a one-line command.
  unit.remoteConfig = "/tmp/two\nlines.json";
  EXPECT_FALSE(BalancePlanner::PlanLine(TwinfallPath(), unit));
}
