#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Graphic;
class Image;

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };
enum class SelectableTransition { None, ColorTint, SpriteSwap };

// The tints of a colour-tint transition and how fast it fades between them.
struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.784f, 0.784f, 0.784f, 1};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;
};

struct SpriteState {
  SpritePtr highlightedSprite, pressedSprite, disabledSprite;
};

// Base of touchable controls: the interactable switch and the look of each state
// (normal, finger over it, pressed, disabled), shown on `targetGraphic`. A control
// is interactable when its own flag is on and no canvas group above says otherwise.
// There is no keyboard selection: after a tap a control goes back to normal.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  SelectableTransition transition = SelectableTransition::ColorTint;
  ColorBlock colors;
  SpriteState spriteState;
  Ref<Graphic> targetGraphic;

  Selectable() = default;
  Selectable(const Selectable& other);

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  // Own flag and canvas groups.
  bool IsInteractable() const;
  bool isPointerInside() const { return pointerInside_; }
  bool isPointerDown() const { return pointerDown_; }
  // Held with the finger still on it.
  bool IsPressed() const { return isActiveAndEnabled() && pointerInside_ && pointerDown_; }
  SelectionState currentSelectionState() const;
  // targetGraphic when it is an image.
  Image* image() const;

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 protected:
  // Shows a state; derived controls add their own looks after calling the base.
  virtual void DoStateTransition(SelectionState state, bool instant);
  void EvaluateAndTransitionToSelectionState(bool instant = false);

 private:
  bool interactable_ = true;
  bool pointerInside_ = false;
  bool pointerDown_ = false;
  bool lastInteractable_ = true;
  SpritePtr normalSprite_;
  bool normalSpriteKnown_ = false;
};

}  // namespace engine
