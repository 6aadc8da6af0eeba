// The renderer on the demo pile.
//
// BM_RenderFrame: the GL renderer through SDL's offscreen driver when there is no display;
// one iteration is one frame (scene step with its render phase, then waiting for the GPU).
// Prints the frame's draw calls and triangles and the frames per second.
// BM_RenderPlan: the same frame headless, where the render phase only plans and counts:
// what every headless run (tests, the autoplay bot) pays for rendering.
// BM_RenderNewPackPopup: the game's own scene with its screens, a level of N pairs paused
// under the new-pack popup whose eight models turn on their stands, drawn by the preview
// camera over the 2D layer; measured like BM_RenderFrame.
#include <benchmark/benchmark.h>

#include "app/GameScene.h"
#include "app/RenderDemo.h"
#include "core/GameLogicController.h"
#include "core/GameManager.h"
#include "data/GameData.h"
#include "data/NewPackController.h"
#include "engine/storage/PrefStore.h"
#include "screens/StateManager.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/backend/WindowApp.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/backend/GLRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

#include <string>

namespace {

void BM_RenderFrame(benchmark::State& state) {
  engine::WindowOptions options;
  options.title = "Twinfall render bench";
  options.width = 720;
  options.height = 1280;
  options.vsync = false;
  engine::WindowApp app(options);
  std::string error;
  if (!app.Open(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  {
    engine::Scene scene;
    app.Attach(scene);
    BuildRenderDemoPile(scene, static_cast<int>(state.range(0)));
    engine::HeadlessClock clock;
    engine::FrameLoop loop(scene, clock);
    loop.StepFrames(3);  // meshes into the atlas, shaders warmed up
    app.renderer().Finish();
    for (auto _ : state) {
      loop.Step();
      app.renderer().Finish();
      app.Present();
    }
    const engine::RenderStats& stats = scene.GetSystem<engine::RenderWorld>().lastStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["shadow_draw_calls"] = stats.shadowDrawCalls;
    state.counters["triangles"] = stats.triangles;
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    app.Detach();
  }
}
void BM_RenderPlan(benchmark::State& state) {
  engine::Scene scene;
  scene.display().Resize(720, 1280);
  BuildRenderDemoPile(scene, static_cast<int>(state.range(0)));
  engine::HeadlessClock clock;
  engine::FrameLoop loop(scene, clock);
  loop.StepFrames(3);
  for (auto _ : state) loop.Step();
  const engine::RenderStats& stats = scene.GetSystem<engine::RenderWorld>().lastStats();
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["triangles"] = stats.triangles;
}

void BM_RenderNewPackPopup(benchmark::State& state) {
  engine::WindowOptions options;
  options.title = "Twinfall render bench";
  options.width = 720;
  options.height = 1280;
  options.vsync = false;
  engine::WindowApp app(options);
  std::string error;
  if (!app.Open(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  {
    auto prefs = engine::PrefStore::Open(":memory:");
    engine::PlayerPrefs::SetStore(prefs.get());
    engine::PlayerPrefs::SetInt(NewPackController::totalPackUnlockKey, 1);  // the newest pack: Pack01
    engine::Scene scene(engine::SceneOptions{3});
    app.Attach(scene);
    BuildGameScene(scene);
    engine::HeadlessClock clock;
    engine::FrameLoop loop(scene, clock);
    loop.StepFrames(2);
    int pairs = static_cast<int>(state.range(0));
    GameData::SetCurrentLevel(9);  // a hard level: 110 pairs
    GameLogicController::ObjectCountToSubtract = std::max(0, 110 - pairs);
    GameManager::I()->StartNewLevel(false);
    GameLogicController::ObjectCountToSubtract = 0;
    StateManager::I()->LoadState("Game");
    for (int i = 0; i < 60 * 20 && GameManager::I()->IsSpawning(); ++i) loop.Step();
    loop.AdvanceSeconds(3);  // the pile settles
    GameManager::I()->OnPause();
    StateManager::I()->LoadPopup("NewPack");
    loop.AdvanceSeconds(1);
    app.renderer().Finish();
    for (auto _ : state) {
      loop.Step();
      app.renderer().Finish();
      app.Present();
    }
    const engine::RenderStats& stats = scene.GetSystem<engine::RenderWorld>().lastStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    state.counters["preview_models"] = stats.overViewRenderers;
    state.counters["renderers"] = stats.renderers;
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    app.Detach();
    engine::PlayerPrefs::SetStore(nullptr);
  }
}

BENCHMARK(BM_RenderFrame)->Arg(110)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_RenderPlan)->Arg(110)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderNewPackPopup)->Arg(110)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
