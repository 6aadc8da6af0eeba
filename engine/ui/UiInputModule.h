#pragma once

#include "engine/input/Input.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/ui/PointerEventData.h"

#include <map>
#include <vector>

namespace engine {

class UiSystem;

// Turns the scene's pointer events into UI events (touch semantics).
//
// On a press the finger enters the element under it (and its parents), then the
// first of them with a press handler takes the press. Moving over other elements
// sends exit and enter; moving farther than the drag threshold starts a drag if an
// element wants one (and takes the press away from a button under it). On release
// the pressed element gets the release, and a click when the finger is still over
// it; then the finger leaves every element. A press on no UI element is not taken,
// so the receivers below the UI (the play area) get it.
class UiInputModule final : public PointerReceiver {
 public:
  explicit UiInputModule(UiSystem& ui) : ui_(ui) {}

  bool OnPointer(const PointerEvent& event) override;

  // Screen pixels a finger moves before a drag starts; 0 uses a tenth of an inch.
  float dragThreshold = 0;

  // The nearest object from `object` up its parents with an enabled handler of type H.
  template <class H>
  static GameObject* GetEventHandler(GameObject* object);
  // Calls `fn` on every enabled handler of type H on `object`; false when none.
  template <class H, class Fn>
  static bool Execute(GameObject* object, Fn fn);

 private:
  struct PointerState {
    PointerEventData data;
    std::vector<Ref<GameObject>> hovered;
  };
  void Press(PointerState& s, GameObject* hit);
  void Move(PointerState& s, GameObject* hit);
  void Release(PointerState& s, GameObject* hit);
  void EnterExit(PointerState& s, GameObject* newEnter);
  float DragThreshold() const;

  UiSystem& ui_;
  std::map<int, PointerState> pointers_;
};

template <class H>
GameObject* UiInputModule::GetEventHandler(GameObject* object) {
  for (GameObject* o = object; o;) {
    for (auto& c : o->components())
      if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return o;
    Transform* parent = o->transform().parent();
    o = parent ? &parent->gameObject() : nullptr;
  }
  return nullptr;
}

template <class H, class Fn>
bool UiInputModule::Execute(GameObject* object, Fn fn) {
  if (!object) return false;
  // Handlers may add components; call those present now.
  std::vector<Component*> targets;
  for (auto& c : object->components())
    if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) targets.push_back(c.get());
  for (Component* c : targets)
    if (c->isActiveAndEnabled()) fn(*dynamic_cast<H*>(c));
  return !targets.empty();
}

}  // namespace engine
