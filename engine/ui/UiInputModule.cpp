/*
 * Follows each pointer from a press that hits the UI until its release, and calls the handlers
 * found on the scene objects. OnPointer raycasts the position, then hands the pointer's state to
 * Press, Move or Release, which all use EnterExit to keep the hovered set current. A state stays
 * in `pointers_` only between press and release, so moves and releases of an untracked pointer
 * return false.
 */
#include "engine/ui/UiInputModule.h"

#include "engine/scene/Scene.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace engine {
namespace {

GameObject* ParentOf(GameObject* o) {
  Transform* p = o ? o->transform().parent() : nullptr;
  return p ? &p->gameObject() : nullptr;
}

bool IsAncestorOrSelf(GameObject* ancestor, GameObject* o) {
  for (GameObject* t = o; t; t = ParentOf(t))
    if (t == ancestor) return true;
  return false;
}

// The nearest object that holds both, which may be `a` or `b` itself; null for separate trees or a
// null argument.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
  for (GameObject* t = a; t; t = ParentOf(t))
    if (IsAncestorOrSelf(t, b)) return t;
  return nullptr;
}

}  // namespace

float UiInputModule::DragThreshold() const {
  if (dragThreshold > 0) return dragThreshold;
  float dpi = ui_.scene().display().dpi();
  // A display of 160 dpi gives 16 pixels; one that reports no density gets 10.
  return dpi > 0 ? dpi * 0.1f : 10.0f;
}

bool UiInputModule::OnPointer(const PointerEvent& e) {
  if (e.phase == PointerPhase::Down) {
    GameObject* hit = ui_.Raycast(e.position).gameObject;
    if (!hit) return false;
    PointerState& s = pointers_[e.pointerId];
    s = PointerState{};
    s.data.pointerId = e.pointerId;
    s.data.position = s.data.pressPosition = e.position;
    Press(s, hit);
    return true;
  }
  auto it = pointers_.find(e.pointerId);
  if (it == pointers_.end()) return false;
  PointerState& s = it->second;
  // The delta needs the previous position, so it is taken before the overwrite.
  s.data.delta = e.position - s.data.position;
  s.data.position = e.position;
  GameObject* hit = ui_.Raycast(e.position).gameObject;
  if (e.phase == PointerPhase::Move) {
    Move(s, hit);
  } else {
    Release(s, hit);
    // `s` refers into the map, so the entry may go only after Release is done with it.
    pointers_.erase(e.pointerId);
  }
  return true;
}

void UiInputModule::Press(PointerState& s, GameObject* hit) {
  PointerEventData& d = s.data;
  d.eligibleForClick = true;
  d.delta = {0, 0};
  d.used = false;
  EnterExit(s, hit);
  GameObject* pressed = GetEventHandler<IPointerDownHandler>(hit);
  Execute<IPointerDownHandler>(pressed, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
  // An element with only a click handler still becomes the pressed one; otherwise Release would
  // have nothing to match against its click target.
  if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(hit);
  d.pointerPress = pressed;
  d.rawPointerPress = hit;
  d.pointerDrag = GetEventHandler<IDragHandler>(hit);
  d.dragging = false;
}

void UiInputModule::Move(PointerState& s, GameObject* hit) {
  PointerEventData& d = s.data;
  EnterExit(s, hit);
  GameObject* drag = d.pointerDrag.get();
  if (!drag) return;
  // The distance is measured from the press point, so slow moves add up. The event that starts a
  // drag also sends the first OnDrag below.
  if (!d.dragging && Vec2::Distance(d.position, d.pressPosition) >= DragThreshold()) {
    Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    d.dragging = true;
    // A drag takes the press away from the button it started on.
    if (GameObject* press = d.pointerPress.get(); press && press != drag) {
      Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
      d.eligibleForClick = false;
      // With the press cleared, Release sends no second OnPointerUp. An element that takes both
      // the press and the drag skips this branch and can still be clicked after a drag.
      d.pointerPress = nullptr;
      d.rawPointerPress = nullptr;
    }
  }
  if (d.dragging) Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
}

void UiInputModule::Release(PointerState& s, GameObject* hit) {
  PointerEventData& d = s.data;
  GameObject* press = d.pointerPress.get();
  Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
  GameObject* clickTarget = GetEventHandler<IPointerClickHandler>(hit);
  if (press && press == clickTarget && d.eligibleForClick)
    Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
  if (GameObject* drag = d.pointerDrag.get(); drag && d.dragging)
    Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
  d.eligibleForClick = false;
  d.pointerPress = nullptr;
  d.rawPointerPress = nullptr;
  d.pointerDrag = nullptr;
  d.dragging = false;
  EnterExit(s, nullptr);  // the finger lifts off everything
}

void UiInputModule::EnterExit(PointerState& s, GameObject* newEnter) {
  PointerEventData& d = s.data;
  GameObject* old = d.pointerEnter.get();
  if (!newEnter || !old) {
    // Leave everything still hovered, the element before its parents.
    std::vector<Ref<GameObject>> leaving;
    for (GameObject* t = old; t; t = ParentOf(t))
      if (std::any_of(s.hovered.begin(), s.hovered.end(),
                      [t](const Ref<GameObject>& r) { return r.get() == t; }))
        leaving.push_back(t);
    // Whatever is still hovered but no longer among the old element's parents, as after a
    // reparenting, leaves last.
    for (auto& r : s.hovered)
      if (r && std::none_of(leaving.begin(), leaving.end(),
                            [&](const Ref<GameObject>& l) { return l == r; }))
        leaving.push_back(r);
    s.hovered.clear();
    for (auto& r : leaving)
      Execute<IPointerExitHandler>(r.get(), [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
    d.pointerEnter = nullptr;
    if (!newEnter) return;
  }
  if (d.pointerEnter.get() == newEnter) return;
  // The common root and everything above it hear nothing: going from a label in a button to an
  // icon in the same panel exits the label and the button, then enters only the icon.
  GameObject* root = CommonRoot(d.pointerEnter.get(), newEnter);
  for (GameObject* t = d.pointerEnter.get(); t && t != root; t = ParentOf(t)) {
    Execute<IPointerExitHandler>(t, [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
    std::erase_if(s.hovered, [t](const Ref<GameObject>& r) { return r.get() == t || !r; });
  }
  d.pointerEnter = newEnter;
  // Entered from the element up to the first object already hovered.
  std::vector<GameObject*> entering;
  // The chain is collected before any enter handler runs, so a handler that reparents objects
  // can't change who is entered.
  for (GameObject* t = newEnter; t && t != root; t = ParentOf(t)) entering.push_back(t);
  for (GameObject* t : entering) {
    s.hovered.push_back(t);
    Execute<IPointerEnterHandler>(t, [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
  }
}

}  // namespace engine
