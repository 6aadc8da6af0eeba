#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "foundation/MonoSingleton.h"

// Turns the screen into the floor rectangle the objects lie on: measures the
// visible floor, places the four walls around it (their centres; the walls are
// thick boxes whose inner faces line the field) and answers the limit and
// random-position queries. The camera looks straight down, so screen x is world
// x and screen y is world z.
//
// The side and top walls lean with the camera's view: each is turned about its centre
// so that its inner face, extended upwards, passes through the camera. Whatever an
// object's size and however high the pile, an object inside the walls then shows inside
// the screen's sides, and below the HUD's top panels: the top wall also comes down when
// those reach lower than the top-offset table puts it (GameEvents::TopHudHeight). The
// floor is measured again at a level start when the screen changed size.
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

  // The walls are boxes 4.3 units thick (scene data): their centres stand this far
  // outside their inner faces, which is what the default offsets of 2.15 leave.
  static constexpr float WALL_HALF_THICKNESS = 2.15f;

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
  void MeasureHud();
  // Degrees a wall whose centre stands `outward` units from the camera's axis, on the
  // floor, is turned so that its inner face passes through the camera.
  float LeanTowardsCamera(float outward) const;
  engine::Vec3 _screenBounds;
  // The top wall's centre that keeps the pile under the HUD (infinity: no HUD).
  float hudTopLimit_ = 1e30f;
  float hudBotLimit_ = -1e30f;
  int measuredWidth_ = 0, measuredHeight_ = 0;
  engine::Vec3 _screenBoundsSafeArea;
  bool measured_ = false;
};
