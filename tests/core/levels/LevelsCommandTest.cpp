/*
 * Runs the `levels` command of the real executable and checks its rows, its text table and its
 * exit codes. The fixture writes a remote config into a temporary directory, RunTwinfall starts
 * the program and collects its output, and Lines splits that for the checks. The same directory
 * also serves as the game's data directory and holds the captured output.
 */
#include <gtest/gtest.h>

#include "tests/core/levels/support/RunTwinfall.h"
#include "tests/support/HeadlessWorld.h"

#include <fstream>
#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;
using testing_support::Lines;
using testing_support::RunTwinfall;

namespace {

class LevelsCommand : public ::testing::Test {
 protected:
  LevelsCommand() {
    config = dir.path() + "/remote.json";
    // The rules are JSON inside a JSON string: dump() escapes the quotes, and the program has to
    // parse this value a second time.
    const char* rules = R"({"level": {"5": {"count": [25], "time": [90]},
                                      "from20": {"count": [70, 200], "time": "100"},
                                      "%7": {"count": [33], "time": [0]}}})";
    Json doc{{"PercentTimeLevel", 1}, {"OptionLevelFail", "3|20|0"}, {"CustomLevel", rules}};
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a test starts the program.
    std::ofstream(config) << doc.dump();
  }
  testing_support::TempDir dir;
  std::string config;
};

// Six failures with 20 seconds per block of three make the bonus 2 x 20 = 40 for the levels
// listed, except the tutorial, which gets 0.
TEST_F(LevelsCommand, JsonLinesShowWhatTheGameWouldPlay) {
  auto r = RunTwinfall({"levels", "--json", "--remote-config", config, "--from", "1", "--to", "22",
                        "--fails", "6", "--data-dir", dir.path()},
                       dir.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 22u) << r.out;
  std::vector<Json> rows;
  for (const auto& line : lines) {
    Json row = Json::parse(line);
    // ordered_json keeps the keys as printed, so this comparison also fixes their order.
    std::vector<std::string> keys;
    for (auto it = row.begin(); it != row.end(); ++it) keys.push_back(it.key());
    ASSERT_EQ(keys,
              (std::vector<std::string>{"level", "difficulty", "pairs", "time", "bonus", "rule"}))
        << line;
    rows.push_back(row);
  }
  // Level 21 is divisible by 7 too, but "from20" is written first and wins. Its index there is 1,
  // which reads 200 pairs, while the single time of 100 wraps and serves both levels 20 and 21.
  // Level 7 takes only its pairs from the rule, hence the "(pairs)" mark.
  struct Expect {
    int level;
    const char* difficulty;
    int pairs;
    double time;
    int bonus;
    const char* rule;
  } expected[] = {
      {1, "Easy", 0, 0, 0, "tutorial"},
      {2, "Medium", 30, 520, 40, "default"},  // 20 s after every 3 failures; factor 1
      {5, "Easy", 25, 90, 40, "level/5"},
      {7, "Easy", 33, 393, 40, "level/%7 (pairs)"},  // time 0 in the rule: the built-in time
      {10, "Hard", 110, 511.83, 40, "default"},
      {20, "Hard", 70, 100, 40, "level/from20"},
      {21, "Easy", 120, 100, 40, "level/from20"},  // 200 pairs capped to what the field holds
  };
  for (const auto& e : expected) {
    // The rows start at level 1, so level n is at position n - 1.
    const Json& row = rows[static_cast<size_t>(e.level - 1)];
    EXPECT_EQ(row["level"], e.level);
    EXPECT_EQ(row["difficulty"], e.difficulty) << e.level;
    EXPECT_EQ(row["pairs"], e.pairs) << e.level;
    EXPECT_NEAR(row["time"].get<double>(), e.time, 1e-3) << e.level;
    EXPECT_EQ(row["bonus"], e.bonus) << e.level;
    EXPECT_EQ(row["rule"], e.rule) << e.level;
  }
}

TEST_F(LevelsCommand, TextTableWithBuiltInValuesByDefault) {
  auto r =
      RunTwinfall({"levels", "--from", "9", "--to", "11", "--data-dir", dir.path()}, dir.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto lines = Lines(r.out);
  // One heading line and three levels. No config is passed, so the built-in factor of 0.5 applies.
  ASSERT_EQ(lines.size(), 4u) << r.out;
  EXPECT_NE(lines[0].find("difficulty"), std::string::npos);
  EXPECT_NE(lines[1].find("Easy"), std::string::npos);
  EXPECT_NE(lines[1].find("174"), std::string::npos) << "348 x 0.5: " << lines[1];
  EXPECT_NE(lines[2].find("Hard"), std::string::npos);
  EXPECT_NE(lines[2].find("110"), std::string::npos);
}

TEST_F(LevelsCommand, WrongArgumentsExitWith2) {
  for (auto args : std::vector<std::vector<std::string>>{
           {"levels", "--from", "0"},
           {"levels", "--from", "5", "--to", "3"},
           {"levels", "--fails", "-1"},
           {"levels", "--to", "many"},
           {"levels", "--remote-config", dir.path() + "/none.json"}}) {
    args.push_back("--data-dir");
    args.push_back(dir.path());
    auto r = RunTwinfall(args, dir.path());
    // A crash can't pass for a refusal: RunTwinfall reports -1 for a child ended by a signal.
    EXPECT_EQ(r.exitCode, 2) << args[1] << " " << args[2] << ": " << r.out;
    EXPECT_FALSE(r.err.empty());
  }
}

}  // namespace
