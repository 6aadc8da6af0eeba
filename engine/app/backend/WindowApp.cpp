/*
 * Runs a scene in an SDL window with an OpenGL ES 3.0 context, or renders one picture of it to a
 * PNG file. Open has to succeed before Attach, and Attach has to come before Run, which picks the
 * interactive or the screenshot loop. An interactive frame drains events, syncs sizes, steps the
 * loop once, swaps buffers if something was drawn and reports its timing to the pacer, which then
 * decides how long the wait lasts. Events mostly just set flags (minimised_, focused_, redraw_)
 * that later steps read.
 */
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
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace engine {
namespace {

// Half the profile's pixels: 540 x 960 for the phone.
constexpr float DEFAULT_WINDOW_SCALE = 0.5f;
constexpr float SCREEN_SHARE = 0.9f;  // of the usable screen, at most

// While still, the loop looks for input this often (SDL's own wait polls every
// millisecond once game controllers are open).
constexpr double INPUT_CHECK_INTERVAL = 0.008;
// In the background the loop sleeps this long between looks at its events.
constexpr int BACKGROUND_WAIT_MS = 100;

// A variable that is set but empty counts as not set.
bool Set(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// The steady clock does not jump when the system time is changed. SleepUntil reads its argument on
// the same clock, so the pacer's times can be passed to it unchanged.
double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void SleepUntil(double when) {
  using namespace std::chrono;
  std::this_thread::sleep_until(steady_clock::time_point(duration_cast<steady_clock::duration>(duration<double>(when))));
}

// SDL reports no driver until video has started, so this is false before Open has got that far.
bool Offscreen() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "offscreen") == 0;
}

}  // namespace

bool WindowApp::DisplayMissing() {
#ifdef __EMSCRIPTEN__
  return false;  // the page's canvas is the screen
#else
  return !Set("DISPLAY") && !Set("WAYLAND_DISPLAY");
#endif
}

bool WindowApp::HasPlaceToShow(const WindowOptions& options, std::string& error) {
  // A window nobody can see would run for ever: only a screenshot is worth it.
  if (!DisplayMissing() || Set("SDL_VIDEODRIVER") || !options.screenshotPath.empty()) return true;
  error = "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
  return false;
}

WindowApp::WindowApp(WindowOptions options)
    : options_(std::move(options)), input_(std::make_unique<SdlInputTranslator>()) {}

// GL calls act on the current context, so it is made current before the overlay and the renderer
// go, and is deleted only after them. Each part is tested first because Open may have stopped
// halfway.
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
  // A size counts only if both sides are given; one alone is ignored.
  if (options_.width > 0 && options_.height > 0) {
    width = options_.width;
    height = options_.height;
    return;
  }
  const DeviceProfile* p = Display::FindProfile(options_.device);
  if (!p) p = Display::FindProfile("phone");
  float scale = DEFAULT_WINDOW_SCALE;
  // The offscreen driver has no real screen to fit.
  SDL_Rect usable;
  if (!Offscreen() && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    // The tightest limit wins. With a 1080 x 1920 profile and 1280 x 800 usable, the height allows
    // 0.9 * 800 / 1920 = 0.375 and the width more than 1, so the window is 405 x 720 instead of
    // 540 x 960.
    scale = std::min({scale, SCREEN_SHARE * usable.h / p->height, SCREEN_SHARE * usable.w / p->width});
  }
  width = std::max(1, static_cast<int>(std::lround(p->width * scale)));
  height = std::max(1, static_cast<int>(std::lround(p->height * scale)));
}

bool WindowApp::CreateWindowAndContext(int width, int height, std::string& error) {
  // SDL reads these attributes when it creates the window and the context, so all of them are set
  // before either call.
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
    // Without a context the window is of no use; dropping it here leaves both pointers null for
    // the destructor.
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  return true;
}

bool WindowApp::Open(std::string& error) {
  noGl_ = noDisplay_ = false;
  if (!HasPlaceToShow(options_, error)) {
    noDisplay_ = true;
    return false;
  }
  // The hint has to be in place before SDL video starts. At default priority it gives way to a
  // driver named in SDL_VIDEODRIVER.
  if (DisplayMissing()) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_DEFAULT);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot start SDL video: ") + SDL_GetError();
    noGl_ = true;
    return false;
  }
  // Set only after a successful start, so that the destructor balances exactly this one.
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
  pacer_.SetMaxRate(options_.maxFps > 0 ? options_.maxFps : RefreshRate());
  renderer_ = std::make_unique<GLRenderer>();
  // A failure here sets neither noGl_ nor noDisplay_, so RunWindow reports it as a plain
  // EXIT_ERROR.
  if (!renderer_->Init(error, ChooseSamples())) {
    error = "renderer: " + error;
    renderer_.reset();
    return false;
  }
  SyncSize();
  return true;
}

// An explicit choice wins. Otherwise it is 4 samples, or 0 when an interactive window is drawn on
// the CPU; a screenshot draws a single frame and keeps its 4 even there.
int WindowApp::ChooseSamples() const {
  if (options_.msaaSamples != WindowOptions::AUTO_MSAA) return options_.msaaSamples;
  return GLRenderer::IsSoftwareRenderer() && options_.screenshotPath.empty() ? 0 : 4;
}

std::string WindowApp::Describe() const {
  const char* driver = SDL_GetCurrentVideoDriver();
  return std::string(driver ? driver : "?") + " " + std::to_string(drawableW_) + "x" +
         std::to_string(drawableH_) + ", " + (renderer_ ? renderer_->Describe() : std::string("no renderer"));
}

// Asks for the window's mode first, then for that of the display it is on (the first display if
// the index is an error), and falls back to the pacer's default. SDL gives a rate of 0 when it
// does not know.
double WindowApp::RefreshRate() const {
  SDL_DisplayMode mode;
  if (window_ && SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  int index = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
  if (SDL_GetCurrentDisplayMode(index < 0 ? 0 : index, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return FramePacer::DEFAULT_RATE;
}

// Frame calls this every time, so a new size is picked up even if no event told of it. A size of 0
// leaves all the earlier values in place.
void WindowApp::SyncSize() {
  int w = 0, h = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  if (w <= 0 || h <= 0 || dw <= 0 || dh <= 0) return;  // minimised windows may report 0
  bool changed = dw != drawableW_ || dh != drawableH_ || w != windowW_ || h != windowH_;
  windowW_ = w;
  windowH_ = h;
  drawableW_ = dw;
  drawableH_ = dh;
  viewport_ = Letterbox::Fit(dw, dh);
  const Letterbox::Area& v = viewport_;
  if (renderer_) renderer_->SetViewport(dw, dh, v.x, v.y, v.width, v.height, options_.barColor);
  // The display is compared as well as the window: a scene attached later can differ from the
  // viewport although the window has not changed.
  if (scene_ && (changed || scene_->display().width() != v.width || scene_->display().height() != v.height))
    scene_->display().Resize(v.width, v.height);
  if (changed) redraw_ = true;
  // The viewport in window coordinates (origin top-left) for the pointer.
  float sx = static_cast<float>(w) / static_cast<float>(dw), sy = static_cast<float>(h) / static_cast<float>(dh);
  // For a 1000 x 3000 drawable in a 500 x 1500 window, the viewport has y 333 and height 2333; the
  // flip gives (3000 - 333 - 2333) * 0.5 = 167 from the top.
  Rect content{v.x * sx, (dh - v.y - v.height) * sy, v.width * sx, v.height * sy};
  input_->SetLayout(w, h, content, scene_ ? scene_->display().width() : v.width,
                    scene_ ? scene_->display().height() : v.height);
}

// Needs a successful Open, which made the renderer and the first viewport. The resize follows the
// profile so that the viewport's size is the one that stays, and the closing SyncSize lays out the
// pointer for this scene's display.
void WindowApp::Attach(Scene& scene) {
  Detach();
  scene_ = &scene;
  const DeviceProfile* p = Display::FindProfile(options_.device);
  scene.display().Apply(p ? *p : *Display::FindProfile("phone"));
  scene.display().Resize(viewport_.width, viewport_.height);
  scene.GetSystem<RenderWorld>().SetBackend(renderer_.get());
  SyncSize();
}

// Takes the renderer back only if the scene still uses this one; a backend set by someone else
// stays. Without a scene it does nothing, so it may be called repeatedly.
void WindowApp::Detach() {
  if (!scene_) return;
  if (RenderWorld* world = scene_->FindSystem<RenderWorld>())
    if (world->backend() == renderer_.get()) world->SetBackend(nullptr);
  scene_ = nullptr;
}

// Minimising and losing focus arrive as separate events but make one pause: the first of them
// starts it, and it ends only when the window is both restored and focused.
void WindowApp::UpdatePause(FrameLoop* loop) {
  bool paused = minimised_ || !focused_;
  if (paused == paused_) return;
  paused_ = paused;
  // A button let go while another window has the focus may never be reported here, so held input
  // is released before the application is told of the pause.
  if (paused && scene_) input_->ReleaseAll(scene_->input());
  if (loop) loop->SetApplicationPaused(paused);
}

// Needs an open window. overlay_ is set only when Attach returned true, so the other methods need
// no more than a null test.
void WindowApp::SetOverlay(WindowOverlay* overlay) {
  if (overlay_) overlay_->Detach();
  overlay_ = overlay && window_ && overlay->Attach(window_, context_) ? overlay : nullptr;
}

bool WindowApp::HandleEvent(const SDL_Event& e, FrameLoop* loop, bool forwardInput) {
  if (e.type == SDL_QUIT) return false;
  // An event the overlay takes does not reach the scene, but window events go on, since size,
  // focus and closing must be tracked here in any case.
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
    case SDL_WINDOWEVENT_EXPOSED:
      redraw_ = true;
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
  // In screenshot mode the flags are still tracked, but losing focus does not pause anything.
  if (forwardInput) UpdatePause(loop);
  return open;
}

// HandleEvent stands before the && so that the events queued behind a close are still handled, and
// the close is not forgotten.
bool WindowApp::PumpEvents(FrameLoop* loop, bool forwardInput) {
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) open = HandleEvent(e, loop, forwardInput) && open;
  return open;
}

bool WindowApp::Frame(FrameLoop& loop) {
  // Taken before the events are handled, so that the pacer spaces frames from start to start,
  // whatever the work in between takes.
  const double start = Now();
  if (!PumpEvents(&loop, true)) return false;
  if (paused_) {
    redraw_ = true;  // nothing steps in the background; coming back shows a fresh frame
    return true;
  }
  SyncSize();
  RenderWorld& world = scene_->GetSystem<RenderWorld>();
  world.SetDrawOnlyChanges(true);
  renderer_->SetReuseStillScene(true);
  // An overlay on show is drawn over a fresh picture every frame.
  if (redraw_ || (overlay_ && overlay_->Showing())) world.Redraw();
  redraw_ = false;
  if (overlay_) overlay_->BeginFrame();
  loop.Step();
  if (overlay_) overlay_->EndFrame();
  bool drew = world.lastFrameDrawn();
  // After a swap the back buffer's content is undefined, so swapping without having drawn could
  // show garbage.
  if (drew) Present();
  // Asked after the step, so that tweens and routines started in this frame count.
  pacer_.FrameDone(start, drew, loop.SecondsUntilNeeded());
  return true;
}

// Always due while paused, as only handling events can end the pause. SDL_PollEvent with null
// tells whether an event waits and leaves it in the queue.
bool WindowApp::FrameDue(double slack) const {
  return paused_ || pacer_.Due(Now() + slack) || SDL_PollEvent(nullptr) == 1;
}

void WindowApp::WaitForNextFrame() {
  if (paused_) {
    // Nothing moves while the game is in the background: sleep until something happens.
    SDL_WaitEventTimeout(nullptr, BACKGROUND_WAIT_MS);
    return;
  }
  for (;;) {
    const double now = Now(), at = pacer_.nextFrameAt();
    if (now >= at) return;
    if (!pacer_.idle() || Offscreen()) {
      // A frame slot is near (input waits in SDL's queue until then), or nothing could
      // bring input anyway.
      SleepUntil(at);
      return;
    }
    // SDL_PeepEvents does not collect events from the system by itself, so they are pumped into
    // the queue first.
    SDL_PumpEvents();
    // Moving the mouse over a still screen with no button down changes nothing.
    if (!input_->AnyDown()) SDL_FlushEvent(SDL_MOUSEMOTION);
    // The event stays queued for Frame. Wake also ends the idle state, so if the rate cap still
    // holds the frame back, the next round sleeps right up to the slot. At 60 per second, input
    // found 5 ms after the last start waits about 12 ms more.
    if (SDL_PeepEvents(nullptr, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
      pacer_.Wake(now);
      if (pacer_.Due(Now())) return;
      continue;
    }
    // An idle gap of 83 ms is thus slept in about ten short pieces, with a look for input between
    // them.
    SleepUntil(std::min(at, now + INPUT_CHECK_INTERVAL));
  }
}

void WindowApp::Present() { SDL_GL_SwapWindow(window_); }

// Reads the whole drawable, bars included.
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
  while (!loop.quitRequested() && Frame(loop)) WaitForNextFrame();
  return EXIT_OK;
}

// The headless clock moves the same amount each frame, so the picture does not depend on how fast
// the machine is.
int WindowApp::RunScreenshot() {
  HeadlessClock clock;
  FrameLoop loop(*scene_, clock);
  RenderWorld& world = scene_->GetSystem<RenderWorld>();
  // Catch up on simulated time without drawing, then draw the frame that reaches it.
  const double target = options_.screenshotAfter - 1e-6;
  world.SetBackendEnabled(false);
  // With a condition, screenshotAfter is no longer the moment but the time limit for it.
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
  // Stops one fixed step short of the target; the drawn step below covers the rest. Closing the
  // window on the way gives up without a picture.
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
  // Lets the drawing complete; the pixels are then read before Present, while the back buffer
  // still holds them.
  glFinish();
  std::string error;
  if (!SaveScreenshot(options_.screenshotPath, error)) {
    std::fprintf(stderr, "twinfall: %s\n", error.c_str());
    return EXIT_ERROR;
  }
  Present();
  return EXIT_OK;
}

// The scene is declared after the app and so destroyed before it, and Detach runs while both
// exist.
int RunWindow(const WindowOptions& options, const std::function<void(Scene&)>& setup) {
  WindowApp app(options);
  std::string error;
  if (!app.Open(error)) {
    std::fprintf(stderr, "twinfall: %s\n", error.c_str());
    return app.noDisplay() ? WindowApp::EXIT_NO_DISPLAY
                           : app.noGl() ? WindowApp::EXIT_NO_GL : WindowApp::EXIT_ERROR;
  }
  Log::Info("window: " + app.Describe());
  Scene scene(SceneOptions{options.seed});
  // Attached before setup, so that setup already sees the display at its real size.
  app.Attach(scene);
  if (setup) setup(scene);
  int code = app.Run();
  app.Detach();
  return code;
}

}  // namespace engine
