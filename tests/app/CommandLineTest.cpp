// Hostile values on the command line: every number is taken whole and in range,
// or refused with a message naming the option; nothing is wrapped or cut.
#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/LevelsCommand.h"
#include "data/GameData.h"

#include <string>
#include <vector>

namespace {

// Puts a program name in front, because argv[0] is not an option. The pointers go into the local
// strings, which live until the parse has returned.
CommandLine Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "twinfall");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return CommandLine::Parse(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLineValues, WholeNumbersInRangeOrAnErrorNamingTheOption) {
  struct Case {
    const char* value;
    std::optional<long long> expected;  // none: refused
  } cases[] = {
      {"1", 1},
      {"1000000", 1000000},
      {"0", std::nullopt},
      {"1000001", std::nullopt},
      {"2147483648", std::nullopt},
      {"99999999999999999999", std::nullopt},  // past 64 bits: not wrapped
      {"-1", std::nullopt},
      {"+3", std::nullopt},
      {" 3", std::nullopt},
      {"3 ", std::nullopt},
      {"3x", std::nullopt},
      {"0x10", std::nullopt},
      {"1e3", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    CommandLine cl = Parse({"--count", c.value});
    std::string error;
    auto v = cl.IntegerIn("--count", 1, 1000000, &error);
    EXPECT_EQ(v, c.expected);
    if (c.expected) {
      EXPECT_TRUE(error.empty());
    } else {
      // The whole message is compared, with both bounds and the value as typed: "3x" must give
      // "--count expects a whole number from 1 to 1000000, got '3x'".
      EXPECT_EQ(error, std::string("--count expects a whole number from 1 to 1000000, got '") + c.value + "'");
    }
  }
}

TEST(CommandLineValues, NumbersAndRanges) {
  struct NumberCase {
    const char* value;
    // Both bounds belong to the range, so 0 and 1 pass while 1.0000001 does not. Exponents are
    // allowed here, unlike for whole numbers. NaN needs care in any range check, since it compares
    // false with either bound.
    std::optional<double> expected;
  } numbers[] = {{"0.25", 0.25}, {"1", 1.0},           {"0", 0.0},          {"1.0000001", std::nullopt},
                 {"-0.1", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt}, {"0.5x", std::nullopt},
                 {"1e-1", 0.1}, {"", std::nullopt}};
  for (const auto& c : numbers) {
    SCOPED_TRACE(c.value);
    std::string error;
    EXPECT_EQ(Parse({"--error-rate", c.value}).NumberIn("--error-rate", 0, 1, &error), c.expected);
    EXPECT_EQ(error.empty(), c.expected.has_value());
    if (!c.expected) {
      EXPECT_NE(error.find("--error-rate"), std::string::npos);
    }
  }
  // Both ends are inclusive, so 7-7 is a range of one, but 3-1 runs backwards and is refused. Each
  // end must also lie within the limits: 0-3 fails at the bottom and 1-1000001 at the top. For
  // refused rows first and last are unused.
  struct RangeCase {
    const char* value;
    bool ok;
    long long first, last;
  } ranges[] = {
      {"1-10", true, 1, 10},          {"7-7", true, 7, 7},           {"1-3x", false, 0, 0},
      {"3-1", false, 0, 0},           {"0-3", false, 0, 0},          {"1-", false, 0, 0},
      {"-3", false, 0, 0},            {"1--3", false, 0, 0},         {"5", false, 0, 0},
      {"99999999999-99999999999", false, 0, 0},                      {"1-1000001", false, 0, 0},
      {"2147483647-2147483647", false, 0, 0},
  };
  for (const auto& c : ranges) {
    SCOPED_TRACE(c.value);
    std::string error;
    auto r = Parse({"--levels", c.value}).RangeIn("--levels", 1, 1000000, &error);
    // This has to be an ASSERT, since the lines below dereference r when a range was expected.
    ASSERT_EQ(r.has_value(), c.ok);
    if (c.ok) {
      EXPECT_EQ(r->first, c.first);
      EXPECT_EQ(r->last, c.last);
    } else {
      EXPECT_NE(error.find("--levels expects A-B"), std::string::npos) << error;
    }
  }
}

TEST(CommandLineValues, FirstErrorIsKeptWhenSeveralOptionsAreRead) {
  CommandLine cl = Parse({"--from", "x", "--to", "y"});
  std::string error;
  // The results are ignored on purpose; only the shared error string counts. The first call fills
  // it for "x", and the second must neither replace nor extend it for "y". A command can thus read
  // several options and check the error once.
  cl.IntegerIn("--from", 1, 10, &error);
  cl.IntegerIn("--to", 1, 10, &error);
  EXPECT_NE(error.find("--from"), std::string::npos);
  EXPECT_EQ(error.find("--to"), std::string::npos);
}

// The commands refuse before they play or print anything.
TEST(CommandLineValues, CommandsRefuseHostileOptions) {
  // Each row keeps the bad value at index 3, which the trace below prints, so a new row needs at
  // least four arguments. The seed 18446744073709551617 is 2^64 + 1 and would become 1 if it
  // wrapped; the count 2147483648 is one more than a 32-bit int holds.
  struct Case {
    std::vector<std::string> args;
    const char* option;
  } cases[] = {
      {{"--headless", "--autoplay", "--levels", "1-3x"}, "--levels"},
      {{"--headless", "--autoplay", "--levels", "2147483647-2147483647"}, "--levels"},
      {{"--headless", "--autoplay", "--levels", "99999999999-99999999999"}, "--levels"},
      {{"--headless", "--autoplay", "--count", "2147483648"}, "--count"},
      {{"--headless", "--autoplay", "--count", "0"}, "--count"},
      {{"--headless", "--autoplay", "--skill", "0"}, "--skill"},
      {{"--headless", "--autoplay", "--error-rate", "1.5"}, "--error-rate"},
      {{"--headless", "--autoplay", "--seed", "-1"}, "--seed"},
      {{"--headless", "--autoplay", "--seed", "18446744073709551617"}, "--seed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[3]);
    testing::internal::CaptureStderr();
    // Exit code 2 stands for refused options, distinct from the 1 that a run returns when its
    // progress could not be saved.
    EXPECT_EQ(RunAutoplay(Parse(c.args)), 2);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.option), std::string::npos) << err;
  }
  // In the last row each number is valid by itself; only the pair is wrong, because 5 comes after
  // 4. These rows check just that the message mentions some option, not which one.
  for (std::vector<std::string> args : {std::vector<std::string>{"levels", "--from", "0"},
                                        {"levels", "--to", "2147483648"},
                                        {"levels", "--fails", "-1"},
                                        {"levels", "--from", "5", "--to", "4"}}) {
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunLevelsCommand(Parse(args)), 2) << args[1];
    testing::internal::GetCapturedStdout();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("--"), std::string::npos);
  }
}

}  // namespace
