#include <gtest/gtest.h>

#include "engine/physics/PlaneCollider.h"
#include "engine/platform/Random.h"
#include "tests/engine/physics/PhysicsFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace physics_test {
namespace {

constexpr float WIDTH = 10, DEPTH = 18;
const Vec3 PIECE_SCALE{33, 11.55f, 33};  // the models are tiny and squashed, as the game's

// A pile as the game makes one: a plane floor at y = 0, four walls, game-sized hulls of
// three kinds dropped two a frame at 3 units/s from a unit above where the pile's top will be. Every step is
// watched: the deepest overlap while anything is awake, and how pairs were tested.
struct Pile {
  testing_support::HeadlessWorld world;
  std::vector<GameObject*> pieces;
  std::vector<std::shared_ptr<const ConvexMesh>> meshes;
  // Deepest overlap while anything is awake, from a second after the last drop on.
  float deepestAwake = 0;
  int framesSinceDrop = 0;
  long fullTests = 0, cachedTests = 0;

  Scene& scene() { return world.scene(); }
  PhysicsWorld& physics() { return scene().GetSystem<PhysicsWorld>(); }

  explicit Pile(bool cache) {
    physics().SetContactCacheEnabled(cache);
    scene().CreateGameObject("Floor")->AddComponent<PlaneCollider>();
    const float t = 2, h = 12;
    const WallSpec walls[] = {{{-WIDTH / 2 - t / 2, h / 2, 0}, {t, h, DEPTH + 2 * t}},
                              {{WIDTH / 2 + t / 2, h / 2, 0}, {t, h, DEPTH + 2 * t}},
                              {{0, h / 2, -DEPTH / 2 - t / 2}, {WIDTH + 2 * t, h, t}},
                              {{0, h / 2, DEPTH / 2 + t / 2}, {WIDTH + 2 * t, h, t}}};
    for (const WallSpec& w : walls) {
      GameObject* go = scene().CreateGameObject("Wall");
      go->transform().SetPosition(w.center);
      go->AddComponent<BoxCollider>()->SetSize(w.size);
    }
    auto model = [](std::vector<Vec3> cloud) {
      for (Vec3& p : cloud) p = {p.x / PIECE_SCALE.x, p.y / PIECE_SCALE.y, p.z / PIECE_SCALE.z};
      return ConvexMesh::Create(cloud);
    };
    meshes = {model(RoundedBoxCloud(1.1f)), model(CylinderCloud(1.2f, 0.8f)),
              model(BallCloud(1.1f))};
  }

  GameObject* Piece(Vec3 at, float yaw, int kind) {
    GameObject* go = scene().CreateGameObject("Piece" + std::to_string(pieces.size()));
    go->SetLayer(9);
    go->transform().SetPosition(at);
    go->transform().SetLocalScale(PIECE_SCALE);
    go->transform().SetEulerAngles({0, yaw, 0});
    go->AddComponent<MeshCollider>()->SetSharedMesh(meshes[static_cast<size_t>(kind) % 3]);
    Rigidbody* rb = go->AddComponent<Rigidbody>();
    rb->SetDrag(1);
    rb->SetAngularDrag(10);
    pieces.push_back(go);
    return go;
  }

  void Step() {
    world.StepFrames(1);
    PhysicsWorld::Stats s = physics().stats();
    if (s.awakeBodies > 0 && ++framesSinceDrop > 60)
      deepestAwake = std::max(deepestAwake, s.deepestPenetration);
    fullTests += s.fullContactTests;
    cachedTests += s.cachedContactTests;
  }

  // Pieces spawn where no other piece is near, as the game's do: an overlap at birth would
  // say nothing about contacts.
  void Drop(int count, uint64_t seed) {
    RandomGenerator rng(seed);
    const float perLayer = WIDTH * DEPTH / (1.2f * 1.2f) * 0.7f;
    for (int i = 0; i < count; ++i) {
      float top = 0.9f * (1 + static_cast<float>(i) / perLayer);  // where the pile's top will be
      Vec3 at;
      for (int attempt = 0; attempt < 50; ++attempt) {
        at = {rng.Range(-WIDTH / 2 + 0.8f, WIDTH / 2 - 0.8f), top + 1,
              rng.Range(-DEPTH / 2 + 0.8f, DEPTH / 2 - 0.8f)};
        bool clear = std::none_of(pieces.begin(), pieces.end(), [&](GameObject* p) {
          return Vec3::Distance(p->transform().position(), at) < 1.4f;
        });
        if (clear) break;
      }
      Piece(at, static_cast<float>(rng.Range(-180, 180)), i)
          ->GetComponent<Rigidbody>()
          ->SetVelocity({0, -3, 0});
      if (i % 2 == 1) Step();
      framesSinceDrop = 0;
    }
  }

  // Every body kept awake for `frames` steps, as when the pile is shaken.
  void StepAwake(int frames) {
    for (int i = 0; i < frames; ++i) {
      for (GameObject* p : pieces) p->GetComponent<Rigidbody>()->WakeUp();
      Step();
    }
  }

  int calmAt = -1, meanAt = -1;
  void Watch(int frame) {
    int calm = 0; double sum = 0;
    for (GameObject* p : pieces) { auto* rb = p->GetComponent<Rigidbody>(); float v = rb->velocity().Length(); sum += v; calm += v < 0.8f && rb->angularVelocity().Length() < 1.0f; }
    if (calmAt < 0 && calm >= 0.95 * pieces.size()) calmAt = frame;
    if (meanAt < 0 && sum / pieces.size() < 0.05) meanAt = frame;
  }
  // Frames until every body sleeps (maxFrames when they do not).
  int Settle(int maxFrames = 60 * 30) {
    int frames = 0;
    while (physics().stats().awakeBodies > 0 && frames < maxFrames) {
      Step();
      ++frames;
      Watch(frames);
    }
    return frames;
  }

  // The piece inside the walls and above the floor.
  static bool Inside(GameObject* p) {
    Vec3 at = p->transform().position();
    return at.y > 0 && std::fabs(at.x) < WIDTH / 2 && std::fabs(at.z) < DEPTH / 2;
  }
  GameObject* Highest() {
    return *std::max_element(pieces.begin(), pieces.end(), [](GameObject* a, GameObject* b) {
      return a->transform().position().y < b->transform().position().y;
    });
  }

 private:
  struct WallSpec {
    Vec3 center, size;
  };
};

// The cache (and the 5 solver iterations it goes with) changes how pairs are tested, not how
// a pile comes to rest: dropped piles of 220 settle in about the time they took before,
// without the cache at 10 iterations (summed over three drops: one pile alone varies by half
// either way with the smallest change), rest as high, and stay inside the walls.
TEST(ContactCache, DroppedPilesSettleAsBeforeAndStayInside) {
  constexpr int ITERATIONS_BEFORE = 10;
  int framesNow = 0, framesBefore = 0;
  double heightNow = 0, heightBefore = 0;
  auto meanHeight = [](Pile& pile) {
    double sum = 0;
    for (GameObject* p : pile.pieces) sum += p->transform().position().y;
    return sum / static_cast<double>(pile.pieces.size());
  };
  for (uint64_t seed : {1, 2, 3}) {
    Pile before(false), now(true);
    before.physics().SetSolverIterations(ITERATIONS_BEFORE);
    before.Drop(220, seed);
    now.Drop(220, seed);
    framesBefore += before.Settle();
    framesNow += now.Settle();
    EXPECT_EQ(before.physics().stats().awakeBodies, 0);
    EXPECT_EQ(now.physics().stats().awakeBodies, 0);
    heightBefore += meanHeight(before);
    heightNow += meanHeight(now);
    for (GameObject* p : now.pieces) EXPECT_TRUE(Pile::Inside(p)) << p->name() << ", drop " << seed;
  }
  EXPECT_NEAR(framesNow, framesBefore, framesBefore * 0.2) << "settle frames, now and before";
  EXPECT_NEAR(heightNow, heightBefore, heightBefore * 0.03) << "mean height of the pieces at rest";
}

// Kept awake, a resting pile of 220 is served mostly from the cache and sinks into itself by
// no more than 1.5 cm.
TEST(ContactCache, AnAwakeRestingPileKeepsItsContactsAndSinksNoDeeper) {
  Pile pile(true);
  pile.Drop(220, 7);
  pile.Settle();
  pile.deepestAwake = 0;
  pile.cachedTests = pile.fullTests = 0;
  pile.StepAwake(120);
  EXPECT_GT(pile.cachedTests, 4 * pile.fullTests);
  EXPECT_LE(pile.deepestAwake, 0.015f);
  for (GameObject* p : pile.pieces) EXPECT_TRUE(Pile::Inside(p)) << p->name();
}

// The long version of the settling comparison, at several sizes (minutes; set
// TWINFALL_SOAK=1): the settle frames summed over many drops stay within 20% of before,
// nothing leaves the walls, and kept awake a pile of 220 sinks no deeper than 1.5 cm.
struct SoakCase {
  int pieces;
  int drops;
  friend void PrintTo(const SoakCase& c, std::ostream* os) {
    *os << c.drops << " drops of " << c.pieces;
  }
};

class ContactCacheSoak : public ::testing::TestWithParam<SoakCase> {};

TEST_P(ContactCacheSoak, ManyDropsSettleAsBefore) {
  if (!std::getenv("TWINFALL_SOAK")) GTEST_SKIP() << "set TWINFALL_SOAK=1 to run the soak";
  const SoakCase c = GetParam();
  int framesNow = 0, framesBefore = 0;
  for (int seed = 1; seed <= c.drops; ++seed) {
    Pile before(false), now(true);
    before.physics().SetSolverIterations(10);
    before.Drop(c.pieces, static_cast<uint64_t>(seed));
    now.Drop(c.pieces, static_cast<uint64_t>(seed));
    framesBefore += before.Settle(60 * 40);
    framesNow += now.Settle(60 * 40);
    for (GameObject* p : now.pieces) EXPECT_TRUE(Pile::Inside(p)) << p->name() << ", drop " << seed;
    if (c.pieces != 220) continue;
    now.deepestAwake = 0;
    now.StepAwake(120);
    EXPECT_LE(now.deepestAwake, 0.015f) << "drop " << seed;
  }
  EXPECT_NEAR(framesNow, framesBefore, framesBefore * 0.2);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ContactCacheSoak,
                         ::testing::Values(SoakCase{110, 16}, SoakCase{220, 12}, SoakCase{440, 4}),
                         [](const auto& info) { return std::to_string(info.param.pieces); });

// Removing what a resting piece lies on wakes it and lets it fall, although its other pairs
// had kept their contact points for a while.
TEST(ContactCache, APieceWakesAndFallsWhenWhatItRestsOnIsRemoved) {
  Pile pile(true);
  pile.Drop(110, 3);
  pile.Settle();
  ASSERT_EQ(pile.physics().stats().awakeBodies, 0);
  // Keep the pile awake for a while, so that its resting pairs are served from the cache.
  for (int i = 0; i < 30; ++i) {
    for (GameObject* p : pile.pieces) p->GetComponent<Rigidbody>()->WakeUp();
    pile.Step();
  }
  pile.Settle();
  // A piece whose centre lies straight above another's, resting on it.
  GameObject *upper = nullptr, *lower = nullptr;
  for (GameObject* a : pile.pieces)
    for (GameObject* b : pile.pieces) {
      Vec3 pa = a->transform().position(), pb = b->transform().position();
      if (a != b && pa.y > pb.y + 0.3f && Vec2{pa.x - pb.x, pa.z - pb.z}.Length() < 0.3f &&
          (!upper || pa.y > upper->transform().position().y)) {
        upper = a;
        lower = b;
      }
    }
  ASSERT_NE(upper, nullptr) << "no piece rests on another";
  ASSERT_TRUE(upper->GetComponent<Rigidbody>()->IsSleeping());
  float before = upper->transform().position().y;
  lower->SetActive(false);
  pile.Step();
  EXPECT_FALSE(upper->GetComponent<Rigidbody>()->IsSleeping());
  pile.Settle();
  EXPECT_LT(upper->transform().position().y, before - 0.2f) << "it fell into the gap";
}

// A piece thrown hard onto a resting pile lands on it: the pairs it makes are new and it
// moves, so they always get the full test.
class FastPieceTest : public ::testing::TestWithParam<float> {};

TEST_P(FastPieceTest, APieceThrownOntoARestingPileIsNeverPassedThrough) {
  const float speed = GetParam();
  Pile pile(true);
  pile.Drop(110, 5);
  pile.Settle();
  ASSERT_EQ(pile.physics().stats().awakeBodies, 0);
  GameObject* target = pile.Highest();
  Vec3 t = target->transform().position();
  GameObject* thrown = pile.Piece({t.x, t.y + 2.5f, t.z}, 30, 0);
  thrown->GetComponent<Rigidbody>()->SetVelocity({0, -speed, 0});
  int over = 0;
  for (int i = 0; i < 120; ++i) {
    pile.Step();
    Vec3 a = thrown->transform().position(), b = target->transform().position();
    if (Vec2{a.x - b.x, a.z - b.z}.Length() > 0.3f) continue;
    ++over;
    ASSERT_GT(a.y, b.y) << "frame " << i << ": under the piece it was thrown at";
  }
  EXPECT_GT(over, 0);
  pile.Settle();
  EXPECT_TRUE(Pile::Inside(thrown));
}

INSTANTIATE_TEST_SUITE_P(Speeds, FastPieceTest, ::testing::Values(6.0f, 12.0f, 24.0f));

// Pairs are the cache's only while Bullet has them: a pair made anew is tested in full,
// however little its bodies moved.
class ContactCachePairTest : public PhysicsFixture {};

TEST_F(ContactCachePairTest, ARemovedAndRestoredPairIsTestedInFullAgain) {
  Floor();
  GameObject* box = DynamicBox("Box", {0, 0.5f, 0});
  world.AdvanceSeconds(0.5);
  Body(box).WakeUp();
  world.StepFrames(1);
  EXPECT_GT(physics().stats().cachedContactTests, 0) << "a box at rest keeps its points";
  EXPECT_EQ(physics().stats().fullContactTests, 0);
  box->SetActive(false);
  world.StepFrames(1);
  box->SetActive(true);
  world.StepFrames(1);
  EXPECT_EQ(physics().stats().fullContactTests, 1);
  EXPECT_EQ(physics().stats().cachedContactTests, 0);
}

}  // namespace
}  // namespace physics_test
