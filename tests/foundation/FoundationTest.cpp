/*
 * Runs the foundation classes against a headless world, which the tests step frame by frame
 * instead of waiting for real time. The pool tests follow copies of a template from Spawn to
 * Despawn and back, and read the world's log for refused calls. The singleton tests compare object
 * counts before and after access to tell creating from finding. The timer and the polling pool
 * depend on frames passing, so their results hold only for the steps made in between.
 */
#include <gtest/gtest.h>

#include "foundation/GPoolManager.h"
#include "foundation/MonoSingleton.h"
#include "foundation/PollingPool.h"
#include "foundation/Singleton.h"
#include "foundation/SingletonMono.h"
#include "foundation/Timer.h"
#include "foundation/Utilities.h"
#include "tests/support/HeadlessWorld.h"

using namespace engine;

namespace {

// Members initialise in declaration order, which matters here: the world must exist before its
// scene is taken, the template created and the pool manager fetched.
class PoolTest : public ::testing::Test {
 protected:
  testing_support::HeadlessWorld world;
  Scene& scene = world.scene();
  GameObject* coin = scene.CreateTemplate("Coin");
  GPoolManager& pool = *GPoolManager::I();
};

TEST_F(PoolTest, SpawnHandsOutActiveRootCopiesNamedAfterTheTemplate) {
  GameObject* holder = scene.CreateGameObject("holder");
  GameObject* a = pool.Spawn(coin);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->name(), "Coin");
  EXPECT_TRUE(a->activeInHierarchy());
  // Moved under another parent so that Despawn has to bring the copy back below the pool and the
  // next Spawn has to detach it again.
  a->transform().SetParent(&holder->transform());
  pool.Despawn(a);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(a->transform().parent(), &pool.transform());
  GameObject* again = pool.Spawn(coin);
  EXPECT_EQ(again, a);  // the very object, active and without a parent
  EXPECT_TRUE(again->activeInHierarchy());
  EXPECT_EQ(again->transform().parent(), nullptr);
}

TEST_F(PoolTest, UnknownAndNullObjectsAreReportedAndLeftAlone) {
  GameObject* stranger = scene.CreateGameObject("stranger");
  pool.Despawn(stranger);
  EXPECT_TRUE(world.logs().Contains("Unknown Despawn Object"));
  EXPECT_TRUE(stranger->activeSelf());

  world.logs().Clear();
  GameObject* a = pool.Spawn(coin);
  pool.Despawn(a);
  pool.Despawn(a);  // twice
  // The first Despawn succeeds without a message, so the single entry comes from the second.
  EXPECT_EQ(world.logs().Count("Unknown Despawn Object"), 1);

  GameObject* gem = scene.CreateTemplate("Gem");
  pool.DespawnAll(gem);  // never spawned
  // The log was not cleared since the last count, so this call adds one to the earlier one.
  EXPECT_EQ(world.logs().Count("Unknown Despawn Object"), 2);

  EXPECT_EQ(pool.Spawn(nullptr), nullptr);
  pool.Despawn(nullptr);
  pool.DespawnAll(nullptr);
  EXPECT_TRUE(world.logs().Contains("Error Unable Spawn null Object"));
  EXPECT_EQ(world.logs().Count("Error Unable Despawn null Object"), 2);
}

TEST_F(PoolTest, DespawnAllLeavesTheCopiesStackedLastGivenBackFirst) {
  GameObject* a = pool.Spawn(coin);
  GameObject* b = pool.Spawn(coin);
  pool.DespawnAll(coin);
  ASSERT_EQ(pool.pools().size(), 1u);
  EXPECT_EQ(pool.pools()[0]->pooledCount(), 2u);
  EXPECT_EQ(pool.pools()[0]->spawnedCount(), 0u);
  EXPECT_EQ(pool.Spawn(coin), b);  // b went back last
  EXPECT_EQ(pool.Spawn(coin), a);
  // Both copies are out again by now, so this call has something to take back.
  pool.DespawnEverything();
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
}

TEST_F(PoolTest, ACopyDestroyedWhilePooledIsReplacedByANewPool) {
  GameObject* a = pool.Spawn(coin);
  pool.Despawn(a);
  scene.Destroy(a);
  world.StepFrames(1);
  GameObject* fresh = pool.Spawn(coin);
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->activeInHierarchy());
  // The pool whose copy was destroyed stays in the list beside its replacement, hence two.
  EXPECT_EQ(pool.pools().size(), 2u);
}

// Each type passes itself as the template argument and so gets an instance of its own.
class Manager : public Pelorin::SingletonMono<Manager> {};
class Optional : public MonoSingleton<Optional> {};
struct Plain : Pelorin::Singleton<Plain> {
  int uses = 0;
};

TEST(Singletons, SingletonMonoCreatesOneNamedObjectMonoSingletonOnlyFinds) {
  testing_support::HeadlessWorld world;
  size_t before = world.scene().ObjectCount();
  Manager* m = Manager::I();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->gameObject().name(), "[@Manager]");
  EXPECT_EQ(Manager::instance(), m);
  EXPECT_EQ(world.scene().ObjectCount(), before + 1);

  // A lookup with no component in the scene gives null and leaves the object count as it was.
  EXPECT_EQ(Optional::instance(), nullptr);
  EXPECT_EQ(world.scene().ObjectCount(), before + 1);
  auto* o = world.scene().CreateGameObject("opt")->AddComponent<Optional>();
  EXPECT_EQ(Optional::I(), o);

  Plain::I()->uses++;
  EXPECT_EQ(Plain::instance()->uses, 1);
}

TEST(Singletons, ANewSceneGetsItsOwnInstance) {
  Manager* first;
  {
    testing_support::HeadlessWorld world;
    first = Manager::I();
    EXPECT_NE(first, nullptr);
  }
  testing_support::HeadlessWorld world;
  Manager* second = Manager::I();
  ASSERT_NE(second, nullptr);
  // Compared by scene, not with the first pointer: that world is gone, and a new object may land
  // on the same address.
  EXPECT_EQ(&second->scene(), &world.scene());
}

TEST(Timer, FirstPeriodEndsAfterATenthThenEveryPeriod) {
  testing_support::HeadlessWorld world;
  ZembraLibs::Timer timer(0.5f);
  // Counts frames until the limit, stepping the world before each Update so the timer sees a new
  // frame. The cap of 1000 ends the loop if the limit never comes.
  auto framesToLimit = [&] {
    int frames = 0;
    while (!timer.IsReachLimitTime() && frames < 1000) {
      world.StepFrames(1);
      timer.Update();
      ++frames;
    }
    return frames;
  };
  // Three frames for 0.05 s and thirty for 0.5 s both mean 1/60 s a frame.
  EXPECT_EQ(framesToLimit(), 3);  // 0.05 s
  timer.Reset();
  EXPECT_EQ(framesToLimit(), 30);  // 0.5 s
  timer.SetFull();
  EXPECT_TRUE(timer.IsReachLimitTime());
}

TEST(Utilities, LettersColoursUrlsAndMatrices) {
  using ZembraLibs::Utilities;
  struct {
    // Letters count from 1 with no zero digit: 52 = 1*26 + 26 gives "AZ", 703 = 1*676 + 1*26 + 1
    // gives "AAA". Zero and negatives give an empty string.
    int in;
    const char* out;
  } letters[] = {{0, ""}, {-3, ""}, {1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {703, "AAA"}};
  for (auto& c : letters) EXPECT_EQ(Utilities::IntToLetters(c.in), c.out) << c.in;

  Color g = Utilities::ConvertToGrayScale({1, 0, 0, 0.5f});
  EXPECT_FLOAT_EQ(g.r, 0.299f);
  EXPECT_FLOAT_EQ(g.a, 0.5f);
  // The result is also left in a static colour, read here before the next conversion.
  EXPECT_EQ(Utilities::tempColor, g);
  EXPECT_EQ(Utilities::InvertColor({0.25f, 1, 0, 0.3f}), (Color{0.75f, 0, 1, 0.3f}));
  // A space becomes %20, not a plus, and é is escaped as its two UTF-8 bytes.
  EXPECT_EQ(Utilities::MyEscapeURL("a b+c/é"), "a%20b%2Bc%2F%C3%A9");

  Utilities::IntMatrix m = {{1, 2, 3}, {4, 5, 6}};
  // The first argument is not a count of quarter turns: 3 turns clockwise, 2 counter-clockwise, 1
  // is a half turn and 0 changes nothing. Quarter turns make the 2x3 matrix 3x2.
  EXPECT_EQ(Utilities::GetRotatedMatrix(3, m), (Utilities::IntMatrix{{4, 1}, {5, 2}, {6, 3}}));
  EXPECT_EQ(Utilities::GetRotatedMatrix(2, m), (Utilities::IntMatrix{{3, 6}, {2, 5}, {1, 4}}));
  EXPECT_EQ(Utilities::GetRotatedMatrix(1, m), (Utilities::IntMatrix{{6, 5, 4}, {3, 2, 1}}));
  EXPECT_EQ(Utilities::GetRotatedMatrix(0, m), m);
}

// Busy while `busyFrames` > 0.
class Spark : public Cloneable<Spark> {
 public:
  int busyFrames = 0;
};
class SparkPool : public PollingPool<Spark> {
 public:
  using PollingPool::PollingPool;

 protected:
  // The pool's test for what it may reclaim. Nothing counts busyFrames down, so a test ends the
  // work by setting it to 0.
  bool IsActive(Spark* s) override { return s->busyFrames > 0; }
};

TEST(PollingPool, ReclaimsIdleComponentsAtMostOncePerFrame) {
  testing_support::HeadlessWorld world;
  GameObject* tmpl = world.scene().CreateTemplate("Spark");
  SparkPool sparks(tmpl->AddComponent<Spark>());
  Spark* a = sparks.Get();
  a->busyFrames = 1;
  Spark* b = sparks.Get();  // same frame: no second reclaim pass
  EXPECT_EQ(sparks.checkPasses, 1);
  EXPECT_NE(a, b);
  a->busyFrames = 0;  // a is done, b (busyFrames 0) was never busy
  world.StepFrames(1);
  Spark* c = sparks.Get();
  EXPECT_EQ(sparks.checkPasses, 2);
  // Both are idle after the new frame's pass, so either may come back. One in use and one pooled
  // also shows that no third copy was made.
  EXPECT_TRUE(c == a || c == b);
  EXPECT_EQ(sparks.InUseCount(), 1u);
  EXPECT_EQ(sparks.PooledCount(), 1u);
  EXPECT_TRUE(c->gameObject().activeSelf());
}

}  // namespace
