#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiEvent.h"

#include <vector>

namespace engine {

enum class EventTriggerType {
  PointerEnter,
  PointerExit,
  PointerDown,
  PointerUp,
  PointerClick,
  BeginDrag,
  Drag,
  EndDrag
};

// Actions wired to pointer events of one element, for elements that are not buttons:
// the play area's full-screen touch surface, tap sounds. It handles every pointer
// event, so like any handler it takes the events of its object away from the
// objects above it.
class EventTrigger : public Cloneable<EventTrigger>,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
 public:
  struct Entry {
    EventTriggerType eventID;
    UiEvent<PointerEventData&> callback;
  };
  std::vector<Entry> triggers;

  // Adds an entry for `type` (or a listener to the existing entry).
  void AddListener(EventTriggerType type, std::function<void(PointerEventData&)> fn);

  void OnPointerDown(PointerEventData& e) override { Run(EventTriggerType::PointerDown, e); }
  void OnPointerUp(PointerEventData& e) override { Run(EventTriggerType::PointerUp, e); }
  void OnPointerClick(PointerEventData& e) override { Run(EventTriggerType::PointerClick, e); }
  void OnPointerEnter(PointerEventData& e) override { Run(EventTriggerType::PointerEnter, e); }
  void OnPointerExit(PointerEventData& e) override { Run(EventTriggerType::PointerExit, e); }
  void OnBeginDrag(PointerEventData& e) override { Run(EventTriggerType::BeginDrag, e); }
  void OnDrag(PointerEventData& e) override { Run(EventTriggerType::Drag, e); }
  void OnEndDrag(PointerEventData& e) override { Run(EventTriggerType::EndDrag, e); }

 private:
  void Run(EventTriggerType type, PointerEventData& e);
};

}  // namespace engine
