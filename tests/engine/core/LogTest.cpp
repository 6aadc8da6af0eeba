/*
 * Checks the exact text the log prints, by pointing file descriptor 2 at a temporary file while
 * lines are logged and then reading that file back. A capture has to exist before the first log
 * call; Text ends it and puts stderr back, so it comes after the last one.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Whatever the log prints to stderr while it lives, with the console output switched on.
class StderrCapture {
 public:
  StderrCapture() {
    char name[] = "/tmp/twinfall-log-XXXXXX";
    int fd = mkstemp(name);
    path_ = name;
    // Text still buffered belongs to the old stderr and must leave before the descriptor changes.
    std::fflush(stderr);
    // Keeps the original stderr open, since dup2 closes what descriptor 2 referred to.
    saved_ = dup(2);
    dup2(fd, 2);
    close(fd);
    wasEnabled_ = Log::Enabled();
    Log::SetEnabled(true);
  }
  ~StderrCapture() {
    Restore();
    std::remove(path_.c_str());
  }
  std::string Text() {
    // Must come before Restore: a repeat count at the very end has no following line to push it
    // out, and after Restore it would miss the file.
    Log::Flush();
    Restore();
    std::ifstream in(path_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  void Restore() {
    // -1 marks a finished restore, so the destructor does nothing more after Text.
    if (saved_ < 0) return;
    Log::SetEnabled(wasEnabled_);
    std::fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
    saved_ = -1;
  }
  std::string path_;
  int saved_ = -1;
  bool wasEnabled_ = false;
};

TEST(Log, ARepeatedLineIsPrintedOnceWithItsCountAndListenersGetEveryCopy) {
  std::vector<std::string> heard;
  int id = Log::AddListener([&](LogLevel, const std::string& text) { heard.push_back(text); });
  StderrCapture capture;
  for (int i = 0; i < 20; ++i) Log::Info("ScreenScale - _ratioScale: 1");
  Log::Warning("ScreenScale - _ratioScale: 1");  // another level is another line
  Log::Error("Unable to save gameData");
  Log::Info("Too close");
  Log::Info("Too close");
  std::string text = capture.Text();
  // The listener refers to the local `heard`, so it must be gone before the test returns.
  Log::RemoveListener(id);
  EXPECT_EQ(text,
            "ScreenScale - _ratioScale: 1\n"
            "  (the line above came 19 more times)\n"
            "[warning] ScreenScale - _ratioScale: 1\n"
            "[error] Unable to save gameData\n"
            "Too close\n"
            "  (the line above came once more)\n");
  // 20 + 1 + 1 + 2 calls: listeners get the repeats that the console folds.
  EXPECT_EQ(heard.size(), 24u);
}

TEST(Log, ALineAfterAnotherIsPrintedAgain) {
  StderrCapture capture;
  Log::Info("Match");
  Log::Info("CheckAndMatch1");
  Log::Info("Match");
  EXPECT_EQ(capture.Text(), "Match\nCheckAndMatch1\nMatch\n");
}

}  // namespace
