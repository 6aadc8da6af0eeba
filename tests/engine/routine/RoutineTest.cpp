/*
 * Tests coroutines that a component starts and the scene resumes as frames are stepped. Time is
 * simulated at 60 frames a second, so each wait ends on a frame that can be worked out beforehand.
 * Most tests push frame numbers or markers into a shared list and compare it with the expected
 * order. They also cover what ends a routine early: a kill, its owner going away, or an exception.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Scene.h"
#include "tests/support/HeadlessWorld.h"

using namespace engine;

namespace {

class Host : public Component {};

// The members depend on their order: the world is built first, then the scene taken from it, then
// the host created in that scene.
class RoutineTest : public ::testing::Test {
 protected:
  testing_support::HeadlessWorld world;
  Scene& scene = world.scene();
  Host* host = scene.CreateGameObject("host")->AddComponent<Host>();
  std::vector<int> marks;  // frame numbers at which steps ran
};

// The seconds are copied into the coroutine's frame but the list is only referenced, so it must
// outlive the routine. The first mark is made during StartCoroutine, the second only if the wait
// completes.
Routine WaitThenMark(float seconds, std::vector<int>& marks) {
  marks.push_back(Time::frameCount());
  co_await WaitSeconds(seconds);
  marks.push_back(Time::frameCount());
}

TEST_F(RoutineTest, RunsToItsFirstWaitAtOnceAndResumesOnTheExactFrame) {
  world.StepFrames(3);  // frame 3
  host->StartCoroutine(WaitThenMark(0.5f, marks));
  EXPECT_EQ(marks, (std::vector<int>{3}));
  world.StepFrames(29);
  EXPECT_EQ(marks.size(), 1u);  // frame 32: 29/60 s have passed
  world.StepFrames(1);
  EXPECT_EQ(marks, (std::vector<int>{3, 33}));  // exactly 30 frames = 0.5 s later
}

TEST_F(RoutineTest, WaitKindsEndWhenTheirConditionHolds) {
  bool flag = false;
  // The captures live in the lambda object, not in the coroutine's frame, so the lambda needs a
  // name that lasts as long as the routine runs. Calling a temporary would leave the captures
  // dangling after the first wait.
  auto routine = [&]() -> Routine {
    co_await NextFrame();
    marks.push_back(Time::frameCount());
    co_await WaitUntil([&] { return flag; });
    marks.push_back(Time::frameCount());
    co_await WaitUntil([] { return true; });  // already true: no frame passes
    marks.push_back(Time::frameCount());
    co_await WaitRealSeconds(0.1f);
    marks.push_back(Time::frameCount());
  };
  host->StartCoroutine(routine());
  world.StepFrames(1);
  EXPECT_EQ(marks, (std::vector<int>{1}));
  world.StepFrames(4);
  // Set between frames 5 and 6, so the condition is first seen true on frame 6. The wait that is
  // already true adds a second 6, and 0.1 s is 6 frames, which gives 12.
  flag = true;
  world.StepFrames(1);
  EXPECT_EQ(marks, (std::vector<int>{1, 6, 6}));
  world.StepFrames(6);
  EXPECT_EQ(marks, (std::vector<int>{1, 6, 6, 12}));
}

TEST_F(RoutineTest, NestedRoutinesRunAsOneStepOfTheParent) {
  auto child = [&]() -> Routine {
    marks.push_back(10);
    co_await WaitSeconds(0.1f);
    marks.push_back(11);
  };
  auto parent = [&]() -> Routine {
    marks.push_back(1);
    // The parent stays suspended until the child has finished, not merely until its first wait;
    // that is why 11 comes before 2.
    co_await child();
    marks.push_back(2);
    co_await child();
    marks.push_back(3);
  };
  host->StartCoroutine(parent());
  world.AdvanceSeconds(0.5);
  EXPECT_EQ(marks, (std::vector<int>{1, 10, 11, 2, 10, 11, 3}));
}

TEST_F(RoutineTest, KilledRoutineNeverRunsItsContinuation) {
  RoutineHandle h = host->StartCoroutine(WaitThenMark(0.2f, marks));
  EXPECT_TRUE(h.IsRunning());
  // Five frames is short of the 12 that 0.2 s takes, so the kill lands in the middle of the wait.
  world.StepFrames(5);
  h.Kill();
  EXPECT_FALSE(h.IsRunning());
  world.AdvanceSeconds(1);
  EXPECT_EQ(marks.size(), 1u);
}

TEST_F(RoutineTest, RoutinesEndWithTheirOwner) {
  struct Case {
    const char* name;
    void (*end)(Scene&, Host*);
  } cases[] = {
      {"destroyed", [](Scene& s, Host* h) { s.Destroy(&h->gameObject()); }},
      {"deactivated", [](Scene&, Host* h) { h->gameObject().SetActive(false); }},
      {"stopped", [](Scene&, Host* h) { h->StopAllCoroutines(); }},
  };
  for (auto& c : cases) {
    Host* owner = scene.CreateGameObject(c.name)->AddComponent<Host>();
    marks.clear();
    owner->StartCoroutine(WaitThenMark(0.1f, marks));
    // The first mark was made at the start, so one mark after half a second means the wait never
    // completed.
    c.end(scene, owner);
    world.AdvanceSeconds(0.5);
    EXPECT_EQ(marks.size(), 1u) << c.name;
  }
  // A disabled component keeps its routines, as only deactivation ends them.
  marks.clear();
  host->StartCoroutine(WaitThenMark(0.1f, marks));
  host->SetEnabled(false);
  world.AdvanceSeconds(0.5);
  EXPECT_EQ(marks.size(), 2u);
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObject) {
  host->gameObject().SetActive(false);
  RoutineHandle h = host->StartCoroutine(WaitThenMark(0.1f, marks));
  EXPECT_FALSE(h.IsRunning());
  // Not even the part before the first wait runs.
  EXPECT_TRUE(marks.empty());
  EXPECT_EQ(world.logs().CountLevel(LogLevel::Error), 1);
}

TEST_F(RoutineTest, ARoutineCanStopItselfAndOthers) {
  RoutineHandle other = host->StartCoroutine(WaitThenMark(0.3f, marks));
  auto stopper = [&]() -> Routine {
    co_await WaitSeconds(0.1f);
    other.Kill();
    // The stopper is one of the host's own routines, so this ends the routine that is executing.
    // It isn't resumed after the wait that follows.
    host->StopAllCoroutines();
    co_await NextFrame();
    marks.push_back(-1);  // never reached
  };
  host->StartCoroutine(stopper());
  world.AdvanceSeconds(1);
  // The 0 is the first routine's opening mark on frame 0; its second was due at 0.3 s, well after
  // the kill at 0.1 s.
  EXPECT_EQ(marks, (std::vector<int>{0}));
}

TEST_F(RoutineTest, DelayCallFiresOnceAndCanBeKilled) {
  int fired = 0;
  scene.routines().DelayCall(host, 0.25f, [&] { ++fired; });
  // Adds 100 so that a killed call that still fired would show up as 101 instead of 1. The delay
  // of 0.25 s is 15 frames, hence nothing after 14.
  RoutineHandle killed = scene.routines().DelayCall(host, 0.25f, [&] { fired += 100; });
  killed.Kill();
  world.StepFrames(14);
  EXPECT_EQ(fired, 0);
  world.StepFrames(1);
  EXPECT_EQ(fired, 1);
  world.AdvanceSeconds(1);
  EXPECT_EQ(fired, 1);
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineWithALogLine) {
  auto thrower = [&]() -> Routine {
    // Waiting first makes the throw happen while a frame is stepped, not inside StartCoroutine.
    co_await NextFrame();
    throw std::runtime_error("boom");
  };
  host->StartCoroutine(thrower());
  world.StepFrames(3);
  EXPECT_TRUE(world.logs().ContainsSubstring("boom"));
  EXPECT_EQ(scene.routines().RunningCount(), 0);
}

}  // namespace
