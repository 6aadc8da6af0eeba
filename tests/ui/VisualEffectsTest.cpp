/*
 * These tests run UI effects frame by frame and judge them by what they leave on their objects:
 * size, scale, place, shine location, particle counts and pool parent. Random periods and places
 * are checked against ranges, while the shine cycle is checked to the exact frame. Most components
 * are stepped at least one frame before they are read, because their starting state is set up
 * there.
 */
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "engine/ui/ShinyEffect.h"
#include "foundation/GPoolManager.h"
#include "foundation/ParticleDespawner.h"
#include "tests/engine/ui/UiTestKit.h"
#include "ui/LightEffect.h"
#include "ui/ParticleHighlight.h"
#include "ui/ParticleMatchManager.h"
#include "ui/ShinyEffectLoop.h"
#include "ui/zembra/LightEffect.h"

#include <set>
#include <vector>

using namespace engine;

namespace {

class VisualEffectsTest : public ::testing::Test, public ui_test::UiWorld {
 protected:
  Canvas* canvas = MakeCanvas("Canvas");
  GameObject* root = &canvas->gameObject();

  // A sparkle graphic of 80 x 60 at (100, 50) of the canvas, with the effect T on it.
  template <class T>
  T* Sparkle(const std::string& name) {
    Image* img = MakeImage(name, root, {100, 50}, {80, 60});
    return img->gameObject().AddComponent<T>();
  }
  static Vec2 SizeOf(Component* c) { return c->gameObject().GetComponent<RectTransform>()->sizeDelta(); }
  static Vec2 PlaceOf(Component* c) { return c->gameObject().GetComponent<RectTransform>()->anchoredPosition(); }
};

TEST_F(VisualEffectsTest, ALoopingSparklePopsOnlyWhileItsCanvasIsEnabled) {
  auto* sparkle = Sparkle<LightEffect>("sparkle");
  world.StepFrames(1);
  // The first frame collapses the graphic to nothing and keeps its own size in originalDeltaSize,
  // from which later pops are sized.
  EXPECT_EQ(SizeOf(sparkle), Vec2(0, 0));
  EXPECT_EQ(sparkle->originalDeltaSize, Vec2(80, 60));
  EXPECT_GE(sparkle->loopTime, 2.0f);
  EXPECT_LE(sparkle->loopTime, 3.0f);
  EXPECT_LE(sparkle->timeCounter, sparkle->loopTime);

  // A disabled canvas: nothing counts, nothing shows.
  canvas->SetEnabled(false);
  // The five seconds that follow are longer than the longest period of 3 s, so a counter that
  // still ran would have changed or popped.
  float counter = sparkle->timeCounter;
  world.AdvanceSeconds(5);
  EXPECT_EQ(sparkle->timeCounter, counter);
  EXPECT_EQ(SizeOf(sparkle), Vec2(0, 0));

  // Enabled: within one period it pops inside its disc at a size in [0.5, 1] of its own,
  // grows for 0.7 s, shrinks for 0.7 s, and pops again a period later.
  canvas->SetEnabled(true);
  float biggest = 0;
  int pops = 0;
  // A pop is recognised by its new random place, since the graphic stays put while it grows and
  // shrinks.
  Vec2 last = PlaceOf(sparkle);
  // Seven seconds hold at least two periods of 3 s and at most four starts with periods of 2 s,
  // hence the bounds on pops below.
  for (int i = 0; i < 60 * 7; ++i) {
    world.StepFrames(1);
    Vec2 size = SizeOf(sparkle);
    biggest = std::max(biggest, size.x);
    // Sizes near zero are skipped to keep the division meaningful; 60 / 80 gives the 0.75.
    if (size.x > 1) {
      EXPECT_NEAR(size.y / size.x, 0.75f, 1e-3f) << "it keeps its shape";
    }
    if (PlaceOf(sparkle) != last) {
      ++pops;
      last = PlaceOf(sparkle);
      EXPECT_LE(Vec2::Distance(last, {100, 50}), 50 + 1e-3f);
    }
  }
  EXPECT_GE(pops, 2);
  EXPECT_LE(pops, 4);
  // The peak width lies between half and all of the 80 units: 40 to 80.
  EXPECT_GE(biggest, 40 - 1e-3f);
  EXPECT_LE(biggest, 80 + 1e-3f);
}

TEST_F(VisualEffectsTest, SparklesPlacedTogetherDoNotPopInStep) {
  std::vector<LightEffect*> sparkles;
  for (int i = 0; i < 4; ++i) sparkles.push_back(Sparkle<LightEffect>("sparkle" + std::to_string(i)));
  world.StepFrames(1);
  // Sets drop duplicates, so four entries mean that no two sparkles share a period or a phase.
  std::set<float> periods, phases;
  for (LightEffect* s : sparkles) {
    periods.insert(s->loopTime);
    phases.insert(s->timeCounter);
  }
  EXPECT_EQ(periods.size(), 4u);
  EXPECT_EQ(phases.size(), 4u);
}

TEST_F(VisualEffectsTest, TheFrameworkSparklePopsByScaleUpAndRightOfHome) {
  auto* sparkle = Sparkle<ZembraLibs::LightEffect>("sparkle");
  world.StepFrames(1);
  // This variant hides by scale instead of size, which is why the size check at the end expects 80
  // x 60 untouched.
  EXPECT_EQ(sparkle->transform().localScale(), Vec3(0, 0, 0));
  EXPECT_GE(sparkle->loopTime, 2.0f);
  float biggest = 0;
  Vec2 popAt = PlaceOf(sparkle);
  for (int i = 0; i < 60 * 4; ++i) {
    world.StepFrames(1);
    biggest = std::max(biggest, sparkle->transform().localScale().x);
    // Frames spent at home are passed over, so popAt keeps the latest place away from it.
    if (PlaceOf(sparkle) != Vec2(100, 50)) popAt = PlaceOf(sparkle);
  }
  // Somewhere in the square [0, 15] x [0, 15] from home; up to its scale and back to 0.
  EXPECT_GE(popAt.x, 100);
  EXPECT_LE(popAt.x, 115);
  EXPECT_GE(popAt.y, 50);
  EXPECT_LE(popAt.y, 65);
  EXPECT_GE(biggest, 0.5f - 1e-3f);
  EXPECT_LE(biggest, 1 + 1e-3f);
  EXPECT_EQ(SizeOf(sparkle), Vec2(80, 60)) << "its size is left alone";
}

TEST_F(VisualEffectsTest, ALoopingShineSweepsEveryThreeAndAHalfSecondsOnceHoweverOftenItIsPlayed) {
  Image* coin = MakeImage("coin", root, {0, 0}, {100, 100});
  GameObject* shineObject =
      &MakeRect("shine", &coin->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->gameObject();
  auto* shine = shineObject->AddComponent<ShinyEffect>();
  auto* loop = shineObject->AddComponent<ShinyEffectLoop>();
  loop->PlayAnimation();
  // Twenty frames move the shine away from its start, so the second play shows up as a drop in
  // location at frame 1.
  world.StepFrames(20);
  float previous = shine->location;
  loop->PlayAnimation();  // again: the cycle restarts, it does not double
  std::vector<int> sweepStarts;
  // Eight seconds are 480 frames and the third repeat would come at 630, outside the window. A
  // first cycle left running would be 20 frames ahead and add sweeps near 190 and 400.
  for (int frame = 1; frame <= 60 * 8; ++frame) {
    world.StepFrames(1);
    if (shine->location < previous) sweepStarts.push_back(frame);  // back to the start: a new sweep
    previous = shine->location;
  }
  // The second play starts a sweep at once (it moves from the next frame on), then one
  // every 3.5 s: at 210 and 420 frames.
  EXPECT_EQ(sweepStarts, (std::vector<int>{1, 210, 420}));
  EXPECT_TRUE(loop->isLooping());
  loop->StopAnimation();
  // The last sweep began at frame 420, a second before the stop, and is over after this wait.
  world.AdvanceSeconds(1.6);
  EXPECT_FALSE(shine->isPlaying());
  world.AdvanceSeconds(4);
  EXPECT_FALSE(shine->isPlaying()) << "no sweep after the stop";
}

TEST_F(VisualEffectsTest, AMatchBurstIsLentByThePoolAndGivesItselfBackWhenItEnds) {
  auto* manager = scene.CreateGameObject("ParticleMatchManager")->AddComponent<ParticleMatchManager>();
  world.StepFrames(1);
  ASSERT_EQ(manager->particles.size(), 1u);
  GameObject* first = manager->PlayParticle({1.5f, 0.2f, -2});
  ASSERT_NE(first, nullptr);
  // The x and z of the request are kept, but its y of 0.2 is replaced by 3.
  EXPECT_EQ(first->transform().position(), Vec3(1.5f, 3, -2)) << "at the meeting height";
  auto* ps = first->GetComponent<ParticleSystem>();
  ASSERT_NE(ps, nullptr);
  world.StepFrames(2);
  EXPECT_GT(ps->particleCount(), 0);
  // Overlapping bursts each get a copy of their own.
  GameObject* second = manager->PlayParticle({-1, 0, 0});
  EXPECT_NE(second, first);
  int frames = 0;
  // The limit of 120 frames lets a burst that never returns fail the test instead of hanging it.
  while (first->activeSelf() && frames < 120) {
    world.StepFrames(1);
    ++frames;
  }
  EXPECT_FALSE(first->activeSelf()) << "back in the pool when its last particle died";
  // A copy returned within the first half second would have been cut short.
  EXPECT_GT(frames, 30);
  EXPECT_EQ(first->transform().parent(), &GPoolManager::I()->transform());
  // The second burst ends in this time too, so the pool may lend either copy next.
  world.AdvanceSeconds(2);
  // The next burst reuses a returned copy: nothing new is made.
  GameObject* third = manager->PlayParticle({0, 0, 0});
  EXPECT_TRUE(third == first || third == second);
  // Requests are counted, not copies: three bursts came from two objects.
  EXPECT_EQ(manager->playedCount(), 3);
}

TEST_F(VisualEffectsTest, TheHighlightMarkerPlaysUnderAPointAndHides) {
  auto* marker = scene.CreateGameObject("ParticleHighlight")->AddComponent<ParticleHighlight>();
  // Set before the first frame; it later replaces the y given to SetPosition, so 0.5 becomes
  // -0.55.
  marker->height = -0.55f;
  world.StepFrames(1);
  ASSERT_NE(marker->particle.get(), nullptr);
  EXPECT_FALSE(marker->showing());
  marker->SetPosition({2, 0.5f, -1});
  marker->Show();
  world.StepFrames(30);
  EXPECT_TRUE(marker->showing());
  EXPECT_EQ(marker->position(), Vec3(2, -0.55f, -1));
  EXPECT_GT(marker->particle->particleCount(), 0);
  marker->Hide();
  EXPECT_FALSE(marker->showing());
  // Hiding pauses the particles and leaves the marker's object active, so a later lookup can still
  // find it.
  EXPECT_TRUE(marker->particle->isPaused());
  EXPECT_TRUE(marker->gameObject().activeSelf()) << "the singleton's own object stays findable";
}

}  // namespace
