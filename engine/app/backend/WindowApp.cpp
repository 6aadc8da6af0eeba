#include "engine/app/backend/WindowApp.h"

#include "engine/app/FrameLoop.h"
#include "engine/app/backend/WindowOverlay.h"
#include "engine/core/Log.h"
#include "engine/input/backend/SdlInputTranslator.h"
#include "engine/platform/Display.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/backend/GLHeader.h"
#include "engine/render/backend/GLRenderer.h"
#include "engine/render/backend/ScreenCapture.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

// Half the profile's pixels: 540 x 960 for the phone.
constexpr float DEFAULT_WINDOW_SCALE = 0.5f;
constexpr float SCREEN_SHARE = 0.9f;  // of the usable screen, at most

bool Headless() {
#ifdef __EMSCRIPTEN__
  return false;  // the page's canvas is the screen
#endif
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (!display || !*display) && (!wayland || !*wayland);
}

}  // namespace

WindowApp::WindowApp(WindowOptions options)
    : options_(std::move(options)), input_(std::make_unique<SdlInputTranslator>()) {}

WindowApp::~WindowApp() {
  Detach();
  if (context_) {
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    if (overlay_) overlay_->Detach();
    overlay_ = nullptr;
    renderer_.reset();
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  }
  if (window_) SDL_DestroyWindow(window_);
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowApp::ChooseWindowSize(int& width, int& height) const {
  if (options_.width > 0 && options_.height > 0) {
    width = options_.width;
    height = options_.height;
    return;
  }
  const DeviceProfile* p = Display::FindProfile(options_.device);
  if (!p) p = Display::FindProfile("phone");
  float scale = DEFAULT_WINDOW_SCALE;
  // The offscreen driver has no real screen to fit.
  const char* driver = SDL_GetCurrentVideoDriver();
  SDL_Rect usable;
  if (!(driver && std::strcmp(driver, "offscreen") == 0) && SDL_GetDisplayUsableBounds(0, &usable) == 0 &&
      usable.w > 0 && usable.h > 0) {
    scale = std::min({scale, SCREEN_SHARE * usable.h / p->height, SCREEN_SHARE * usable.w / p->width});
  }
  width = std::max(1, static_cast<int>(std::lround(p->width * scale)));
  height = std::max(1, static_cast<int>(std::lround(p->height * scale)));
}

bool WindowApp::CreateWindowAndContext(int width, int height, std::string& error) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                             height, flags);
  if (!window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error = std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  return true;
}

bool WindowApp::Open(std::string& error) {
  noGl_ = false;
  if (Headless()) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_DEFAULT);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot start SDL video: ") + SDL_GetError();
    noGl_ = true;
    return false;
  }
  sdlStarted_ = true;
  int width = 0, height = 0;
  ChooseWindowSize(width, height);
  // The renderer multisamples into a target of its own, so the window needs none.
  if (!CreateWindowAndContext(width, height, error)) {
    noGl_ = true;
    return false;
  }
  if (GLVersion() < 30) {
    error = "the GL context is older than OpenGL ES 3.0";
    noGl_ = true;
    return false;
  }
  SDL_GL_SetSwapInterval(options_.vsync ? 1 : 0);
  renderer_ = std::make_unique<GLRenderer>();
  if (!renderer_->Init(error, ChooseSamples())) {
    error = "renderer: " + error;
    renderer_.reset();
    return false;
  }
  SyncSize();
  return true;
}

int WindowApp::ChooseSamples() const {
  if (options_.msaaSamples != WindowOptions::AUTO_MSAA) return options_.msaaSamples;
  return GLRenderer::IsSoftwareRenderer() && options_.screenshotPath.empty() ? 0 : 4;
}

std::string WindowApp::Describe() const {
  const char* driver = SDL_GetCurrentVideoDriver();
  return std::string(driver ? driver : "?") + " " + std::to_string(drawableW_) + "x" +
         std::to_string(drawableH_) + ", " + (renderer_ ? renderer_->Describe() : std::string("no renderer"));
}

void WindowApp::SyncSize() {
  int w = 0, h = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  if (w <= 0 || h <= 0 || dw <= 0 || dh <= 0) return;  // minimised windows may report 0
  bool changed = dw != drawableW_ || dh != drawableH_;
  windowW_ = w;
  windowH_ = h;
  drawableW_ = dw;
  drawableH_ = dh;
  if (renderer_) renderer_->SetFramebufferSize(dw, dh);
  if (scene_ && changed) scene_->display().Resize(dw, dh);
  input_->SetSizes(w, h, scene_ ? scene_->display().width() : dw, scene_ ? scene_->display().height() : dh);
}

void WindowApp::Attach(Scene& scene) {
  Detach();
  scene_ = &scene;
  const DeviceProfile* p = Display::FindProfile(options_.device);
  scene.display().Apply(p ? *p : *Display::FindProfile("phone"));
  scene.display().Resize(drawableW_, drawableH_);
  input_->SetSizes(windowW_, windowH_, scene.display().width(), scene.display().height());
  scene.GetSystem<RenderWorld>().SetBackend(renderer_.get());
}

void WindowApp::Detach() {
  if (!scene_) return;
  if (RenderWorld* world = scene_->FindSystem<RenderWorld>())
    if (world->backend() == renderer_.get()) world->SetBackend(nullptr);
  scene_ = nullptr;
}

void WindowApp::UpdatePause(FrameLoop* loop) {
  bool paused = minimised_ || !focused_;
  if (paused == paused_) return;
  paused_ = paused;
  if (paused && scene_) input_->ReleaseAll(scene_->input());
  if (loop) loop->SetApplicationPaused(paused);
}

void WindowApp::SetOverlay(WindowOverlay* overlay) {
  if (overlay_) overlay_->Detach();
  overlay_ = overlay && window_ && overlay->Attach(window_, context_) ? overlay : nullptr;
}

bool WindowApp::HandleEvent(const SDL_Event& e, FrameLoop* loop, bool forwardInput) {
  if (e.type == SDL_QUIT) return false;
  if (overlay_ && forwardInput && overlay_->OnEvent(e) && e.type != SDL_WINDOWEVENT) return true;
  if (e.type != SDL_WINDOWEVENT) {
    if (forwardInput && scene_) input_->Translate(e, scene_->input());
    return true;
  }
  bool open = true;
  switch (e.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
      SyncSize();
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      minimised_ = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
      minimised_ = false;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      focused_ = false;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      focused_ = true;
      break;
    case SDL_WINDOWEVENT_CLOSE:
      open = false;
      break;
    default:
      break;
  }
  if (forwardInput) UpdatePause(loop);
  return open;
}

bool WindowApp::PumpEvents(FrameLoop* loop, bool forwardInput) {
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) open = HandleEvent(e, loop, forwardInput) && open;
  return open;
}

bool WindowApp::Frame(FrameLoop& loop) {
  if (!PumpEvents(&loop, true)) return false;
  if (paused_) {
    // Nothing moves while the game is in the background: sleep until something happens.
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, 100) && !HandleEvent(e, &loop, true)) return false;
    return true;
  }
  SyncSize();
  if (overlay_) overlay_->BeginFrame();
  loop.Step();
  if (overlay_) overlay_->EndFrame();
  Present();
  return true;
}

void WindowApp::Present() { SDL_GL_SwapWindow(window_); }

bool WindowApp::SaveScreenshot(const std::string& path, std::string& error) {
  std::vector<uint8_t> pixels = ScreenCapture::ReadPixels(drawableW_, drawableH_);
  return ScreenCapture::WritePng(path, drawableW_, drawableH_, pixels, error);
}

int WindowApp::Run() {
  if (!scene_ || !renderer_) {
    std::fprintf(stderr, "twinfall: the window has no scene to run\n");
    return EXIT_ERROR;
  }
  return options_.screenshotPath.empty() ? RunInteractive() : RunScreenshot();
}

int WindowApp::RunInteractive() {
  RealClock clock;
  FrameLoop loop(*scene_, clock);
  while (!loop.quitRequested() && Frame(loop)) {
  }
  return EXIT_OK;
}

int WindowApp::RunScreenshot() {
  HeadlessClock clock;
  FrameLoop loop(*scene_, clock);
  RenderWorld& world = scene_->GetSystem<RenderWorld>();
  // Catch up on simulated time without drawing, then draw the frame that reaches it.
  const double target = options_.screenshotAfter - 1e-6;
  world.SetBackendEnabled(false);
  if (options_.screenshotWhen) {
    while (!options_.screenshotWhen()) {
      if (scene_->time().time > options_.screenshotAfter) {
        std::fprintf(stderr, "twinfall: the screenshot's moment did not come within %.0f s\n",
                     options_.screenshotAfter);
        return EXIT_ERROR;
      }
      if (!PumpEvents(nullptr, false) || loop.quitRequested()) return EXIT_ERROR;
      loop.Step();
    }
  }
  while (!options_.screenshotWhen && scene_->time().time + FrameTime::kFixedDeltaTime < target) {
    if (!PumpEvents(nullptr, false) || loop.quitRequested()) return EXIT_ERROR;
    if (overlay_) overlay_->BeginFrame();  // an overlay lays itself out over a few frames
    loop.Step();
    if (overlay_) overlay_->EndFrame();
  }
  world.SetBackendEnabled(true);
  PumpEvents(nullptr, false);
  if (overlay_) overlay_->BeginFrame();
  loop.Step();
  if (overlay_) overlay_->EndFrame();
  glFinish();
  std::string error;
  if (!SaveScreenshot(options_.screenshotPath, error)) {
    std::fprintf(stderr, "twinfall: %s\n", error.c_str());
    return EXIT_ERROR;
  }
  Present();
  return EXIT_OK;
}

int RunWindow(const WindowOptions& options, const std::function<void(Scene&)>& setup) {
  WindowApp app(options);
  std::string error;
  if (!app.Open(error)) {
    std::fprintf(stderr, "twinfall: %s\n", error.c_str());
    return app.noGl() ? WindowApp::EXIT_NO_GL : WindowApp::EXIT_ERROR;
  }
  Log::Info("window: " + app.Describe());
  Scene scene(SceneOptions{options.seed});
  app.Attach(scene);
  if (setup) setup(scene);
  int code = app.Run();
  app.Detach();
  return code;
}

}  // namespace engine
