#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/Autoplay.h"
#include "bench/Percentiles.h"
#include "app/GameScene.h"
#include "core/GameLogicController.h"
#include "core/GameManager.h"
#include "data/GameData.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/HeadlessWorld.h"

namespace {

using Clock = std::chrono::steady_clock;

// A level of N pairs whose objects have landed.
void StartLevelOf(testing_support::HeadlessWorld& world, int pairs) {
  GameData::SetCurrentLevel(9);  // a hard level: 110 pairs
  GameLogicController::ObjectCountToSubtract = std::max(0, 110 - pairs);
  GameManager::I()->StartNewLevel(false);
  GameLogicController::ObjectCountToSubtract = 0;
  for (int i = 0; i < 60 * 20 && GameManager::I()->IsSpawning(); ++i) world.StepFrames(1);
}

// The whole frame (logic, tweens, physics) of a settled level of N pairs: the pile
// has come to rest (every body asleep).
void BM_LevelFrame(benchmark::State& state) {
  testing_support::HeadlessWorld world(3);
  BuildGameScene(world.scene());
  world.StepFrames(2);
  StartLevelOf(world, static_cast<int>(state.range(0)));
  auto& physics = world.scene().GetSystem<engine::PhysicsWorld>();
  for (int i = 0; i < 60 * 20 && physics.stats().awakeBodies > 0; ++i) world.StepFrames(1);
  state.counters["awake_at_start"] = physics.stats().awakeBodies;
  std::vector<double> ms;
  for (auto _ : state) {
    auto t0 = Clock::now();
    world.StepFrames(1);
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  ReportPercentiles(state, ms, "ms");
  state.counters["objects"] = static_cast<double>(GameLogicController::I()->DragableObjects().size());
}
BENCHMARK(BM_LevelFrame)->Arg(110)->Unit(benchmark::kMillisecond)->Iterations(600);

// The frames of the second after a match in the same level: the pile is awake.
void BM_LevelFrameAfterMatch(benchmark::State& state) {
  testing_support::HeadlessWorld world(3);
  BuildGameScene(world.scene());
  world.StepFrames(2);
  StartLevelOf(world, static_cast<int>(state.range(0)));
  world.AdvanceSeconds(6);
  std::vector<double> ms;
  int frame = 0;
  for (auto _ : state) {
    if (frame++ % 60 == 0) GameManager::I()->OnHint();  // a match a second
    auto t0 = Clock::now();
    world.StepFrames(1);
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  ReportPercentiles(state, ms, "ms");
}
BENCHMARK(BM_LevelFrameAfterMatch)->Arg(110)->Unit(benchmark::kMillisecond)->Iterations(600);

// A full level of N pairs played by the bot, headless; sim_per_wall is simulated
// seconds per wall-clock second.
void BM_AutoplayLevel(benchmark::State& state) {
  double simulated = 0, wall = 0;
  for (auto _ : state) {
    testing_support::HeadlessWorld storage;
    AutoplayOptions o;
    o.firstLevel = o.lastLevel = 10;  // level number 10: 110 pairs
    o.seed = 4;
    o.tapsPerSecond = 6;
    double start = 0;
    o.onSceneBuilt = [&start](engine::Scene& s) { start = s.time().time; };
    o.afterLevel = [&simulated, &start](engine::Scene& s, const AutoplayResult&) { simulated += s.time().time - start; };
    auto t0 = Clock::now();
    auto results = RunAutoplayLevels(o, false);
    wall += std::chrono::duration<double>(Clock::now() - t0).count();
    benchmark::DoNotOptimize(results);
  }
  state.counters["sim_per_wall"] = wall > 0 ? simulated / wall : 0;
}
BENCHMARK(BM_AutoplayLevel)->Arg(110)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
