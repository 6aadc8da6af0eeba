/*
 * Shows a control's state by tinting its target graphic or swapping its sprite. Pointer handlers,
 * enabling and SetInteractable update their flags and then ask for an evaluation, which derives
 * the state anew from all the flags. LateUpdate does the same when it finds that interactability
 * has changed. No separate current state is stored, so the flags are what must be kept right.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {

Selectable::Selectable(const Selectable& o)
    : Component(o),
      transition(o.transition),
      colors(o.colors),
      spriteState(o.spriteState),
      interactable_(o.interactable_) {}
// targetGraphic is not copied: a copy points at its own object's graphic (found at
// Awake), not at the original's.

void Selectable::Awake() {
  // A graphic that was already assigned is kept.
  if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
  lastInteractable_ = IsInteractable();
}

// Instant, so the control appears in its state without fading from an earlier one.
void Selectable::OnEnable() { EvaluateAndTransitionToSelectionState(true); }

// Clears the flags so that the control does not come back pressed when enabled again. It calls
// DoStateTransition directly because the evaluating method returns early for a control that is not
// active and enabled.
void Selectable::OnDisable() {
  pointerInside_ = false;
  pointerDown_ = false;
  DoStateTransition(SelectionState::Normal, true);
}

void Selectable::LateUpdate() {
  // Canvas groups change without telling their controls.
  bool now = IsInteractable();
  // The evaluation stores the new value, so one change starts one transition.
  if (now != lastInteractable_) EvaluateAndTransitionToSelectionState();
}

void Selectable::SetInteractable(bool on) {
  if (interactable_ == on) return;
  interactable_ = on;
  EvaluateAndTransitionToSelectionState();
}

bool Selectable::IsInteractable() const {
  return interactable_ && CanvasGroup::InteractableFor(gameObject());
}

// The order sets the priority: Disabled wins over the pointer flags. A held finger that slides off
// gives Normal, and sliding back gives Pressed again, because pointerDown_ stays set until the
// pointer goes up.
SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

Image* Selectable::image() const { return dynamic_cast<Image*>(targetGraphic.get()); }

void Selectable::EvaluateAndTransitionToSelectionState(bool instant) {
  // Recorded even while inactive; OnEnable evaluates afresh, so the visual change is not lost.
  lastInteractable_ = IsInteractable();
  if (!isActiveAndEnabled()) return;
  DoStateTransition(currentSelectionState(), instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
  Graphic* g = targetGraphic.get();
  if (!g) return;
  if (transition == SelectableTransition::ColorTint) {
    Color c = colors.normalColor;
    switch (state) {
      case SelectionState::Normal:
        c = colors.normalColor;
        break;
      case SelectionState::Highlighted:
        c = colors.highlightedColor;
        break;
      case SelectionState::Pressed:
        c = colors.pressedColor;
        break;
      case SelectionState::Disabled:
        c = colors.disabledColor;
        break;
    }
    g->CrossFadeColor(c * colors.colorMultiplier, instant ? 0 : colors.fadeDuration, true, true);
  } else if (transition == SelectableTransition::SpriteSwap) {
    Image* img = image();
    if (!img) return;
    // The normal sprite has to be saved before the first swap, since afterwards the image may hold
    // a state sprite.
    if (!normalSpriteKnown_) {
      normalSprite_ = img->sprite;
      normalSpriteKnown_ = true;
    }
    // A state without a sprite of its own falls back to the normal one, which also undoes the
    // previous swap.
    SpritePtr s = normalSprite_;
    if (state == SelectionState::Highlighted && spriteState.highlightedSprite)
      s = spriteState.highlightedSprite;
    if (state == SelectionState::Pressed && spriteState.pressedSprite)
      s = spriteState.pressedSprite;
    if (state == SelectionState::Disabled && spriteState.disabledSprite)
      s = spriteState.disabledSprite;
    img->sprite = s;
  }
}

void Selectable::OnPointerDown(PointerEventData&) {
  pointerDown_ = true;
  EvaluateAndTransitionToSelectionState();
}

// Clears only the press; if the pointer is still inside, the control becomes Highlighted until the
// exit event arrives.
void Selectable::OnPointerUp(PointerEventData&) {
  pointerDown_ = false;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  EvaluateAndTransitionToSelectionState();
}

}  // namespace engine
