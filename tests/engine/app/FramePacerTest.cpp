#include <gtest/gtest.h>

#include "engine/app/FramePacer.h"
#include "engine/app/Letterbox.h"

#include <limits>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr double NEVER = std::numeric_limits<double>::infinity();

// A native loop on a simulated clock: each frame takes `work` seconds, then the loop
// sleeps until the pacer's next frame. Returns the frames run in `seconds`.
int FramesIn(FramePacer& pacer, double seconds, double work, bool drew, double neededIn, double& clock) {
  int frames = 0;
  const double end = clock + seconds;
  while (clock < end) {
    double start = clock;
    clock += work;
    pacer.FrameDone(start, drew, neededIn);
    ++frames;
    clock = std::max(clock, pacer.nextFrameAt());
  }
  return frames;
}

TEST(FramePacer, FramesNeverOutrunTheCapAndSlowOnesDoNotBurst) {
  struct Case {
    const char* what;
    double cap, work;
    int expected;  // frames in 10 s
  };
  const std::vector<Case> cases = {
      {"fast frames at the 60 Hz default", 0, 0.002, 600},
      {"a 144 Hz display", 144, 0.002, 1440},
      {"--fps 30", 30, 0.002, 300},
      {"frames slower than the cap run back to back", 60, 0.025, 400},
  };
  for (const Case& c : cases) {
    FramePacer pacer;
    pacer.SetMaxRate(c.cap);
    double clock = 100;
    int frames = FramesIn(pacer, 10, c.work, true, 0, clock);
    EXPECT_NEAR(frames, c.expected, 1) << c.what;
    EXPECT_FALSE(pacer.idle()) << c.what;
  }
}

TEST(FramePacer, AStillSceneSettlesThenRunsAtTheIdlePaceOrItsNextTimer) {
  FramePacer pacer;
  double clock = 0;
  // Still, nothing drawn: a settling half second at the cap, then the idle pace.
  int settling = FramesIn(pacer, FramePacer::SETTLE_TIME, 0.001, false, NEVER, clock);
  EXPECT_NEAR(settling, 30, 1);
  int idle = FramesIn(pacer, 10, 0.001, false, NEVER, clock);
  EXPECT_TRUE(pacer.idle());
  EXPECT_NEAR(idle, 10 / FramePacer::IDLE_INTERVAL, 2);

  // A timer 20 ms away is met on time.
  pacer.FrameDone(clock, false, 0.020);
  EXPECT_NEAR(pacer.nextFrameAt() - clock, 0.020, 1e-9);
  clock = pacer.nextFrameAt();
  // A new picture (a countdown's text) is followed by a frame at the cap, still idle.
  pacer.FrameDone(clock, true, NEVER);
  EXPECT_NEAR(pacer.nextFrameAt() - clock, 1.0 / 60, 1e-9);
  EXPECT_TRUE(pacer.idle());
  // Input wakes it: the next frame one interval after the last, and a new settling time.
  clock += 0.040;
  pacer.Wake(clock);
  EXPECT_FALSE(pacer.idle());
  EXPECT_DOUBLE_EQ(pacer.nextFrameAt(), clock);
  // Something moving ends the idle pace at once.
  pacer.FrameDone(clock, false, 0);
  EXPECT_FALSE(pacer.idle());
  EXPECT_NEAR(pacer.nextFrameAt() - clock, 1.0 / 60, 1e-9);
}

TEST(Letterbox, GameAspectsFillTheWindowOthersGetBars) {
  struct Case {
    int w, h;
    Letterbox::Area expected;
  };
  const std::vector<Case> cases = {
      {540, 960, {0, 0, 540, 960}},       // 9:16
      {360, 840, {0, 0, 360, 840}},       // 9:21 exactly
      {600, 800, {0, 0, 600, 800}},       // 3:4 exactly
      {360, 1150, {0, 155, 360, 840}},    // narrower than 9:21: letterbox
      {360, 1151, {0, 155, 360, 840}},    // an odd pixel goes to the top bar
      {900, 700, {187, 0, 525, 700}},     // wider than 3:4: pillarbox
      {1280, 800, {340, 0, 600, 800}},
      {1, 1, {0, 0, 1, 1}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Letterbox::Fit(c.w, c.h), c.expected) << c.w << "x" << c.h;
}

}  // namespace
