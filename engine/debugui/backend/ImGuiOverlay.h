#pragma once

#include "engine/app/backend/WindowOverlay.h"

namespace engine {

// The debug overlay of the window: Dear ImGui over SDL2 and OpenGL ES 3, in which the
// game's debug tools draw through DebugUi. Only debug builds have it.
class ImGuiOverlay final : public WindowOverlay {
 public:
  ~ImGuiOverlay() override;
  bool Attach(SDL_Window* window, void* glContext) override;
  void Detach() override;
  bool OnEvent(const SDL_Event& event) override;
  void BeginFrame() override;
  void EndFrame() override;
  bool Showing() const override { return showing_; }

 private:
  bool attached_ = false;
  bool showing_ = false;
};

}  // namespace engine
