#pragma once

#include "engine/app/FramePacer.h"
#include "engine/app/Letterbox.h"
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
// and closing the window ends the loop. Then the scene steps one frame on a RealClock;
// its render phase draws only when the picture changed, and only a drawn frame is shown.
// Between frames the native loop waits as the FramePacer says: never more frames than
// the rate cap, and few when the scene is still. Frame() itself never waits, so a loop
// driven from outside (a browser's animation frames) calls it when FrameDue().
//
// The game is shown in the part of the drawable that Letterbox::Fit gives (bars of
// options.barColor around it when the window is narrower or wider than the game's
// aspects). The scene's display is kept at the size of that part in pixels, so screen
// pixels, pointer positions and the framebuffer agree; the profile chosen by --device
// gives the window's first aspect, its dpi and its safe area (both scaled with the size).
//
// With no DISPLAY and no WAYLAND_DISPLAY there is no window to play in: Open says so,
// unless a screenshot is asked for (or SDL_VIDEODRIVER names a driver), in which case
// SDL's offscreen driver (EGL) renders it without a screen.
class WindowApp {
 public:
  static constexpr int EXIT_OK = 0;
  static constexpr int EXIT_ERROR = 1;
  static constexpr int EXIT_NO_GL = 3;  // no window or GL ES 3.0 context could be made
  static constexpr int EXIT_NO_DISPLAY = 4;  // nothing to open a window on

  explicit WindowApp(WindowOptions options);
  ~WindowApp();
  WindowApp(const WindowApp&) = delete;
  WindowApp& operator=(const WindowApp&) = delete;

  // SDL, the window, the context and the renderer. False with a message; noDisplay() and
  // noGl() then tell whether the reason is that there is no display, or that no window or
  // GL context could be made.
  bool Open(std::string& error);
  bool noGl() const { return noGl_; }
  bool noDisplay() const { return noDisplay_; }
  // No DISPLAY or WAYLAND_DISPLAY: only the offscreen driver could open a window.
  static bool DisplayMissing();
  // Whether a window opened with these options has somewhere to be: a display, a driver
  // named in SDL_VIDEODRIVER, or a screenshot to write. False with the reason.
  static bool HasPlaceToShow(const WindowOptions& options, std::string& error);

  // Applies the device profile and the window's size to the scene's display and draws
  // the scene with this window's renderer. Detach (or destroy the scene) before the app.
  void Attach(Scene& scene);
  void Detach();

  // Runs the attached scene until the window is closed or the loop is asked to quit; in
  // screenshot mode, until the screenshot is written. Returns an exit code.
  int Run();

  // One interactive frame on `loop` (which must drive the attached scene): events, step,
  // present when something new was drawn. Never waits; while the application is paused
  // it handles events only. False once the window was closed.
  bool Frame(FrameLoop& loop);
  // The pacer wants the next frame now (or input is waiting). A loop woken by the display
  // (a browser's animation frames) passes its half frame as `slack`: a tick that comes a
  // little before the slot still runs it, instead of every other frame being skipped.
  bool FrameDue(double slack = 0) const;
  // Native loops: sleeps until the next frame is due, or input arrives while the scene
  // is still (and up to 100 ms in the background).
  void WaitForNextFrame();
  const FramePacer& pacer() const { return pacer_; }
  // Writes the frame just drawn (before it was presented) to a PNG file.
  bool SaveScreenshot(const std::string& path, std::string& error);
  void Present();

  // Draws `overlay` over every interactive frame (null: none). The caller keeps it alive.
  void SetOverlay(WindowOverlay* overlay);

  GLRenderer& renderer() { return *renderer_; }
  const WindowOptions& options() const { return options_; }
  int drawableWidth() const { return drawableW_; }
  int drawableHeight() const { return drawableH_; }
  // Where the game is drawn in the drawable (origin bottom-left).
  Letterbox::Area viewport() const { return viewport_; }
  std::string Describe() const;

 private:
  bool CreateWindowAndContext(int width, int height, std::string& error);
  void ChooseWindowSize(int& width, int& height) const;
  int ChooseSamples() const;
  void SyncSize();
  double RefreshRate() const;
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
  bool noDisplay_ = false;
  std::unique_ptr<GLRenderer> renderer_;
  std::unique_ptr<SdlInputTranslator> input_;
  Scene* scene_ = nullptr;
  WindowOverlay* overlay_ = nullptr;
  int windowW_ = 0, windowH_ = 0, drawableW_ = 0, drawableH_ = 0;
  Letterbox::Area viewport_;
  bool minimised_ = false, focused_ = true, paused_ = false;
  FramePacer pacer_;
  bool redraw_ = true;  // the window's picture must be drawn again (new size, uncovered)
};

// Opens a window, makes a scene (seeded from the options), lets `setup` build it and runs
// it. Errors are printed to stderr; returns the exit code (WindowApp::EXIT_*).
int RunWindow(const WindowOptions& options, const std::function<void(Scene&)>& setup);

}  // namespace engine
