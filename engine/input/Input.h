#pragma once

#include <deque>
#include <map>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Screen pixels have their origin at the bottom-left corner, y up.
enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
  PointerPhase phase = PointerPhase::Down;
  Vec2 position;
  int pointerId = 0;
};

enum class Key {
  Back,  // Escape on the desktop, the back button on a phone
  Space,
  Return,
  Tab,
  Backspace,
  Up, Down, Left, Right,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

// Something that takes pointer events (a UI canvas, the play area). A receiver that
// consumes a Down captures that pointer: its Move and Up events go to it alone.
class PointerReceiver {
 public:
  virtual ~PointerReceiver() = default;
  // Return true to consume the event.
  virtual bool OnPointer(const PointerEvent& event) = 0;
};

// Pointer and key input of one scene. Events are injected (by the window backend,
// a test or the autoplay bot) and dispatched in the input phase of the next frame.
// A release that arrives in the same frame as its press is held back to the frame after,
// so every tap is down for at least one frame, however quick the click was.
class Input {
 public:
  void InjectPointer(const PointerEvent& event) { pending_.push_back({event, {}, true}); }
  void InjectKey(Key key, bool down) { pending_.push_back({{}, key, false, down}); }

  // Input phase of the frame: updates the polled state and calls the receivers.
  void Dispatch();
  // Events wait for a coming frame (a held-back release among them).
  bool HasPending() const { return !pending_.empty(); }
  // A pointer or a key is down.
  bool AnyHeld() const;

  // Higher priority receives first; among equals, the one added last.
  void AddReceiver(PointerReceiver* receiver, int priority = 0);
  void RemoveReceiver(PointerReceiver* receiver);

  Vec2 mousePosition() const { return position_; }
  bool GetMouseButton(int button = 0) const { return button == 0 && pressed_; }
  bool GetMouseButtonDown(int button = 0) const { return button == 0 && downThisFrame_; }
  bool GetMouseButtonUp(int button = 0) const { return button == 0 && upThisFrame_; }
  bool GetKey(Key key) const;
  bool GetKeyDown(Key key) const;
  bool GetKeyUp(Key key) const;

  // The game accepts one pointer at a time when multi-touch is off (its default).
  void SetMultiTouchEnabled(bool enabled) { multiTouch_ = enabled; }
  bool multiTouchEnabled() const { return multiTouch_; }

 private:
  struct Pending {
    PointerEvent pointer;
    Key key{};
    bool isPointer = true;
    bool keyDown = false;
  };
  struct Entry {
    PointerReceiver* receiver;
    int priority;
    long order;
  };
  void Deliver(const PointerEvent& e);

  std::deque<Pending> pending_;
  std::vector<Entry> receivers_;
  long nextOrder_ = 0;
  std::map<int, PointerReceiver*> capture_;
  std::map<Key, bool> keys_;
  std::vector<Key> keysDown_, keysUp_;
  Vec2 position_;
  bool pressed_ = false, downThisFrame_ = false, upThisFrame_ = false;
  bool multiTouch_ = false;
  int activePointer_ = -1;
};

}  // namespace engine
