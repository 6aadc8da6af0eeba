#pragma once

#include "engine/core/Math.h"
#include "engine/input/Input.h"

#include <SDL.h>

#include <map>
#include <optional>

namespace engine {

// Turns SDL's mouse, touch and key events into the scene's input events.
//
// Positions go from SDL's window coordinates (origin top-left, y down) to the display's
// pixels (origin bottom-left, y up), scaled when the window and the display differ in
// size; a pixel is reported at its centre. When the game fills only part of the window
// (bars around it), positions count from that part: a press that starts on a bar is
// dropped, with its moves and release, and a press that slides onto a bar stays on the
// game's edge. The left mouse button is pointer 0; fingers
// get pointers 1, 2, ... (the lowest free id) for as long as they touch. The mouse events
// SDL makes up from touches are ignored, so a tap is not seen twice. Escape (and the
// Android back button) is Key::Back.
class SdlInputTranslator {
 public:
  // The whole window shows the display.
  void SetSizes(int windowWidth, int windowHeight, int displayWidth, int displayHeight);
  // The display is shown in `content`, a rectangle of the window in window coordinates
  // (origin top-left).
  void SetLayout(int windowWidth, int windowHeight, Rect content, int displayWidth, int displayHeight);

  // Injects what the event means into `input`; false when it is not an input event.
  bool Translate(const SDL_Event& event, Input& input);
  // Lifts every pointer still down (the window lost focus mid-press).
  void ReleaseAll(Input& input);

  Vec2 FromWindow(float x, float y) const;
  Vec2 FromTouch(float normalizedX, float normalizedY) const;
  // On the display (bars excluded).
  bool OnDisplay(Vec2 displayPoint) const;
  // The left button or a finger is down.
  bool AnyDown() const { return mouseDown_ || !fingers_.empty(); }
  static std::optional<Key> KeyFor(SDL_Keycode code);

 private:
  int FingerPointer(SDL_FingerID finger, bool create);
  Vec2 FromContent(float x, float y) const;
  Vec2 ClampToDisplay(Vec2 p) const;

  float windowW_ = 1, windowH_ = 1, displayW_ = 1, displayH_ = 1;
  Rect content_{0, 0, 1, 1};
  bool mouseDown_ = false;
  Vec2 mousePosition_;
  std::map<SDL_FingerID, int> fingers_;
  std::map<int, Vec2> fingerPositions_;
};

}  // namespace engine
