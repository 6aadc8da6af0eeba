/*
 * Measures three engine costs in isolation: updating tweens, resuming routines and committing
 * preference writes. Each benchmark prepares its scene or store before the timed loop, then
 * reports items as iterations times n, so the rates are per tween, routine or write.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Scene.h"
#include "engine/storage/PrefStore.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "tests/support/HeadlessWorld.h"

using namespace engine;

namespace {

// One frame of N running tweens: half move transforms, half drive floats.
void BM_TweenUpdate(benchmark::State& state) {
  testing_support::HeadlessWorld world;
  Scene& scene = world.scene();
  int n = static_cast<int>(state.range(0));
  // Sized once, up front, because the tweens keep pointers to the elements and growth would leave
  // them dangling. With n = 10000 the odd i use indexes 0 to 4999 of 5001.
  std::vector<float> values(static_cast<size_t>(n / 2 + 1));
  for (int i = 0; i < n; ++i) {
    if (i % 2 == 0) {
      Transform& t = scene.CreateGameObject("t")->transform();
      // A duration of a million seconds keeps tweens from finishing during the run, so every
      // update handles all n.
      DOMove(t, {1, 2, 3}, 1e6f).SetEase(Ease::OutQuad);
    } else {
      float* v = &values[static_cast<size_t>(i / 2)];
      DOTween::To<float>([v] { return *v; }, [v](const float& x) { *v = x; }, 10, 1e6f);
    }
  }
  scene.tweens().Update(1.0f / 60);  // past the creation frame
  world.StepFrames(1);
  for (auto _ : state) scene.tweens().Update(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenUpdate)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Never returns, so the number of waiting routines stays constant. The counter must outlive them.
Routine Spin(int* counter) {
  for (;;) {
    ++*counter;
    co_await NextFrame();
  }
}

// One routine pass resuming N routines that each wait a frame.
void BM_RoutineResume(benchmark::State& state) {
  testing_support::HeadlessWorld world;
  Scene& scene = world.scene();
  auto* owner = scene.CreateGameObject("owner")->AddComponent<Component>();
  int counter = 0;
  int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) owner->StartCoroutine(Spin(&counter));
  for (auto _ : state) {
    // The frame number is advanced by hand instead of stepping the world, which keeps tweens and
    // physics out of the timing.
    ++scene.time().frameCount;
    scene.routines().ResumeDue();
  }
  state.SetItemsProcessed(state.iterations() * n);
  benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_RoutineResume)->Arg(10000)->Unit(benchmark::kMicrosecond);

// N preference writes to a store on disk, each committed on its own.
void BM_PrefsWrite(benchmark::State& state) {
  testing_support::TempDir dir;
  auto store = PrefStore::Open(dir.path() + "/prefs.db");
  int n = static_cast<int>(state.range(0));
  std::vector<std::string> keys;
  for (int i = 0; i < 50; ++i) keys.push_back("key" + std::to_string(i));
  int v = 0;
  for (auto _ : state) {
    // With n = 1000 each of the 50 keys is written 20 times per iteration, and ++v makes every
    // value differ from the last.
    for (int i = 0; i < n; ++i) store->SetInt(keys[static_cast<size_t>(i % 50)], ++v);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PrefsWrite)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
