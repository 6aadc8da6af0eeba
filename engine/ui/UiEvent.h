#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A list of actions wired to a UI event (a button's click, a screen's entry).
// Listeners added while it runs are called from the next Invoke on.
template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;
  void AddListener(Listener fn) { listeners_.push_back(std::move(fn)); }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }
  void Invoke(Args... args) const {
    std::vector<Listener> copy = listeners_;  // a listener may change the list
    for (auto& fn : copy)
      if (fn) fn(args...);
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace engine
