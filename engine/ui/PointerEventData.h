#pragma once

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace engine {

// What a UI pointer handler is told about the pointer. Touch semantics: a finger
// enters the element it lands on before pressing it, and leaves every element when
// it lifts.
struct PointerEventData {
  int pointerId = 0;
  Vec2 position;                    // screen pixels, origin bottom-left
  Vec2 pressPosition;               // where the finger went down
  Vec2 delta;                       // movement since the previous event
  Ref<GameObject> pointerEnter;     // the element under the finger
  Ref<GameObject> pointerPress;     // the element that took the press
  Ref<GameObject> rawPointerPress;  // what was hit at the press
  Ref<GameObject> pointerDrag;      // the element being dragged
  bool eligibleForClick = false;
  bool dragging = false;
  // A handler can mark the event used; the UI system does not read it.
  bool used = false;
};

// Handler interfaces; a component implements the ones it wants. The UI system sends
// an event to every enabled handler on the first object, from the element under the
// finger up its parents, that has a handler for it.
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
// Enter and exit go to every object that the finger starts or stops being over
// (the element and its parents, up to the first one it was already over).
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};

}  // namespace engine
