#include "engine/app/backend/BrowserLoop.h"

#include "engine/app/backend/WindowApp.h"
#include "engine/app/backend/WindowRun.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/backend/GLRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/storage/StorageSync.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdlib>

namespace engine {
namespace {

constexpr int SOFTWARE_SHADOW_MAP_SIZE = 1024;

void TickLoop(void* loop) { static_cast<BrowserLoop*>(loop)->Tick(); }

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* loop) {
  if (event->hidden) static_cast<BrowserLoop*>(loop)->OnPageHidden();
  return EM_FALSE;
}

const char* OnUnload(int, const void*, void* loop) {
  static_cast<BrowserLoop*>(loop)->OnPageHidden();
  return nullptr;  // no "leave this page?" question
}

}  // namespace

BrowserLoop::BrowserLoop(std::unique_ptr<WindowApp> app, std::unique_ptr<Scene> scene)
    : app_(std::move(app)), scene_(std::move(scene)), loop_(*scene_, clock_) {
  // A browser drawing on the CPU (SwiftShader) pays for shadow-map texels far more than
  // the desktop's llvmpipe: half the resolution, slightly softer shadows.
  if (GLRenderer::IsSoftwareRenderer()) {
    RenderSettings& settings = scene_->GetSystem<RenderWorld>().settings();
    settings.shadowMapSize = std::min(settings.shadowMapSize, SOFTWARE_SHADOW_MAP_SIZE);
  }
}

BrowserLoop::~BrowserLoop() {
  app_->Detach();
  scene_.reset();
}

void BrowserLoop::Tick() {
  // The window's own per-frame step, when its pacer wants a frame: the display's rate
  // (or --fps), and few frames while the scene is still. A paused game's frame only takes
  // the events that may end the pause. Nothing here waits: the browser calls again.
  const double slack = 0.5 / app_->pacer().maxRate();
  if (app_->FrameDue(slack)) app_->Frame(loop_);
}

void BrowserLoop::OnPageHidden() {
  loop_.SetApplicationPaused(true);
  StorageSync::Flush();
}

void BrowserLoop::Start(std::unique_ptr<BrowserLoop> loop) {
  BrowserLoop* self = loop.release();  // lives as long as the page
  emscripten_set_visibilitychange_callback(self, EM_FALSE, OnVisibility);
  emscripten_set_beforeunload_callback(self, OnUnload);
  // 0 frames per second: the browser's animation frames. The call unwinds the stack
  // and returns to the page; the ticks come from the page from then on.
  emscripten_set_main_loop_arg(TickLoop, self, 0, 1);
  std::abort();  // not reached
}

int RunWindowScene(std::unique_ptr<WindowApp> app, std::unique_ptr<Scene> scene,
                   const std::function<int(int code)>&) {
  BrowserLoop::Start(std::make_unique<BrowserLoop>(std::move(app), std::move(scene)));
}

}  // namespace engine
