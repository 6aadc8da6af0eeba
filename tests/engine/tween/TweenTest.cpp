/*
 * Checks easing curves, tweens, sequences and paths against hand-computed values by stepping a
 * headless world through a known number of frames. A frame lasts 1/60 s, so a 0.5 s tween needs 30
 * frames, and expected values follow from frames elapsed over frames needed. Creating a tween
 * changes nothing yet; stepping the world moves it, while Complete, Restart and Kill(true) act on
 * the value at once. The fixture tests each get a fresh world, scene, moving transform and float,
 * so no tween carries over from one test to the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "tests/support/HeadlessWorld.h"

using namespace engine;

namespace {

class TweenTest : public ::testing::Test {
 protected:
  // Declaration order matters here: members initialise top to bottom, the scene reference comes
  // from the world, and the transform is created in that scene.
  testing_support::HeadlessWorld world;
  Scene& scene = world.scene();
  Transform& tr = scene.CreateGameObject("mover")->transform();
  float value = 0;

  // The start is not passed in but read through the getter, so a later tween in the same test
  // continues from wherever the float then stands. The lambdas capture the fixture, not a copy of
  // the float.
  Tween FloatTo(float end, float duration) {
    return DOTween::To<float>([this] { return value; }, [this](const float& v) { value = v; }, end, duration);
  }
};

// The Back curves leave the 0 to 1 range: InBack at 0.5 gives 0.3377 - 0.4254, about -0.088, and
// OutBack mirrors it at about 1.088. The Circ inputs are picked for round roots: 1 - 0.36 is 0.64,
// whose root is 0.8.
TEST(Ease, MatchesTheFormulasAtSamplePoints) {
  struct Case {
    Ease ease;
    float t, expected;
  } cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::Unset, 0.5f, 0.75f},  // the default is OutQuad
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InSine, 0.5f, 1 - std::cos(PI / 4)},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InCirc, 0.6f, 1 - std::sqrt(1 - 0.36f)},
      {Ease::OutCirc, 0.4f, std::sqrt(1 - 0.36f)},
      {Ease::InBack, 0.5f, 2.70158f * 0.125f - 1.70158f * 0.25f},
      {Ease::OutBack, 0.5f, 1 + 2.70158f * -0.125f + 1.70158f * 0.25f},
  };
  for (auto& c : cases) EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease);
  // Whatever a curve does in between, it has to meet 0 and 1 at its ends, or a tween would jump at
  // its start or miss its target.
  for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::InBack, Ease::OutBack, Ease::InCirc, Ease::OutBounce}) {
    EXPECT_FLOAT_EQ(EaseValue(e, 0), 0);
    EXPECT_FLOAT_EQ(EaseValue(e, 1), 1);
  }
  EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1.0f);  // overshoots
}

TEST_F(TweenTest, StartsNextFrameAndLandsOnItsValuesAtKnownFrames) {
  int completions = 0;
  FloatTo(10, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  EXPECT_EQ(value, 0);
  world.StepFrames(15);
  EXPECT_NEAR(value, 5, 1e-4);
  // This makes 29 frames, one short of the end, so a completion fired a frame early would be
  // caught.
  world.StepFrames(14);
  EXPECT_EQ(completions, 0);
  world.StepFrames(1);  // 30 frames = 0.5 s
  EXPECT_FLOAT_EQ(value, 10);
  EXPECT_EQ(completions, 1);
  world.StepFrames(10);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(scene.tweens().ActiveCount(), 0);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
  DOMoveX(tr, 4, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
  world.StepFrames(10);
  tr.SetPosition({2, 0, 0});  // moved during the delay: the tween starts from here
  // 20 frames use up the rest of the delay and 15 run half of the move, from 2 towards 4, giving
  // 3. A start captured at creation would be 0 and give 2.
  world.StepFrames(20 + 15);
  EXPECT_NEAR(tr.position().x, 3, 1e-3);
}

TEST_F(TweenTest, YoyoAndRestartLoopsLandOnTheRightValues) {
  Tween yoyo = FloatTo(1, 0.5f).SetEase(Ease::Linear).SetLoops(4, LoopType::Yoyo);
  int steps = 0, done = 0;
  yoyo.OnStepComplete([&] { ++steps; }).OnComplete([&] { ++done; });
  world.StepFrames(30);
  EXPECT_FLOAT_EQ(value, 1);
  world.StepFrames(15);
  EXPECT_NEAR(value, 0.5f, 1e-4);  // on the way back
  world.StepFrames(15);
  EXPECT_NEAR(value, 0, 1e-4);
  world.StepFrames(60);
  EXPECT_NEAR(value, 0, 1e-4);  // four legs: there, back, there, back
  EXPECT_EQ(steps, 4);
  EXPECT_EQ(done, 1);

  float other = 0;
  DOTween::To<float>([&] { return other; }, [&](const float& v) { other = v; }, 2, 0.5f)
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Restart)
      .SetId("spin");
  // Seven full loops and half of the eighth: Restart begins each at 0 again, so the value is half
  // of 2. The loop count of -1 keeps the tween alive past any number of loops.
  world.StepFrames(30 * 7 + 15);
  EXPECT_NEAR(other, 1, 1e-3);
  EXPECT_TRUE(DOTween::IsTweeningById("spin"));
}

TEST_F(TweenTest, SequenceAppendJoinIntervalAndCallbacks) {
  std::vector<std::string> log;
  Sequence s = DOTween::NewSequence();
  s.Append(DOScale(tr, 5, 0.3f).SetEase(Ease::Linear).OnStart([&] { log.push_back("grow"); }))
      .Append(DOScale(tr, 1, 0.5f).SetEase(Ease::Linear).OnStart([&] { log.push_back("shrink"); }))
      .Join(DOMoveX(tr, 10, 0.5f).SetEase(Ease::Linear))
      .AppendInterval(0.2f)
      .AppendCallback([&] { log.push_back("callback"); })
      .InsertCallback(0.3f, [&] { log.push_back("at 0.3"); })
      .OnComplete([&] { log.push_back("done"); });
  // 0.3 + 0.5 + 0.2: the joined move shares the second step's time, and the callback inserted at
  // 0.3 adds no length.
  EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
  world.StepFrames(18);  // 0.3 s
  EXPECT_NEAR(tr.localScale().x, 5, 1e-4);
  EXPECT_NEAR(tr.position().x, 0, 1e-4);
  world.StepFrames(15);  // 0.55 s: half of the second step, started from 5
  EXPECT_NEAR(tr.localScale().x, 3, 1e-3);
  EXPECT_NEAR(tr.position().x, 5, 1e-3);
  world.StepFrames(27);  // 1.0 s
  EXPECT_NEAR(tr.localScale().x, 1, 1e-4);
  // The shrink step and the inserted callback both fall at 0.3 s; the step, added first, is
  // expected to log first.
  EXPECT_EQ(log, (std::vector<std::string>{"grow", "shrink", "at 0.3", "callback", "done"}));
}

TEST_F(TweenTest, KilledTweenNeverCompletes) {
  int completions = 0, kills = 0;
  Tween t = FloatTo(1, 0.2f).OnComplete([&] { ++completions; }).OnKill([&] { ++kills; });
  Tween d = DOTween::DelayedCall(0.1f, [&] { ++completions; });
  // Three frames are 0.05 s, so both the 0.2 s tween and the 0.1 s delayed call are still pending
  // when killed.
  world.StepFrames(3);
  t.Kill();
  d.Kill();
  world.AdvanceSeconds(1);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(kills, 1);
  EXPECT_FALSE(t.IsActive());
  t.Complete();  // on a dead handle: nothing
  EXPECT_EQ(completions, 0);

  // Kill with completion jumps to the end and completes once.
  Tween c = FloatTo(7, 1).OnComplete([&] { ++completions; });
  // No frame has been stepped since this tween was made, so the jump to 7 has to work on one that
  // has not yet moved.
  c.Kill(true);
  EXPECT_FLOAT_EQ(value, 7);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KillPauseAndPlayByIdOrTargetTouchOnlyThatIdOrTarget) {
  float a = 0, b = 0;
  // The float is captured by reference, so each tween drives the caller's own variable; the id
  // pointer is only used during the call.
  auto make = [](float& f, const char* id) {
    return DOTween::To<float>([&f] { return f; }, [&f](const float& v) { f = v; }, 1, 1).SetEase(Ease::Linear).SetId(id);
  };
  make(a, "ComboBar");
  make(b, "Other");
  world.StepFrames(6);
  EXPECT_EQ(DOTween::PauseById("ComboBar"), 1);
  world.StepFrames(6);
  // The paused tween keeps the 0.1 from its first 6 frames while the other reaches 12 frames, or
  // 0.2.
  EXPECT_NEAR(a, 0.1f, 1e-4);
  EXPECT_NEAR(b, 0.2f, 1e-4);
  EXPECT_EQ(DOTween::PlayById("ComboBar"), 1);
  world.StepFrames(6);
  EXPECT_NEAR(a, 0.2f, 1e-4);
  EXPECT_EQ(DOTween::KillById("Other"), 1);
  world.StepFrames(6);
  EXPECT_NEAR(b, 0.3f, 1e-4);
  EXPECT_TRUE(DOTween::IsTweeningById("ComboBar"));
  EXPECT_FALSE(DOTween::IsTweeningById("Other"));

  Transform& other = scene.CreateGameObject("other")->transform();
  DOMoveX(tr, 5, 1);
  DOMoveX(other, 5, 1);
  EXPECT_TRUE(DOTween::IsTweening(&tr));
  EXPECT_EQ(DOKill(tr), 1);
  EXPECT_FALSE(DOTween::IsTweening(&tr));
  EXPECT_TRUE(DOTween::IsTweening(&other));
}

TEST_F(TweenTest, TweenOfADestroyedObjectDiesSilently) {
  GameObject* go = scene.CreateGameObject("doomed");
  int completions = 0;
  DOMoveX(go->transform(), 3, 0.2f).OnComplete([&] { ++completions; });
  world.StepFrames(2);
  // The tween is 2 frames into its 12 and is never killed by hand; destroying its target must be
  // enough to remove it without completing.
  scene.Destroy(go);
  world.AdvanceSeconds(1);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(scene.tweens().ActiveCount(), 0);
}

TEST_F(TweenTest, CallbackMayStartAndKillTweens) {
  int second = 0;
  // The callback runs while the world is stepping, so it removes one tween and adds another in the
  // middle of an update. The 5 s move could not finish within the 0.5 s advanced, so its absence
  // below comes from the kill.
  FloatTo(1, 0.1f).OnComplete([&] {
    DOKill(tr);
    FloatTo(2, 0.1f).OnComplete([&] { ++second; });
  });
  DOMoveX(tr, 1, 5);
  world.AdvanceSeconds(0.5);
  EXPECT_FLOAT_EQ(value, 2);
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(DOTween::IsTweening(&tr));
}

TEST_F(TweenTest, RotationsToEulerRelativeAndFast) {
  tr.SetEulerAngles({0, 30, 0});
  // Relative adds 170 to the starting 30, so the end is 200 and the halfway point 30 + 85 = 115.
  // Taking the shorter way round to an absolute angle would give other values.
  DORotate(tr, {0, 170, 0}, 1, RotateMode::FastBeyond360).SetRelative().SetEase(Ease::Linear);
  world.StepFrames(30);
  EXPECT_NEAR(tr.eulerAngles().y, 115, 1e-2);
  world.StepFrames(30);
  EXPECT_NEAR(tr.eulerAngles().y, 200, 1e-2);

  tr.SetEulerAngles({30, 45, 10});
  DORotate(tr, {0, 45, 0}, 0.1f);  // stand upright, keep the heading
  world.StepFrames(6);
  Vec3 e = tr.eulerAngles();
  EXPECT_NEAR(e.x, 0, 1e-2);
  EXPECT_NEAR(e.y, 45, 1e-2);
  EXPECT_NEAR(e.z, 0, 1e-2);
}

TEST_F(TweenTest, PathPassesThroughItsWaypointsAndEndsOnTheLast) {
  tr.SetPosition({0, 0, -20});
  std::vector<Vec3> wps = {{0, 0, -20}, {1, 0, -8}, {10, 1, 0}};
  DOPath(tr, wps, 0.6f, PathType::CatmullRom, PathMode::Full3D, 10).SetEase(Ease::Linear);
  float minDistToMid = 1e9f;
  for (int i = 0; i < 36; ++i) {
    world.StepFrames(1);
    // Frames need not land exactly on the middle waypoint, so the closest approach is tracked and
    // compared with a tolerance.
    minDistToMid = std::min(minDistToMid, Vec3::Distance(tr.position(), wps[1]));
  }
  EXPECT_LT(minDistToMid, 0.6f);
  EXPECT_NEAR(tr.position().x, 10, 1e-4);
  EXPECT_NEAR(tr.position().y, 1, 1e-4);
  EXPECT_NEAR(tr.position().z, 0, 1e-4);

  // Positions are fractions of the total length, 3 + 4 = 7. At 5/7, five units are covered: three
  // along x to the corner, then two along z.
  TweenPath line({{0, 0, 0}, {3, 0, 0}, {3, 0, 4}}, PathType::Linear, 10);
  EXPECT_FLOAT_EQ(line.Length(), 7);
  EXPECT_NEAR(line.At(3.0f / 7).x, 3, 1e-4);
  EXPECT_NEAR(line.At(5.0f / 7).z, 2, 1e-4);
}

TEST_F(TweenTest, PunchSwingsAndReturnsToTheStart) {
  tr.SetLocalScale({1, 1, 1});
  DOPunchScale(tr, {0, 0.1f, 0}, 0.1f, 10, 1);
  float maxY = 1;
  // The punch ends where it began, so its swing shows only in the frames between; the peak is
  // collected over the six frames of its 0.1 s.
  for (int i = 0; i < 6; ++i) {
    world.StepFrames(1);
    maxY = std::max(maxY, tr.localScale().y);
  }
  EXPECT_GT(maxY, 1.02f);
  EXPECT_FLOAT_EQ(tr.localScale().y, 1);
  EXPECT_FLOAT_EQ(tr.localScale().x, 1);
}

TEST_F(TweenTest, CompleteJumpsToTheEndAndRestartGoesBack) {
  int completions = 0;
  // With auto-kill off the handle outlives completion, which is what lets Restart rewind it and
  // complete it a second time.
  Tween t = FloatTo(4, 1).SetAutoKill(false).OnComplete([&] { ++completions; });
  world.StepFrames(6);
  t.Complete();
  EXPECT_FLOAT_EQ(value, 4);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(t.IsActive());
  t.Restart();
  EXPECT_FLOAT_EQ(value, 0);
  world.StepFrames(60);
  EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, FloatAndDelayedCallHelpers) {
  std::vector<float> seen;
  DOTween::Float(3, 1, 0.1f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
  int fired = 0;
  DOTween::DelayedCall(0.2f, [&] { ++fired; });
  world.StepFrames(6);
  // One setter call per frame and none at creation: the first value is already a sixth of the way
  // from 3 to 1, the sixth is the end.
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_FLOAT_EQ(seen.back(), 1);
  EXPECT_NEAR(seen.front(), 3 - 2.0f / 6, 1e-4);
  // Eleven frames in total, one before the 0.2 s call is due on the twelfth.
  world.StepFrames(5);
  EXPECT_EQ(fired, 0);
  world.StepFrames(1);
  EXPECT_EQ(fired, 1);
}

}  // namespace
