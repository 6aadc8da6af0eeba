/*
 * Owns the ImGui context with its SDL2 and OpenGL backends and drives them frame by frame. Attach
 * sets up all three and attached_ records it; until then the other calls do nothing. Widgets can
 * be submitted between BeginFrame and EndFrame, and EndFrame draws them. Detach tears down in
 * reverse order of setup.
 */
#include "engine/debugui/backend/ImGuiOverlay.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

namespace engine {

ImGuiOverlay::~ImGuiOverlay() { Detach(); }

bool ImGuiOverlay::Attach(SDL_Window* window, void* glContext) {
  if (attached_) return true;
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // nothing written beside the game
  ImGui::StyleColorsDark();
  if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext)) {
    ImGui::DestroyContext();
    return false;
  }
  if (!ImGui_ImplOpenGL3_Init("#version 300 es")) {
    // Each failure undoes the steps before it, so attached_ stays false and a later Attach starts
    // from nothing.
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    return false;
  }
  attached_ = true;
  return true;
}

void ImGuiOverlay::Detach() {
  if (!attached_) return;
  attached_ = false;
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

bool ImGuiOverlay::OnEvent(const SDL_Event& event) {
  if (!attached_) return false;
  ImGui_ImplSDL2_ProcessEvent(&event);
  ImGuiIO& io = ImGui::GetIO();
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      // ImGui has been fed the event either way; the result only tells whether it wants the mouse
      // for itself.
      return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
      return io.WantCaptureKeyboard;
    default:
      return false;
  }
}

void ImGuiOverlay::BeginFrame() {
  if (!attached_) return;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
}

void ImGuiOverlay::EndFrame() {
  if (!attached_) return;
  ImGui::Render();
  ImDrawData* data = ImGui::GetDrawData();
  // A frame without visible widgets yields no vertices and does not count as showing.
  showing_ = data && data->TotalVtxCount > 0;
  ImGui_ImplOpenGL3_RenderDrawData(data);
}

}  // namespace engine
