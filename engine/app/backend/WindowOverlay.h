#pragma once

union SDL_Event;
struct SDL_Window;

namespace engine {

// Something drawn over the game in the window after the scene, with its own input: the
// window gives it every event first and skips the game's input for the events it takes.
class WindowOverlay {
 public:
  virtual ~WindowOverlay() = default;
  // Once the window and its GL context exist; false when the overlay cannot run.
  virtual bool Attach(SDL_Window* window, void* glContext) = 0;
  virtual void Detach() = 0;
  // True when the overlay takes this event (the game does not see it).
  virtual bool OnEvent(const SDL_Event& event) = 0;
  // Around the scene's frame: before its update, after its render.
  virtual void BeginFrame() = 0;
  virtual void EndFrame() = 0;
  // The last frame drew something. The window draws only frames with a new picture; while
  // the overlay shows, it draws every frame so the overlay has the scene under it.
  virtual bool Showing() const { return true; }
};

}  // namespace engine
