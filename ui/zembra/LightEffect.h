#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class RectTransform;
}

namespace ZembraLibs {

// The framework's sparkle: like the game's LightEffect, but it pops by scale instead of
// size, always (no canvas test), and lands in the square above and right of its home
// position instead of a disc around it. The game's screens do not use it.
class LightEffect : public engine::Component {
 public:
  static constexpr engine::Vec3 vector3Zero{0, 0, 0};

  engine::Ref<engine::RectTransform> _rect;  // its own rectangle when unset
  float randomRange = 15;
  float minSize = 0.5f;
  float maxSize = 1;
  float duration = 0.7f;
  float loopTime = 2;
  bool isAnim = false;
  float timeCounter = 10;
  engine::Vec2 originalPos;

  void Start() override;
  void Update() override;

 private:
  void Pop();
  engine::Vec2 temp;
  bool started_ = false;
};

}  // namespace ZembraLibs
