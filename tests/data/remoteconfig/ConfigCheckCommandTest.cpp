/*
 * Runs the config check command through RunTwinfall on JSON documents written to a temporary
 * folder, then compares the exit code and the printed lines. The expected code is 0 when the
 * values are accepted, 1 when some are rejected, and 2 when the document cannot be used or the
 * arguments are wrong. Reports on values are read from r.out, complaints about the document or the
 * arguments from r.err.
 */
#include <gtest/gtest.h>

#include "tests/core/levels/support/RunTwinfall.h"
#include "tests/support/HeadlessWorld.h"

#include <fstream>

using testing_support::Lines;
using testing_support::RunTwinfall;

namespace {

class ConfigCheckCommand : public ::testing::Test {
 protected:
  std::string Write(const std::string& text, const std::string& name = "remote.json") {
    std::string path = dir.path() + "/" + name;
    // The stream is a temporary, so the text is flushed and closed at the end of this statement,
    // before the command opens the path.
    std::ofstream(path, std::ios::trunc) << text;
    return path;
  }
  bool HasLine(const std::string& out, const std::string& start) {
    // A line matches only from its first character, so leading spaces in an expected text count,
    // while whatever follows it is left open.
    for (const auto& line : Lines(out))
      if (line.rfind(start, 0) == 0) return true;
    return false;
  }
  testing_support::TempDir dir;
};

TEST_F(ConfigCheckCommand, AGoodDocumentShowsEveryEffectiveValue) {
  auto r =
      RunTwinfall({"config", "check", Write(R"({"CoinToContinue": 150, "OptionLevelFail": "3|20|1",
      "CustomLevel": "{\"level\": {\"from20\": {\"count\": [70], \"time\": [100]}}}"})")},
                  dir.path());
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_TRUE(HasLine(r.out, "CoinToContinue: 150 (from the file)")) << r.out;
  EXPECT_TRUE(HasLine(r.out, "OptionLevelFail: 3|20|1 (from the file)")) << r.out;
  EXPECT_TRUE(HasLine(r.out, "PercentTimeLevel: 0.5 (built-in default)")) << r.out;
  EXPECT_TRUE(HasLine(r.out, "CustomLevel: rule set of 2 nodes (from the file)")) << r.out;
  EXPECT_TRUE(HasLine(r.out, "derived: minLevelFailCount 3, bonusTime 20, enableSkip 1")) << r.out;
  EXPECT_TRUE(HasLine(r.out, "ok: every value is accepted")) << r.out;
  EXPECT_EQ(Lines(r.out).size(), 12u + 3u)
      << r.out;  // every key, derived values, relief rows, verdict
}

TEST_F(ConfigCheckCommand, RejectedValuesAreNamedAndFailTheCheck) {
  auto r = RunTwinfall({"config", "check", Write(R"({"CoinToContinue": -5, "RepeatObject": "1;3",
      "OptionLimitVideoContinue": 3, "PercentTimeLevel": 1.5, "Colour": "blue",
      "CustomLevel": "{\"level\": {\"from20\": {\"count\": \"70;x\"}}}"})")},
                       dir.path());
  EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
  EXPECT_TRUE(HasLine(
      r.out, "CoinToContinue: REJECTED -5: not a price from 0 to 2147483647; the game uses 100"))
      << r.out;
  EXPECT_TRUE(HasLine(r.out, "RepeatObject: REJECTED 1;3:")) << r.out;
  EXPECT_TRUE(HasLine(r.out, "OptionLimitVideoContinue: REJECTED 3:")) << r.out;
  EXPECT_TRUE(HasLine(r.out, "PercentTimeLevel: 1.5 (from the file)")) << r.out;
  // One bad piece gives two lines: 'x' is refused as a count, and the from20 entry is then dropped
  // because the document gives it no time.
  EXPECT_TRUE(HasLine(
      r.out, "  CustomLevel REJECTED: CustomLevel from20 : count piece 'x' is not a number"))
      << r.out;
  EXPECT_TRUE(HasLine(
      r.out, "  CustomLevel REJECTED: CustomLevel from20 rejected because ArrayTimes is empty"))
      << r.out;
  EXPECT_TRUE(HasLine(r.out, "Colour: ignored (not a key the game reads)")) << r.out;
  // Five matches the three rejected keys plus the two CustomLevel lines; the accepted 1.5 and the
  // ignored Colour add nothing.
  EXPECT_TRUE(HasLine(r.out, "5 value(s) rejected")) << r.out;
}

TEST_F(ConfigCheckCommand, UnusableDocumentsAndWrongUseExitWith2) {
  // The documents are written while this table is built, before the first run, so each needs its
  // own file name.
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"config", "check", Write("{\"CoinToContinue\": ", "cut.json")}, "not valid JSON"},
      {{"config", "check", Write("[1, 2]", "array.json")}, "not a JSON object"},
      {{"config", "check", dir.path() + "/missing.json"}, "cannot read"},
      {{"config", "check"}, "usage"},
      {{"config", "show", "x"}, "usage"},
  };
  for (const auto& c : cases) {
    auto r = RunTwinfall(c.args, dir.path());
    EXPECT_EQ(r.exitCode, 2) << c.args.back() << ": " << r.out << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

}  // namespace
