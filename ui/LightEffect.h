#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

// A looping sparkle: every few seconds the graphic pops up at a random spot near its
// home position, at a random size, and shrinks away again. It counts time only while
// its screen's canvas is enabled, so a hidden screen's sparkles stay invisible. Each
// sparkle draws its own period and phase, so sparkles placed together never pop in
// step. Its randomness is the tweens' cosmetic generator, never the game's.
class LightEffect : public engine::Component {
 public:
  engine::Ref<engine::Canvas> _canvas;     // the screen's canvas; the nearest one above when unset
  engine::Ref<engine::RectTransform> _rect;  // the sparkle; its own rectangle when unset
  float randomRange = 50;  // UI units around the home position
  float minSize = 0.5f;    // of the recorded size
  float maxSize = 1;
  float duration = 0.7f;  // grow time, and shrink time
  float loopTime = 2;     // seconds between pops (drawn again at start)
  bool isAnim = false;
  float timeCounter = 10;
  engine::Vec2 originalPos;
  engine::Vec2 originalDeltaSize;

  void Start() override;
  void Update() override;

 private:
  void Pop();
  bool started_ = false;
};
