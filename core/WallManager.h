#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "foundation/MonoSingleton.h"

// Turns the screen into the floor rectangle the objects lie on: measures the
// visible floor once, places the four walls around it (their centres; the walls
// are thick boxes whose inner faces line the field) and answers the limit and
// random-position queries. The camera looks straight down, so screen x is world
// x and screen y is world z.
class WallManager : public MonoSingleton<WallManager> {
 public:
  void Start() override;

  // Measures the visible floor from the main camera (also done at Start).
  void Measure();
  float LeftLimit() const { return leftOffset - _screenBounds.x; }
  float RightLimit() const { return _screenBounds.x - rightOffset; }
  float BotLimit() const;
  float TopLimit() const;
  void UpdateBoundsObject();
  engine::Vec3 RandomPosInBounce(int idx) const;
  engine::Vec3 GetRandomPosInBound(int index) const;

  engine::Vec3 ScreenBounds() const { return _screenBounds; }
  engine::Vec3 ScreenBoundsSafeArea() const { return _screenBoundsSafeArea; }
  bool measured() const { return measured_; }

  float leftOffset = -2.25f;
  float rightOffset = -2.25f;
  float topOffset = 0;
  float bottomOffset = 0;
  static inline bool isCheatMode = false;

  engine::Ref<engine::Transform> TopBoundary, BotBoundary, RightBoundary, LeftBoundary;

 private:
  bool HasNotch() const;
  engine::Vec3 _screenBounds;
  engine::Vec3 _screenBoundsSafeArea;
  bool measured_ = false;
};
