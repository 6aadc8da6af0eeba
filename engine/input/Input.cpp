#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

void Input::AddReceiver(PointerReceiver* receiver, int priority) {
  RemoveReceiver(receiver);
  receivers_.push_back({receiver, priority, nextOrder_++});
  std::stable_sort(receivers_.begin(), receivers_.end(), [](const Entry& a, const Entry& b) {
    return a.priority != b.priority ? a.priority > b.priority : a.order > b.order;
  });
}

void Input::RemoveReceiver(PointerReceiver* receiver) {
  std::erase_if(receivers_, [receiver](const Entry& e) { return e.receiver == receiver; });
  for (auto it = capture_.begin(); it != capture_.end();) {
    if (it->second == receiver)
      it = capture_.erase(it);
    else
      ++it;
  }
}

bool Input::GetKey(Key key) const {
  auto it = keys_.find(key);
  return it != keys_.end() && it->second;
}

bool Input::AnyHeld() const {
  if (pressed_ || !capture_.empty()) return true;
  return std::any_of(keys_.begin(), keys_.end(), [](const auto& k) { return k.second; });
}

bool Input::GetKeyDown(Key key) const {
  return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end();
}

bool Input::GetKeyUp(Key key) const {
  return std::find(keysUp_.begin(), keysUp_.end(), key) != keysUp_.end();
}

void Input::Dispatch() {
  downThisFrame_ = upThisFrame_ = false;
  keysDown_.clear();
  keysUp_.clear();
  // A press and its release that arrive together (a quick click between two frames) make
  // a tap held for one frame: the release and whatever came after it wait for the next
  // frame, so the game sees the press in the frame's updates exactly as it sees a slow one.
  std::vector<int> pressedNow;
  std::vector<Key> keysPressedNow;
  auto pressedThisFrame = [](const auto& list, auto value) {
    return std::find(list.begin(), list.end(), value) != list.end();
  };
  while (!pending_.empty()) {
    Pending p = pending_.front();
    if (!p.isPointer) {
      if (!p.keyDown && pressedThisFrame(keysPressedNow, p.key)) break;
      pending_.pop_front();
      keys_[p.key] = p.keyDown;
      (p.keyDown ? keysDown_ : keysUp_).push_back(p.key);
      if (p.keyDown) keysPressedNow.push_back(p.key);
      continue;
    }
    const PointerEvent& e = p.pointer;
    if (e.phase == PointerPhase::Up && pressedThisFrame(pressedNow, e.pointerId)) break;
    pending_.pop_front();
    if (!multiTouch_) {
      // Only the first finger down counts until it is lifted.
      if (e.phase == PointerPhase::Down) {
        if (activePointer_ >= 0) continue;
        activePointer_ = e.pointerId;
      } else if (e.pointerId != activePointer_) {
        continue;
      }
      if (e.phase == PointerPhase::Up) activePointer_ = -1;
    }
    position_ = e.position;
    if (e.phase == PointerPhase::Down) {
      pressed_ = true;
      downThisFrame_ = true;
      pressedNow.push_back(e.pointerId);
    } else if (e.phase == PointerPhase::Up) {
      pressed_ = false;
      upThisFrame_ = true;
    }
    Deliver(e);
  }
}

void Input::Deliver(const PointerEvent& e) {
  if (e.phase != PointerPhase::Down) {
    auto it = capture_.find(e.pointerId);
    if (it != capture_.end()) {
      PointerReceiver* r = it->second;
      if (e.phase == PointerPhase::Up) capture_.erase(it);
      r->OnPointer(e);
    }
    return;
  }
  // Receivers may add or remove receivers while handling the event.
  std::vector<Entry> snapshot = receivers_;
  for (const Entry& entry : snapshot) {
    bool stillThere = std::any_of(receivers_.begin(), receivers_.end(),
                                  [&](const Entry& x) { return x.receiver == entry.receiver; });
    if (!stillThere) continue;
    if (entry.receiver->OnPointer(e)) {
      capture_[e.pointerId] = entry.receiver;
      return;
    }
  }
}

}  // namespace engine
