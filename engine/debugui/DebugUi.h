#pragma once

#include <string>
#include <string_view>

namespace engine {

// Developer panels drawn over the game (debug builds only): an immediate-mode facade, so
// that the game's debug tools name no UI library. Every call is a no-op outside a frame of
// the window's debug overlay (headless runs, tests).
class DebugUi {
 public:
  struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;
  };
  // True inside an overlay frame: the calls below draw.
  static bool Active();
  // A window; draw its content only when Begin returns true, and always call End.
  static bool Begin(const char* title, bool* open = nullptr);
  static void End();
  static void Text(std::string_view text);
  static void ColoredText(Rgba color, std::string_view text);
  static bool Button(const char* label);
  static bool InputText(const char* label, std::string& value);
  static bool InputInt(const char* label, int& value);
  static bool SliderInt(const char* label, int& value, int min, int max);
  static bool Checkbox(const char* label, bool& value);
  static void Separator();
  static void SameLine();
  // A small borderless label at the top-right corner of the screen.
  static void CornerLabel(Rgba color, std::string_view text, float fontScale);
};

}  // namespace engine
