#pragma once

#include "engine/app/FrameLoop.h"
#include "engine/time/Time.h"

#include <memory>

namespace engine {

class Scene;
class WindowApp;

// The window's scene on the browser's main loop. The page calls Tick once per animation
// frame; a tick runs the window's own frame (events, step, present) when the window's
// pacer says one is due, and never waits: while the game is paused a frame only takes
// the events that may end the pause. Hiding or
// closing the page pauses the application at once (the game saves what it keeps for
// the background) and copies the data folder into the page's storage, since a hidden
// page gets no more frames. Owns the app and the scene for the rest of the page's life.
class BrowserLoop {
 public:
  BrowserLoop(std::unique_ptr<WindowApp> app, std::unique_ptr<Scene> scene);
  ~BrowserLoop();
  BrowserLoop(const BrowserLoop&) = delete;
  BrowserLoop& operator=(const BrowserLoop&) = delete;

  // Hands the loop to the browser; never returns.
  [[noreturn]] static void Start(std::unique_ptr<BrowserLoop> loop);

  void Tick();
  void OnPageHidden();

 private:
  std::unique_ptr<WindowApp> app_;
  std::unique_ptr<Scene> scene_;
  RealClock clock_;
  FrameLoop loop_;
};

}  // namespace engine
