#pragma once

#include <functional>
#include <memory>

namespace engine {

class Scene;
class WindowApp;

// Runs a window's attached scene for the rest of the program, owning both. On the
// desktop it returns the exit code once the window is closed: `atEnd` gets the run's
// code (the game keeps what changed) and returns the program's, then the scene is
// detached. In the browser the page's
// main loop takes both over and the call never returns: a page has no end, so the game
// saves as it goes and whenever the page is hidden; `atEnd` is not called.
int RunWindowScene(std::unique_ptr<WindowApp> app, std::unique_ptr<Scene> scene,
                   const std::function<int(int code)>& atEnd);

}  // namespace engine
