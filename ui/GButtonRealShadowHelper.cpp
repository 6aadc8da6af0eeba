/*
 * Switches the shadow off at the press and on at the release, each only when a shadow is set and
 * the button found in Start is interactable.
 */
#include "ui/GButtonRealShadowHelper.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Shadow.h"

void GButtonRealShadowHelper::Start() { _button = gameObject().GetComponent<engine::Button>(); }

void GButtonRealShadowHelper::OnPointerDown(engine::PointerEventData&) {
  if (_button && _button->IsInteractable() && shadow) shadow->SetEnabled(false);
}

void GButtonRealShadowHelper::OnPointerUp(engine::PointerEventData&) {
  if (_button && _button->IsInteractable() && shadow) shadow->SetEnabled(true);
}
