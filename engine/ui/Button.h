#pragma once

#include "engine/ui/PointerEventData.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A control that runs `onClick` when a press is released on it. A press that slides
// off and is released elsewhere does not click; a disabled button never clicks.
// A copy (a cloned template) keeps the original's listeners as they are.
class Button : public Cloneable<Button, Selectable>, public IPointerClickHandler {
 public:
  UiEvent<> onClick;

  void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine
