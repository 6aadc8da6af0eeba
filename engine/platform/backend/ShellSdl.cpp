// The shell's SDL backend lives with the other window-side backends, so that the headless
// engine links no SDL.

#include "engine/platform/Shell.h"

#include <SDL.h>

namespace engine {
namespace {

class SdlShell final : public ShellBackend {
 public:
  bool OpenURL(const std::string& url) override { return SDL_OpenURL(url.c_str()) == 0; }
  void MoveToBackground() override {
    if (SDL_Window* window = SDL_GL_GetCurrentWindow()) SDL_MinimizeWindow(window);
  }
};

}  // namespace

void Shell::UseSdl() { SetBackend(std::make_unique<SdlShell>()); }

}  // namespace engine
