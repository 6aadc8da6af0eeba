#pragma once

#include "engine/app/backend/WindowOptions.h"

#include <functional>
#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace engine {

class FrameLoop;
class GLRenderer;
class Scene;
class SdlInputTranslator;
class WindowOverlay;

// The game in a desktop window: SDL2 window (portrait, resizable), OpenGL ES 3.0 context,
// the GL renderer (multisampled where the GL offers it) attached to the scene, and the
// main loop.
//
// Each frame drains SDL's events: mouse and touch become pointer events, Escape is the
// back key, a resize resizes the scene's display, minimising or losing focus pauses the
// application (FrameLoop::SetApplicationPaused) and stops stepping until it comes back,
// and closing the window ends the loop. Then the scene steps one frame on a RealClock
// (its render phase draws) and the frame is shown.
//
// The scene's display is kept at the size of the drawable in pixels, so screen pixels,
// pointer positions and the framebuffer agree; the profile chosen by --device gives the
// window's aspect, its dpi and its safe area (both scaled with the size).
//
// With no DISPLAY and no WAYLAND_DISPLAY, SDL's offscreen driver (EGL) is used, which is
// enough for screenshots on a machine without a screen.
class WindowApp {
 public:
  static constexpr int EXIT_OK = 0;
  static constexpr int EXIT_ERROR = 1;
  static constexpr int EXIT_NO_GL = 3;  // no window or GL ES 3.0 context could be made

  explicit WindowApp(WindowOptions options);
  ~WindowApp();
  WindowApp(const WindowApp&) = delete;
  WindowApp& operator=(const WindowApp&) = delete;

  // SDL, the window, the context and the renderer. False with a message; noGl() then
  // tells whether the reason is that no GL context could be made.
  bool Open(std::string& error);
  bool noGl() const { return noGl_; }

  // Applies the device profile and the window's size to the scene's display and draws
  // the scene with this window's renderer. Detach (or destroy the scene) before the app.
  void Attach(Scene& scene);
  void Detach();

  // Runs the attached scene until the window is closed or the loop is asked to quit; in
  // screenshot mode, until the screenshot is written. Returns an exit code.
  int Run();

  // One interactive frame on `loop` (which must drive the attached scene): events, step,
  // present. False once the window was closed.
  bool Frame(FrameLoop& loop);
  // Events only, no step and no waiting: what a loop that must never wait (the browser's)
  // runs while the application is paused. False once the window was closed.
  bool PumpOnly(FrameLoop& loop) { return PumpEvents(&loop, true); }
  bool paused() const { return paused_; }
  // Writes the frame just drawn (before it was presented) to a PNG file.
  bool SaveScreenshot(const std::string& path, std::string& error);
  void Present();

  // Draws `overlay` over every interactive frame (null: none). The caller keeps it alive.
  void SetOverlay(WindowOverlay* overlay);

  GLRenderer& renderer() { return *renderer_; }
  const WindowOptions& options() const { return options_; }
  int drawableWidth() const { return drawableW_; }
  int drawableHeight() const { return drawableH_; }
  std::string Describe() const;

 private:
  bool CreateWindowAndContext(int width, int height, std::string& error);
  void ChooseWindowSize(int& width, int& height) const;
  int ChooseSamples() const;
  void SyncSize();
  // False when the window was closed.
  bool PumpEvents(FrameLoop* loop, bool forwardInput);
  bool HandleEvent(const SDL_Event& event, FrameLoop* loop, bool forwardInput);
  void UpdatePause(FrameLoop* loop);
  int RunScreenshot();
  int RunInteractive();

  WindowOptions options_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool sdlStarted_ = false;
  bool noGl_ = false;
  std::unique_ptr<GLRenderer> renderer_;
  std::unique_ptr<SdlInputTranslator> input_;
  Scene* scene_ = nullptr;
  WindowOverlay* overlay_ = nullptr;
  int windowW_ = 0, windowH_ = 0, drawableW_ = 0, drawableH_ = 0;
  bool minimised_ = false, focused_ = true, paused_ = false;
};

// Opens a window, makes a scene (seeded from the options), lets `setup` build it and runs
// it. Errors are printed to stderr; returns the exit code (WindowApp::EXIT_*).
int RunWindow(const WindowOptions& options, const std::function<void(Scene&)>& setup);

}  // namespace engine
