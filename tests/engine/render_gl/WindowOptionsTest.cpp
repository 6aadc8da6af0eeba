/*
 * Checks the command-line parser for the window: known options fill a struct, unknown arguments
 * are handed on in their order, and a bad value makes the parse fail with a message. A small
 * helper turns a list of strings into the argc and argv form the parser takes.
 */
#include <gtest/gtest.h>

#include "engine/app/backend/WindowOptions.h"

#include <string>
#include <vector>

using engine::WindowOptions;

namespace {

bool Parse(std::vector<std::string> args, WindowOptions& out, std::vector<std::string>& rest,
           std::string& error) {
  // The program name takes slot 0, as in a real argv. It goes in before any pointer is taken,
  // because inserting moves the strings.
  args.insert(args.begin(), "twinfall");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return WindowOptions::Parse(static_cast<int>(argv.size()), argv.data(), out, rest, error);
}

TEST(WindowOptions, ReadsItsOptionsAndLeavesTheRest) {
  WindowOptions o;
  std::vector<std::string> rest;
  std::string error;
  ASSERT_TRUE(Parse({"--device", "notch", "--headless", "--size", "720x1280", "--screenshot", "a.png",
                     "--after", "2.5", "--seed", "42", "--msaa", "0", "--no-vsync", "--fps", "30", "--levels", "1-3"},
                    o, rest, error))
      << error;
  EXPECT_EQ(o.device, "notch");
  EXPECT_EQ(o.width, 720);
  EXPECT_EQ(o.height, 1280);
  EXPECT_EQ(o.screenshotPath, "a.png");
  EXPECT_DOUBLE_EQ(o.screenshotAfter, 2.5);
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.msaaSamples, 0);
  EXPECT_FALSE(o.vsync);
  EXPECT_DOUBLE_EQ(o.maxFps, 30);
  // An unknown option keeps its own value beside it, and one standing between known options
  // doesn't stop the parse.
  EXPECT_EQ(rest, (std::vector<std::string>{"--headless", "--levels", "1-3"}));
}

TEST(WindowOptions, RejectsBadValues) {
  // Covers missing values, malformed or zero sizes, trailing text, negative numbers, and numbers
  // out of range or not finite.
  const std::vector<std::vector<std::string>> bad = {
      {"--device", "watch"},    {"--device"},      {"--size", "720"},   {"--size", "0x100"},
      {"--size", "720x1280x3"}, {"--after", "-1"}, {"--after", "soon"}, {"--after", "nan"},
      {"--seed", "-3"},         {"--msaa", "64"},  {"--screenshot"},      {"--fps", "0"},
      {"--fps", "fast"},        {"--fps", "inf"},  {"--fps", "5000"}};
  for (const auto& args : bad) {
    WindowOptions o;
    std::vector<std::string> rest;
    std::string error;
    EXPECT_FALSE(Parse(args, o, rest, error)) << args[0] << (args.size() > 1 ? " " + args[1] : "");
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
