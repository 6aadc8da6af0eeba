#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class CustomBaseButton;

enum class BoosterUIState { Locked = 0, Unlocked = 1, OutOfStock = 2 };

// An in-game booster button with three looks: locked (a lock and the level it opens at,
// darkened and not touchable) until the shown level reaches `_levelRequired`, then
// unlocked with the owned count, or out of stock (a plus badge: a tap opens the shop).
// The subclasses say which stock they count.
class BoosterButton : public engine::Component {
 public:
  // ----- scene values
  engine::Ref<CustomBaseButton> _button;
  engine::Ref<engine::GameObject> _lockPart;
  engine::Ref<engine::GameObject> _unlockPart;
  engine::Ref<engine::GameObject> _outOfStockPart;
  engine::Ref<engine::GameObject> _counter;
  engine::Ref<engine::GameObject> _overlay;
  engine::Ref<engine::Text> _textLevelRequired;
  engine::Ref<engine::Text> _textCount;
  int _levelRequired = 1;  // shown level from which the booster can be used

  // The button's interactable flag; false when there is no button.
  bool Interactable() const;

  void Start() override;
  virtual void SetLevelRequired();
  virtual int GetBoosterCount() const { return 0; }
  virtual void UpdateState();
  virtual void UpdateBoosterCount();
  void UpdateUI(BoosterUIState state);

  BoosterUIState state() const { return state_; }

 private:
  BoosterUIState state_ = BoosterUIState::Locked;
};
