/*
 * Forwards a small set of widget calls to Dear ImGui and turns them into no-ops while no ImGui
 * frame is open. Active() is the gate that the drawing functions test first, so panel code can run
 * unchanged without an overlay. No widget state is kept here: edited values belong to the caller
 * and are written back through references.
 */
#include "engine/debugui/DebugUi.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace engine {
namespace {

ImVec4 Color(DebugUi::Rgba c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

bool DebugUi::Active() {
  // The context is tested first because the frame counter and WithinFrameScope are read from it.
  // WithinFrameScope comes from imgui_internal.h and holds from NewFrame until the frame is ended.
  ImGuiContext* context = ImGui::GetCurrentContext();
  return context && ImGui::GetFrameCount() > 0 && ImGui::GetCurrentContext()->WithinFrameScope;
}

bool DebugUi::Begin(const char* title, bool* open) {
  if (!Active()) return false;
  return ImGui::Begin(title, open);
}

void DebugUi::End() {
  // Inside a frame this must run even after Begin returned false for a collapsed window, since
  // ImGui pairs the two calls.
  if (Active()) ImGui::End();
}

void DebugUi::Text(std::string_view text) {
  if (Active()) ImGui::TextUnformatted(text.data(), text.data() + text.size());
}

void DebugUi::ColoredText(Rgba color, std::string_view text) {
  if (!Active()) return;
  ImGui::PushStyleColor(ImGuiCol_Text, Color(color));
  ImGui::TextUnformatted(text.data(), text.data() + text.size());
  ImGui::PopStyleColor();
}

bool DebugUi::Button(const char* label) { return Active() && ImGui::Button(label); }

bool DebugUi::InputText(const char* label, std::string& value) {
  if (!Active()) return false;
  std::vector<char> buffer(256, '\0');
  // ImGui edits a fixed array, so at most 255 bytes are copied and the last zero stays as
  // terminator.
  std::memcpy(buffer.data(), value.data(), std::min(value.size(), buffer.size() - 1));
  if (!ImGui::InputText(label, buffer.data(), buffer.size())) return false;
  value = buffer.data();
  return true;
}

bool DebugUi::InputInt(const char* label, int& value) {
  return Active() && ImGui::InputInt(label, &value);
}

bool DebugUi::SliderInt(const char* label, int& value, int min, int max) {
  return Active() && ImGui::SliderInt(label, &value, min, max);
}

bool DebugUi::Checkbox(const char* label, bool& value) { return Active() && ImGui::Checkbox(label, &value); }

void DebugUi::Separator() {
  if (Active()) ImGui::Separator();
}

void DebugUi::SameLine() {
  if (Active()) ImGui::SameLine();
}

void DebugUi::CornerLabel(Rgba color, std::string_view text, float fontScale) {
  if (!Active()) return;
  ImGuiIO& io = ImGui::GetIO();
  // The pivot {1, 0} pins the window's top-right corner: on a display 1280 wide its right edge
  // stays at x = 1272 however long the text is.
  ImGui::SetNextWindowPos({io.DisplaySize.x - 8, 8}, ImGuiCond_Always, {1, 0});
  ImGui::SetNextWindowBgAlpha(0.35f);
  ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                           ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoSavedSettings |
                           ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
  if (ImGui::Begin("##corner", nullptr, flags)) {
    ImGui::SetWindowFontScale(fontScale);
    ImGui::PushStyleColor(ImGuiCol_Text, Color(color));
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopStyleColor();
  }
  ImGui::End();
}

}  // namespace engine
