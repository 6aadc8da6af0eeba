#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class RectTransform;
}

// A one-shot sparkle: DoAnim pops the graphic up at a random spot near its home position
// (random size, random grow time) and shrinks it away, then deactivates it. The in-game
// screen fires a few of them when the extra time lands on the clock.
class LightEffectNoLoop : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> _rect;  // the sparkle; its own rectangle when none is set
  float randomRange = 50;
  float minSize = 0.5f;
  float maxSize = 1;
  float duration = 0.7f;
  // The looping sparkle's settings, kept alike; a one-shot pop does not use them.
  float loopTime = 2;
  bool isAnim = false;
  float timeCounter = 10;
  engine::Vec2 originalPos;
  engine::Vec2 originalDeltaSize;

  void Awake() override;
  void DoAnim();
};
