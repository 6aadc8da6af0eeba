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
#include <benchmark/benchmark.h>

#include "app/RenderDemo.h"
#include "core/CardListManager.h"
#include "engine/render/Draw2D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Overlay2D.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/SpriteLibrary.h"
#include "foundation/GPoolManager.h"
#include "ui/ParticleMatchManager.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/backend/WindowApp.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/backend/GLRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

#include <cstdlib>
#include <string>

namespace {

// Runs `state` over frames of the scene `build` makes, in an offscreen window.
template <class Build>
void RunFrames(benchmark::State& state, Build build) {
  engine::WindowOptions options;
  options.title = "Twinfall render bench";
  options.width = 720;
  options.height = 1280;
  options.vsync = false;
  // Without a display the frames are drawn by SDL's offscreen driver.
  if (engine::WindowApp::DisplayMissing()) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  engine::WindowApp app(options);
  std::string error;
  if (!app.Open(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  {
    engine::Scene scene;
    app.Attach(scene);
    build(scene);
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
    state.counters["particles"] = stats.particles;
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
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

BENCHMARK(BM_RenderFrame)->Arg(110)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_RenderFrameEffects)->Arg(110)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_RenderPlan)->Arg(110)->Unit(benchmark::kMicrosecond);

}  // namespace
