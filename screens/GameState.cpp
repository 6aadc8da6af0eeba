/*
 * Moves a screen's panel in and out by scale and fires the wired events around it. Init has to
 * come first, as it caches the canvas that an animated exit disables and the resting anchors that
 * the unanimated entry and exit restore and GoBack uses.
 */
#include "screens/GameState.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "ui/ExtensionMethods.h"

namespace {
constexpr float kPanelFromScale = 0.9f;
constexpr float kGoBackDuration = 0.3f;
}  // namespace

void GameState::Init() {
  _canvas = gameObject().GetComponent<engine::Canvas>();
  if (moveablePanel) {
    _anchorMin = moveablePanel->anchorMin();
    _anchorMax = moveablePanel->anchorMax();
  }
  onInit.Invoke();
}

void GameState::OnEnter(bool isAnim) {
  onEnter.Invoke();
  if (!moveablePanel) return;
  if (isAnim) {
    ExtensionMethods::SetAlpha(background.get(), 0.98f);
    engine::DOKill(*moveablePanel);
    moveablePanel->transform().SetLocalScale({kPanelFromScale, kPanelFromScale, kPanelFromScale});
    engine::DOScale(moveablePanel->transform(), 1.0f, durationIn);
  } else {
    moveablePanel->SetAnchors(_anchorMin, _anchorMax);
  }
}

void GameState::OnExit(bool isAnim) {
  // Without a panel, or without animation, this method neither fires `onExit` nor disables the
  // canvas.
  if (!moveablePanel) return;
  if (isAnim) {
    engine::DOKill(*moveablePanel);
    // The screen may be destroyed before the shrink ends, so the callback checks its reference.
    // The canvas stays enabled until then, or the shrink would not be seen.
    engine::Ref<GameState> self(this);
    engine::DOScale(moveablePanel->transform(), kPanelFromScale, durationOut).OnComplete([self] {
      if (!self) return;
      self->onExit.Invoke();
      if (self->_canvas) self->_canvas->SetEnabled(false);
    });
  } else {
    moveablePanel->SetAnchors(_anchorMin, _anchorMax);
  }
}

void GameState::GoBack() {
  ExtensionMethods::GoBack(moveablePanel.get(), _anchorMin, _anchorMax, kGoBackDuration,
                           engine::Ease::OutBack);
}

void GameState::SetClosing(bool closing) {
  closing_ = closing;
  if (_canvasGroup) _canvasGroup->interactable = !closing;
}
