/*
 * Converts SDL mouse, finger and key events into calls on Input. SetSizes or SetLayout fixes the
 * geometry first; Translate then maps each position through FromContent, drops presses outside the
 * display and clamps later positions to it. mouseDown_, fingers_ and fingerPositions_ remember
 * which presses were accepted, so that moves and releases are passed on only for those, and
 * ReleaseAll can end them.
 */
#include "engine/input/backend/SdlInputTranslator.h"

#include <algorithm>

namespace engine {

void SdlInputTranslator::SetSizes(int windowWidth, int windowHeight, int displayWidth, int displayHeight) {
  SetLayout(windowWidth, windowHeight,
            {0, 0, static_cast<float>(std::max(windowWidth, 1)), static_cast<float>(std::max(windowHeight, 1))},
            displayWidth, displayHeight);
}

void SdlInputTranslator::SetLayout(int windowWidth, int windowHeight, Rect content, int displayWidth,
                                   int displayHeight) {
  windowW_ = static_cast<float>(std::max(windowWidth, 1));
  windowH_ = static_cast<float>(std::max(windowHeight, 1));
  displayW_ = static_cast<float>(std::max(displayWidth, 1));
  displayH_ = static_cast<float>(std::max(displayHeight, 1));
  content_ = content;
  // FromContent divides by the content size, so it is kept at one or more even for an empty
  // rectangle.
  content_.width = std::max(content_.width, 1.0f);
  content_.height = std::max(content_.height, 1.0f);
}

Vec2 SdlInputTranslator::FromContent(float x, float y) const {
  // With content at x = 100, 800 wide, and a display 1600 wide, x = 500 gives (500 - 100) * 1600 /
  // 800 = 800. The y axis is flipped by subtracting from the display height.
  return {(x - content_.x) * displayW_ / content_.width,
          displayH_ - (y - content_.y) * displayH_ / content_.height};
}

// Half a unit moves from the pixel's corner to its centre: in an unscaled window 100 high, row 0
// becomes 99.5 and row 99 becomes 0.5, so both ends lie inside the display.
Vec2 SdlInputTranslator::FromWindow(float x, float y) const { return FromContent(x + 0.5f, y + 0.5f); }

Vec2 SdlInputTranslator::FromTouch(float nx, float ny) const {
  // SDL gives touches as fractions of the whole window, bars included, so they are scaled to
  // window units before the content offset is taken off.
  return FromContent(Mathf::Clamp01(nx) * windowW_, Mathf::Clamp01(ny) * windowH_);
}

bool SdlInputTranslator::OnDisplay(Vec2 p) const {
  return p.x >= 0 && p.y >= 0 && p.x <= displayW_ && p.y <= displayH_;
}

Vec2 SdlInputTranslator::ClampToDisplay(Vec2 p) const {
  return {std::clamp(p.x, 0.0f, displayW_), std::clamp(p.y, 0.0f, displayH_)};
}

// Only a finger-down passes create; for other events -1 means that the finger's press was never
// accepted. If fingers 1 and 2 are down and 1 lifts, the next finger gets 1 while the other keeps
// 2.
int SdlInputTranslator::FingerPointer(SDL_FingerID finger, bool create) {
  auto it = fingers_.find(finger);
  if (it != fingers_.end()) return it->second;
  if (!create) return -1;
  int id = 1;
  while (fingerPositions_.count(id)) ++id;
  fingers_[finger] = id;
  fingerPositions_[id] = {};
  return id;
}

bool SdlInputTranslator::Translate(const SDL_Event& e, Input& input) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Returning true without injecting anything still marks the event as an input event.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (down == mouseDown_) return true;  // a press we never saw start (or on a bar), or a repeat
      Vec2 p = FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      // mouseDown_ stays false here, which is what makes the matching release and moves drop out
      // later.
      if (down && !OnDisplay(p)) return true;
      mouseDown_ = down;
      mousePosition_ = ClampToDisplay(p);
      input.InjectPointer({down ? PointerPhase::Down : PointerPhase::Up, mousePosition_, 0});
      return true;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      // Hovering is not reported: without a held button, Input keeps its last position.
      if (mouseDown_) {
        mousePosition_ =
            ClampToDisplay(FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        input.InjectPointer({PointerPhase::Move, mousePosition_, 0});
      }
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      bool down = e.type == SDL_FINGERDOWN;
      Vec2 p = FromTouch(e.tfinger.x, e.tfinger.y);
      // Rejected before an id is given out, so this finger's later events find none.
      if (down && !OnDisplay(p)) return true;
      int id = FingerPointer(e.tfinger.fingerId, down);
      if (id < 0) return true;
      p = ClampToDisplay(p);
      fingerPositions_[id] = p;
      PointerPhase phase =
          down ? PointerPhase::Down : (e.type == SDL_FINGERUP ? PointerPhase::Up : PointerPhase::Move);
      input.InjectPointer({phase, p, id});
      if (phase == PointerPhase::Up) {
        fingers_.erase(e.tfinger.fingerId);
        fingerPositions_.erase(id);
      }
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A repeat would reach Input as a fresh press and make GetKeyDown true again while the key
      // is simply held.
      if (e.key.repeat) return true;
      if (std::optional<Key> key = KeyFor(e.key.keysym.sym)) input.InjectKey(*key, e.type == SDL_KEYDOWN);
      return true;
    }
    default:
      return false;
  }
}

void SdlInputTranslator::ReleaseAll(Input& input) {
  if (mouseDown_) {
    // With the flag cleared, a real release that arrives later is ignored instead of being sent
    // twice.
    mouseDown_ = false;
    input.InjectPointer({PointerPhase::Up, mousePosition_, 0});
  }
  // Each finger is lifted where it was last seen, since no event supplies a position here.
  for (auto& [id, p] : fingerPositions_) input.InjectPointer({PointerPhase::Up, p, id});
  fingers_.clear();
  fingerPositions_.clear();
}

std::optional<Key> SdlInputTranslator::KeyFor(SDL_Keycode code) {
  // The casts rely on Key listing its letters, digits and function keys in unbroken runs: SDLK_c
  // is 2 past SDLK_a and gives Key::C.
  if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
  if (code >= SDLK_0 && code <= SDLK_9)
    return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
  if (code >= SDLK_F1 && code <= SDLK_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
  switch (code) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Back;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Return;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    default:
      return std::nullopt;
  }
}

}  // namespace engine
