/*
 * Listeners added for one event type share an entry, and an event runs the matching entries in
 * list order.
 */
#include "engine/ui/EventTrigger.h"

namespace engine {

void EventTrigger::AddListener(EventTriggerType type, std::function<void(PointerEventData&)> fn) {
  for (auto& entry : triggers) {
    if (entry.eventID == type) {
      entry.callback.AddListener(std::move(fn));
      return;
    }
  }
  triggers.push_back({type, {}});
  triggers.back().callback.AddListener(std::move(fn));
}

// An entry added during the run is first used by the next event.
void EventTrigger::Run(EventTriggerType type, PointerEventData& e) {
  // Copy: a callback may add entries.
  std::vector<Entry> entries = triggers;
  for (auto& entry : entries)
    if (entry.eventID == type) entry.callback.Invoke(e);
}

}  // namespace engine
