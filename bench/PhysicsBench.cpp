// Physics: a settled pile of game-sized pieces in the walled field, stepped at 60 Hz.
//
// BM_PileStep/N runs our PhysicsWorld (simplified shared hulls, the game's tuning) through
// the scene's frame; BM_PileStepBulletDefault/N runs a plain Bullet world with default
// settings on the same drop schedule, with the raw 40-point clouds as hulls and no drag
// (BM_PileStepBulletDefaultDrag gives it the game's drag). All report the median and 99th
// percentile of one step and how many bodies are still awake. BM_PileStepAwake/K steps our
// pile of 220 kept awake, with hulls cut to K corners; BM_PileStepGameAwake/N our pile of N
// kept awake, beside BM_PileStepBulletDefaultAwake/220.
#include <benchmark/benchmark.h>

#include "bench/Percentiles.h"

#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConvexMesh.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "tests/support/HeadlessWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace engine;

constexpr float FIELD_WIDTH = 10;
constexpr float FIELD_DEPTH = 18;
const Vec3 PIECE_SCALE{33, 11.55f, 33};
constexpr float DROP_SPEED = 3;
constexpr int DROPS_PER_FRAME = 2;
constexpr int SETTLE_FRAMES = 60 * 20;  // at most, after the last drop
constexpr int MEASURED_STEPS = 300;
constexpr float DT = 1.0f / 60;

// ------------------------------------------------------------- the scene

// Four kinds of 40-point clouds, written at their size in the game (about 1.2 across)
// and stored as the models are: shrunk by the pieces' scale, which blows them back up.
Vec3 ToModel(Vec3 p) { return {p.x / PIECE_SCALE.x, p.y / PIECE_SCALE.y, p.z / PIECE_SCALE.z}; }

std::vector<Vec3> Cylinder40() {  // 1.2 across, 0.8 high
  std::vector<Vec3> p;
  for (int i = 0; i < 20; ++i) {
    float a = 2 * PI * static_cast<float>(i) / 20;
    p.push_back(ToModel({0.6f * std::cos(a), -0.4f, 0.6f * std::sin(a)}));
    p.push_back(ToModel({0.6f * std::cos(a + 0.157f), 0.4f, 0.6f * std::sin(a + 0.157f)}));
  }
  return p;
}

std::vector<Vec3> Ball40() {  // 1.1 across
  std::vector<Vec3> p;
  const float golden = PI * (3 - std::sqrt(5.0f));
  for (int i = 0; i < 40; ++i) {
    float y = 1 - 2 * (static_cast<float>(i) + 0.5f) / 40;
    float r = std::sqrt(1 - y * y);
    float a = golden * static_cast<float>(i);
    p.push_back(ToModel(Vec3{r * std::cos(a), y, r * std::sin(a)} * 0.55f));
  }
  return p;
}

std::vector<Vec3> RoundedBox40() {  // 1.2 x 0.9 x 1.0, corners rounded by 0.2
  std::vector<Vec3> p;
  const Vec3 half{0.6f, 0.45f, 0.5f};
  const float r = 0.2f;
  for (int corner = 0; corner < 8; ++corner) {
    Vec3 s{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f};
    Vec3 c = Vec3::Scale(s, half - Vec3{r, r, r});
    const Vec3 dirs[5] = {{s.x, 0, 0},
                          {0, s.y, 0},
                          {0, 0, s.z},
                          Vec3{s.x, s.y, 0}.Normalized(),
                          Vec3{s.x, s.y, s.z}.Normalized()};
    for (Vec3 d : dirs) p.push_back(ToModel(c + d * r));
  }
  return p;
}

std::vector<Vec3> Cone40() {  // 1.2 across the base, 1.1 high
  std::vector<Vec3> p;
  auto ring = [&](int n, float radius, float y) {
    for (int i = 0; i < n; ++i) {
      float a = 2 * PI * static_cast<float>(i) / static_cast<float>(n);
      p.push_back(ToModel({radius * std::cos(a), y, radius * std::sin(a)}));
    }
  };
  ring(20, 0.6f, -0.55f);
  ring(13, 0.36f, 0);
  ring(6, 0.15f, 0.33f);
  p.push_back(ToModel({0, 0.55f, 0}));
  return p;
}

const std::vector<std::vector<Vec3>>& Clouds() {
  static const std::vector<std::vector<Vec3>> clouds{Cylinder40(), Ball40(), RoundedBox40(),
                                                     Cone40()};
  return clouds;
}

struct Drop {
  int kind;
  Vec3 position;
  float yaw;
};

// Two pieces a frame, a unit above where the pile's top will be, anywhere in the field.
std::vector<Drop> Schedule(int count) {
  RandomGenerator rng(42);
  std::vector<Drop> drops;
  const float perLayer = FIELD_WIDTH * FIELD_DEPTH / (1.2f * 1.2f) * 0.7f;
  for (int i = 0; i < count; ++i) {
    float top = 0.9f * (1 + static_cast<float>(i) / perLayer);
    Vec3 pos{rng.Range(-FIELD_WIDTH / 2 + 0.8f, FIELD_WIDTH / 2 - 0.8f), top + 1,
             rng.Range(-FIELD_DEPTH / 2 + 0.8f, FIELD_DEPTH / 2 - 0.8f)};
    drops.push_back({i % 4, pos, static_cast<float>(rng.Range(-180, 180))});
  }
  return drops;
}

struct WallBox {
  Vec3 center, size;
};

std::vector<WallBox> FloorAndWalls() {
  const float t = 2, h = 10;
  return {{{0, -1, 0}, {FIELD_WIDTH + 2 * t, 2, FIELD_DEPTH + 2 * t}},
          {{-FIELD_WIDTH / 2 - t / 2, h / 2, 0}, {t, h, FIELD_DEPTH + 2 * t}},
          {{FIELD_WIDTH / 2 + t / 2, h / 2, 0}, {t, h, FIELD_DEPTH + 2 * t}},
          {{0, h / 2, -FIELD_DEPTH / 2 - t / 2}, {FIELD_WIDTH + 2 * t, h, t}},
          {{0, h / 2, FIELD_DEPTH / 2 + t / 2}, {FIELD_WIDTH + 2 * t, h, t}}};
}

// ------------------------------------------------------------- our world

struct OurPile {
  testing_support::HeadlessWorld world;
  std::vector<GameObject*> pieces;
  float top = 0;
  int settleFrames = 0;

  explicit OurPile(int count, int hullPoints = ConvexMesh::DEFAULT_MAX_POINTS) {
    Scene& scene = world.scene();
    for (const WallBox& w : FloorAndWalls()) {
      GameObject* go = scene.CreateGameObject("Wall");
      go->SetTag("Wall");
      go->transform().SetPosition(w.center);
      go->AddComponent<BoxCollider>()->SetSize(w.size);
    }
    // One template per model, as the game has: every copy shares its hull.
    std::vector<GameObject*> templates;
    for (const auto& cloud : Clouds()) {
      GameObject* t = scene.CreateTemplate("Model");
      t->SetLayer(9);
      t->SetTag("Dragable");
      t->transform().SetLocalScale(PIECE_SCALE);
      t->AddComponent<MeshCollider>()->SetPoints(cloud, hullPoints);
      Rigidbody* rb = t->AddComponent<Rigidbody>();
      rb->SetDrag(1);
      rb->SetAngularDrag(10);
      templates.push_back(t);
    }
    std::vector<Drop> drops = Schedule(count);
    for (size_t i = 0; i < drops.size(); ++i) {
      GameObject* go = scene.Instantiate(*templates[static_cast<size_t>(drops[i].kind)]);
      go->transform().SetPosition(drops[i].position);
      go->transform().SetEulerAngles({0, drops[i].yaw, 0});
      go->GetComponent<Rigidbody>()->SetVelocity({0, -DROP_SPEED, 0});
      pieces.push_back(go);
      if (i % DROPS_PER_FRAME == DROPS_PER_FRAME - 1) world.StepFrames(1);
    }
    PhysicsWorld& physics = scene.GetSystem<PhysicsWorld>();
    for (; settleFrames < SETTLE_FRAMES && physics.stats().awakeBodies > 0; ++settleFrames)
      world.StepFrames(1);
    for (GameObject* p : pieces) top = std::max(top, p->transform().position().y);
  }
  int awake() { return world.scene().GetSystem<PhysicsWorld>().stats().awakeBodies; }
};

// ------------------------------------------------------- plain Bullet world

struct DefaultPile {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btMotionState>> motions;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  int settleFrames = 0;

  btRigidBody* Add(btCollisionShape* shape, float mass, const btTransform& xf) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    motions.push_back(std::make_unique<btDefaultMotionState>(xf));
    bodies.push_back(std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(mass, motions.back().get(), shape, inertia)));
    world.addRigidBody(bodies.back().get());
    return bodies.back().get();
  }

  DefaultPile(int count, bool gameDrag) {
    world.setGravity(btVector3(0, -9.81f, 0));
    for (const WallBox& w : FloorAndWalls()) {
      shapes.push_back(
          std::make_unique<btBoxShape>(btVector3(w.size.x, w.size.y, w.size.z) * 0.5f));
      Add(shapes.back().get(), 0,
          btTransform(btQuaternion::getIdentity(), btVector3(w.center.x, w.center.y, w.center.z)));
    }
    size_t firstHull = shapes.size();
    for (const auto& cloud : Clouds()) {
      auto hull = std::make_unique<btConvexHullShape>();
      for (Vec3 p : cloud) hull->addPoint(btVector3(p.x, p.y, p.z), false);
      hull->setLocalScaling(btVector3(PIECE_SCALE.x, PIECE_SCALE.y, PIECE_SCALE.z));
      shapes.push_back(std::move(hull));
    }
    // The game's drag on every piece, through the same mapping as ours.
    const float linear = 1 - std::pow(1 + 1 * DT, -1 / DT);
    const float angular = 1 - std::pow(1 + 10 * DT, -1 / DT);
    std::vector<Drop> drops = Schedule(count);
    for (size_t i = 0; i < drops.size(); ++i) {
      const Drop& d = drops[i];
      btQuaternion q(btVector3(0, 1, 0), d.yaw * DEG2RAD);
      btRigidBody* b = Add(shapes[firstHull + static_cast<size_t>(d.kind)].get(), 1,
                           btTransform(q, btVector3(d.position.x, d.position.y, d.position.z)));
      b->setLinearVelocity(btVector3(0, -DROP_SPEED, 0));
      if (gameDrag) b->setDamping(linear, angular);
      if (i % DROPS_PER_FRAME == DROPS_PER_FRAME - 1) world.stepSimulation(DT);
    }
    for (; settleFrames < SETTLE_FRAMES && awake() > 0; ++settleFrames) world.stepSimulation(DT);
  }
  ~DefaultPile() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
  int awake() const {
    int n = 0;
    for (auto& b : bodies) n += b->getInvMass() > 0 && b->isActive();
    return n;
  }
};

// ------------------------------------------------------------- reporting

// One measured step, never inlined: instruction counts of the measured steps alone come from
// valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*TimedStep*'.
template <class Step>
[[gnu::noinline]] void TimedStep(Step& step) {
  step();
}

template <class Step>
void MeasureSteps(benchmark::State& state, Step&& step) {
  std::vector<double> us;
  us.reserve(MEASURED_STEPS);
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    TimedStep(step);
    auto t1 = std::chrono::steady_clock::now();
    double seconds = std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(seconds);
    us.push_back(seconds * 1e6);
  }
  ReportPercentiles(state, us, "us");
}

void BM_PileStep(benchmark::State& state) {
  OurPile pile(static_cast<int>(state.range(0)));
  MeasureSteps(state, [&] { pile.world.StepFrames(1); });
  state.counters["awake"] = pile.awake();
  state.counters["settle_s"] = pile.settleFrames / 60.0;
}
BENCHMARK(BM_PileStep)
    ->Arg(50)
    ->Arg(110)
    ->Arg(220)
    ->Arg(440)
    ->Arg(880)
    ->Iterations(MEASURED_STEPS)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_PileStepBulletDefault(benchmark::State& state) {
  DefaultPile pile(static_cast<int>(state.range(0)), false);
  MeasureSteps(state, [&] { pile.world.stepSimulation(DT); });
  state.counters["awake"] = pile.awake();
  state.counters["settle_s"] = pile.settleFrames / 60.0;
}
BENCHMARK(BM_PileStepBulletDefault)
    ->Arg(50)
    ->Arg(110)
    ->Arg(220)
    ->Arg(440)
    ->Arg(880)
    ->Iterations(MEASURED_STEPS)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The same plain world with the game's drag on every piece (what the pieces carry in play).
void BM_PileStepBulletDefaultDrag(benchmark::State& state) {
  DefaultPile pile(static_cast<int>(state.range(0)), true);
  MeasureSteps(state, [&] { pile.world.stepSimulation(DT); });
  state.counters["awake"] = pile.awake();
}
BENCHMARK(BM_PileStepBulletDefaultDrag)
    ->Arg(220)
    ->Iterations(MEASURED_STEPS)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The plain world's pile of 220 kept awake, for BM_PileStepAwake/40.
void BM_PileStepBulletDefaultAwake(benchmark::State& state) {
  DefaultPile pile(static_cast<int>(state.range(0)), false);
  MeasureSteps(state, [&] {
    for (auto& b : pile.bodies)
      if (b->getInvMass() > 0) b->activate(true);
    pile.world.stepSimulation(DT);
  });
}
BENCHMARK(BM_PileStepBulletDefaultAwake)
    ->Arg(220)
    ->Iterations(MEASURED_STEPS)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Our pile of 220 with every body kept awake: what a step costs while the pile moves.
void BM_PileStepAwake(benchmark::State& state) {
  OurPile pile(220, static_cast<int>(state.range(0)));
  std::vector<Rigidbody*> bodies;
  for (GameObject* p : pile.pieces) bodies.push_back(p->GetComponent<Rigidbody>());
  MeasureSteps(state, [&] {
    for (Rigidbody* b : bodies) b->WakeUp();
    pile.world.StepFrames(1);
  });
}
BENCHMARK(BM_PileStepAwake)
    ->Arg(16)
    ->Arg(24)
    ->Arg(32)
    ->Arg(40)
    ->Iterations(MEASURED_STEPS)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Our pile of N with every body kept awake, as BM_PileStepBulletDefaultAwake keeps the plain
// one: the game's hulls and tuning, contact cache on (NoCache: off). Also reports the share of
// pairs that kept their contact points and the deepest overlap seen (cm).
void PileStepGameAwake(benchmark::State& state, bool cache) {
  OurPile pile(static_cast<int>(state.range(0)));
  PhysicsWorld& physics = pile.world.scene().GetSystem<PhysicsWorld>();
  physics.SetContactCacheEnabled(cache);
  std::vector<Rigidbody*> bodies;
  for (GameObject* p : pile.pieces) bodies.push_back(p->GetComponent<Rigidbody>());
  double full = 0, cached = 0, deepest = 0;
  MeasureSteps(state, [&] {
    for (Rigidbody* b : bodies) b->WakeUp();
    pile.world.StepFrames(1);
    PhysicsWorld::Stats s = physics.stats();
    full += s.fullContactTests;
    cached += s.cachedContactTests;
    deepest = std::max(deepest, static_cast<double>(s.deepestPenetration));
  });
  state.counters["cached_share"] = full + cached > 0 ? cached / (full + cached) : 0;
  state.counters["pairs"] = (full + cached) / static_cast<double>(state.iterations());
  state.counters["deepest_cm"] = deepest * 100;
}
void BM_PileStepGameAwake(benchmark::State& state) { PileStepGameAwake(state, true); }
BENCHMARK(BM_PileStepGameAwake)
    ->Arg(220)
    ->Arg(440)
    ->Arg(880)
    ->Iterations(MEASURED_STEPS)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
void BM_PileStepGameAwakeNoCache(benchmark::State& state) { PileStepGameAwake(state, false); }
BENCHMARK(BM_PileStepGameAwakeNoCache)
    ->Arg(220)
    ->Iterations(MEASURED_STEPS)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

std::vector<Vec3> FieldPoints(float y0, float y1) {
  RandomGenerator rng(9);
  std::vector<Vec3> pts;
  for (int i = 0; i < 256; ++i)
    pts.push_back({rng.Range(-FIELD_WIDTH / 2, FIELD_WIDTH / 2), rng.Range(y0, y1),
                   rng.Range(-FIELD_DEPTH / 2, FIELD_DEPTH / 2)});
  return pts;
}

void BM_RayCast(benchmark::State& state) {
  OurPile pile(static_cast<int>(state.range(0)));
  PhysicsWorld& physics = pile.world.scene().GetSystem<PhysicsWorld>();
  std::vector<Vec3> origins = FieldPoints(15, 15);
  size_t i = 0;
  int hits = 0;
  RaycastHit hit;
  for (auto _ : state) {
    hits += physics.Raycast({origins[i++ & 255], Vec3::Down()}, hit, 20, 1 << 9);
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RayCast)->Arg(220)->Unit(benchmark::kMicrosecond);

void BM_SphereOverlap(benchmark::State& state) {
  OurPile pile(static_cast<int>(state.range(0)));
  PhysicsWorld& physics = pile.world.scene().GetSystem<PhysicsWorld>();
  std::vector<Vec3> centres = FieldPoints(0, pile.top);
  std::vector<Collider*> found;
  size_t i = 0, total = 0;
  for (auto _ : state) {
    total += static_cast<size_t>(physics.OverlapSphere(centres[i++ & 255], 0.4f, found, 1 << 9));
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["found_avg"] =
      static_cast<double>(total) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SphereOverlap)->Arg(220)->Unit(benchmark::kMicrosecond);

}  // namespace
