/*
 * Starts the program with the display variables taken out of the environment and checks both
 * outcomes: a windowed start must stop with exit code 4 and a single line of error text, while a
 * headless one must still clear level 1. Each test creates its guard object before the run, since
 * the variables come back when that object goes out of scope.
 */
#include <gtest/gtest.h>

#include "tests/core/levels/support/RunTwinfall.h"
#include "tests/support/HeadlessWorld.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using testing_support::RunTwinfall;

namespace {

// The environment of a machine without a screen, for as long as it lives.
class NoDisplay {
 public:
  NoDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
      const char* v = std::getenv(name);
      // Copied before the unset, because getenv points into the environment itself. An unset
      // variable is kept as nullopt and stays unset afterwards, while an empty one comes back
      // empty.
      saved_.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
      unsetenv(name);
    }
  }
  ~NoDisplay() {
    for (auto& [name, value] : saved_)
      if (value) setenv(name.c_str(), value->c_str(), 1);
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

TEST(NoDisplay, WindowOptionsSayThereIsNoDisplayAndLeaveTheDataAlone) {
  testing_support::TempDir scratch;
  NoDisplay none;
  const std::string data = scratch.path() + "/data";
  for (std::vector<std::string> args : {std::vector<std::string>{"--level", "10"}, {"--size", "540x960"}, {}}) {
    // Appended even to the empty list, so args[0] in the message below exists: there it is
    // "--data-dir".
    args.insert(args.end(), {"--data-dir", data});
    auto r = RunTwinfall(args, scratch.path());
    EXPECT_EQ(r.exitCode, 4) << args[0];
    EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line: " << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_FALSE(Exists(data)) << "nothing was played, nothing stored";
  }
}

TEST(NoDisplay, HeadlessRunsWithoutOne) {
  testing_support::TempDir scratch;
  NoDisplay none;
  auto r = RunTwinfall({"--headless", "--autoplay", "--levels", "1-1", "--data-dir", scratch.path() + "/data"},
                       scratch.path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("level 1: cleared"), std::string::npos) << r.out;
}

}  // namespace
