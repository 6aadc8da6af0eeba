// The renderer on the demo pile.
//
// BM_RenderFrame: the GL renderer through SDL's offscreen driver when there is no display;
// one iteration is one frame (scene step with its render phase, then waiting for the GPU).
// Prints the frame's draw calls and triangles and the frames per second.
// BM_RenderFrameEffects: the same pile with what a level adds over it: the game's match
// burst played again and again at two meeting points, the collected row of 20 tilted
// copies at the top, and a popup's turning, glowing light rays in the 2D layer.
// BM_RenderPlan: the same frame headless, where the render phase only plans and counts:
// what every headless run (tests, the autoplay bot) pays for rendering.
// BM_RenderNewPackPopup: the game's own scene with its screens, a level of N pairs paused
// at rest under the new-pack popup whose eight models turn on their stands, drawn by the
// preview camera over the 2D layer; measured like BM_RenderFrame, with the window's reuse
// of a still 3D scene.
#include <benchmark/benchmark.h>

#include "app/GameScene.h"
#include "app/RenderDemo.h"
#include "core/CardListManager.h"
#include "core/GameLogicController.h"
#include "core/GameManager.h"
#include "data/GameData.h"
#include "data/NewPackController.h"
#include "engine/render/Draw2D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Overlay2D.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/PrefStore.h"
#include "engine/ui/SpriteLibrary.h"
#include "foundation/GPoolManager.h"
#include "screens/StateManager.h"
#include "ui/ParticleMatchManager.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/backend/WindowApp.h"
#include "engine/render/RenderWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/backend/GLRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

#include <cstdlib>
#include <string>

namespace {

// The benchmarks' window: 720x1280 without vsync, on SDL's offscreen driver when there is
// no display.
engine::WindowOptions BenchWindowOptions() {
  engine::WindowOptions options;
  options.title = "Twinfall render bench";
  options.width = 720;
  options.height = 1280;
  options.vsync = false;
  if (engine::WindowApp::DisplayMissing()) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  return options;
}

// False (and the benchmark skipped) when the window does not open.
bool Opened(benchmark::State& state, engine::WindowApp& app) {
  std::string error;
  if (app.Open(error)) return true;
  state.SkipWithError(error.c_str());
  return false;
}

// The timed part: one frame per iteration (scene step with its render phase, then waiting
// for the GPU), and the frame rate.
void MeasureFrames(benchmark::State& state, engine::WindowApp& app, engine::FrameLoop& loop) {
  app.renderer().Finish();
  for (auto _ : state) {
    loop.Step();
    app.renderer().Finish();
    app.Present();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Runs `state` over frames of the scene `build` makes, in an offscreen window.
template <class Build>
void RunFrames(benchmark::State& state, Build build) {
  engine::WindowApp app(BenchWindowOptions());
  if (!Opened(state, app)) return;
  {
    engine::Scene scene;
    app.Attach(scene);
    build(scene);
    engine::HeadlessClock clock;
    engine::FrameLoop loop(scene, clock);
    loop.StepFrames(3);  // meshes into the atlas, shaders warmed up
    MeasureFrames(state, app, loop);
    const engine::RenderStats& stats = scene.GetSystem<engine::RenderWorld>().lastStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["shadow_draw_calls"] = stats.shadowDrawCalls;
    state.counters["triangles"] = stats.triangles;
    state.counters["particles"] = stats.particles;
    app.Detach();
  }
}

void BM_RenderFrame(benchmark::State& state) {
  RunFrames(state, [&](engine::Scene& scene) { BuildRenderDemoPile(scene, static_cast<int>(state.range(0))); });
}

// A match burst every 0.4 s, at one of two meeting points in turn.
class BurstPlayer final : public engine::Component {
 public:
  void Update() override {
    if (frames_++ % 24 != 0) return;
    if (ParticleMatchManager* bursts = ParticleMatchManager::I())
      bursts->PlayParticle(frames_ % 48 == 1 ? engine::Vec3{-1.2f, 0, 1.5f} : engine::Vec3{1.4f, 0, -2.5f});
  }

 private:
  int frames_ = 0;
};

// Light rays turning behind a popup's star: one turned, added picture.
class TurningRays final : public engine::Component, public engine::Overlay2D {
 public:
  void OnEnable() override { scene().GetSystem<engine::RenderWorld>().AddOverlay(this); }
  void OnDisable() override {
    if (auto* w = scene().FindSystem<engine::RenderWorld>()) w->RemoveOverlay(this);
  }
  void DrawOverlay(engine::Draw2D& draw) override {
    engine::SpritePtr rays = engine::SpriteLibrary::Default().Get("rays");
    if (!rays || !rays->texture()) return;
    const engine::Display& d = scene().display();
    float size = d.width() * 0.55f;
    engine::ImageStyle style;
    style.uv = rays->uv();
    style.rotation = turn_ += 0.01f;
    style.additive = true;
    draw.DrawImage({(d.width() - size) / 2, d.height() * 0.45f, size, size}, rays->texture(), style);
  }

 private:
  float turn_ = 0;
};

void BuildEffects(engine::Scene& scene, int pairs) {
  BuildRenderDemoPile(scene, pairs);
  GPoolManager::I();
  scene.CreateGameObject("ParticleMatchManager")->AddComponent<ParticleMatchManager>();
  scene.CreateGameObject("Bursts")->AddComponent<BurstPlayer>();
  scene.CreateGameObject("Rays")->AddComponent<TurningRays>();
  // The collected row: 20 copies of the pile's models in their places, as the game lays them.
  auto* cards = scene.CreateGameObject("CardListManager")->AddComponent<CardListManager>();
  cards->UpdateOriginPoint();
  std::vector<engine::GameObject*> models;
  for (engine::MeshRenderer* r : scene.FindObjectsOfType<engine::MeshRenderer>())
    if (r->gameObject().name() != "Floor" && models.size() < 20) models.push_back(&r->gameObject());
  for (int c = 0; c < static_cast<int>(models.size()); ++c) {
    engine::GameObject* copy = scene.Instantiate(*models[static_cast<size_t>(c)]);
    copy->transform().SetPosition(cards->SlotPosition(c, 20));
    copy->transform().SetEulerAngles(CardListManager::cardRotation);
    float a = CardListManager::SlotScale(c);
    copy->transform().SetLocalScale(engine::Vec3{a, 0.44f * a, a} * CardListManager::CARD_SCALE_UNIT);
    copy->GetComponent<engine::MeshRenderer>()->castShadows = false;
  }
}

void BM_RenderFrameEffects(benchmark::State& state) {
  RunFrames(state, [&](engine::Scene& scene) { BuildEffects(scene, static_cast<int>(state.range(0))); });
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
  engine::WindowApp app(BenchWindowOptions());
  if (!Opened(state, app)) return;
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
    // The pile comes to rest (a level paused under a popup has been played a while):
    // every body asleep, or 30 s at most.
    engine::PhysicsWorld& physics = scene.GetSystem<engine::PhysicsWorld>();
    loop.AdvanceSeconds(3);
    for (int i = 0; i < 60 * 27 && physics.IsMoving(); ++i) loop.Step();
    state.counters["pile_at_rest"] = physics.IsMoving() ? 0 : 1;
    GameManager::I()->OnPause();
    StateManager::I()->LoadPopup("NewPack");
    // As in the window: the paused pile under the popup stands still, so its picture is
    // kept and only the 2D layer and the preview camera are drawn over it each frame.
    app.renderer().SetReuseStillScene(true);
    loop.AdvanceSeconds(1);
    MeasureFrames(state, app, loop);
    const engine::RenderStats& stats = scene.GetSystem<engine::RenderWorld>().lastStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    state.counters["preview_models"] = stats.overViewRenderers;
    state.counters["renderers"] = stats.renderers;
    app.Detach();
    engine::PlayerPrefs::SetStore(nullptr);
  }
}

BENCHMARK(BM_RenderFrame)->Arg(110)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_RenderFrameEffects)->Arg(110)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_RenderPlan)->Arg(110)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderNewPackPopup)->Arg(110)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
