#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class Canvas;
class CanvasGroup;
class Image;
class RectTransform;
class Scene;
}  // namespace engine
class StateManager;

// Base of every screen: a full-screen canvas with one animated panel. The state machine
// (StateManager) owns the screens, enables their canvases, and calls OnEnter / OnExit /
// OnKeyBack; a screen is drawn and touchable only while its canvas is enabled.
//
// The base entry pops the panel in from 90 % scale; the base exit shrinks it back and
// disables the canvas when the shrink ends. Screens override all four operations and say
// whether they run the base ones.
class GameState : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> moveablePanel;
  // A popup's dimmed backdrop.
  engine::Ref<engine::Image> background;
  float durationIn = 0.4f;
  float durationOut = 0.4f;
  engine::Ref<engine::CanvasGroup> _canvasGroup;
  // Extra actions wired with the scene: at entry, at the end of an animated exit, at Init.
  engine::UiEvent<> onEnter;
  engine::UiEvent<> onExit;
  engine::UiEvent<> onInit;

  // Called once by the state machine when it starts: takes the screen's canvas and the
  // panel's resting anchors.
  void Init();
  engine::Canvas* Canvas() const { return _canvas.get(); }
  engine::Vec2 restingAnchorMin() const { return _anchorMin; }
  engine::Vec2 restingAnchorMax() const { return _anchorMax; }

  virtual void OnEnter(bool isAnim);
  virtual void OnExit(bool isAnim);
  virtual void GoBack();
  virtual void OnKeyBack() {}

  // True from the moment the state machine starts closing this popup until it opens it
  // again. A popup that is leaving takes no more choices: its buttons stop reacting and
  // the back key skips it, so that a second tap during the exit animation (the shield
  // can already be down when another transition ended first) acts only once.
  bool IsClosing() const { return closing_; }

 private:
  friend class StateManager;
  void SetClosing(bool closing);

  engine::Ref<engine::Canvas> _canvas;
  engine::Vec2 _anchorMin{0, 0};
  engine::Vec2 _anchorMax{1, 1};
  bool closing_ = false;
};
