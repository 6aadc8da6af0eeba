#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class RectTransform;

// A surface of UI elements drawn over the 3D scene. Its enabled flag is the screen's
// visibility switch: a disabled canvas is neither drawn nor touchable, with all of its
// children (nested canvases included).
//
// A root canvas (no canvas above it) covers the whole screen. Layout happens in
// reference units: the reference resolution is 1080 x 1920 portrait, and the canvas
// is scaled to the window by "match width or height" with `matchWidthOrHeight` = 1,
// i.e. it always spans 1920 units vertically and as many units across as the
// screen's aspect gives (1080 on 9:16, 864 on a 1080 x 2400 phone, 1200 on a 3:4
// tablet). Narrow screens are then fitted by shrinking layouts (ScreenScale), which
// is exactly the factor that makes a 1080-wide layout fill 864 units.
//
// Root canvases are drawn in increasing `sortingOrder` (ties: the one created first
// below); a nested canvas draws in its place among its siblings unless
// `overrideSorting` makes it join the root order with its own `sortingOrder`.
class Canvas : public Cloneable<Canvas> {
 public:
  static constexpr float REFERENCE_WIDTH = 1080;
  static constexpr float REFERENCE_HEIGHT = 1920;

  int sortingOrder = 0;
  bool overrideSorting = false;
  Vec2 referenceResolution{REFERENCE_WIDTH, REFERENCE_HEIGHT};
  // 0 scales by width, 1 by height, in between blends them logarithmically.
  float matchWidthOrHeight = 1;

  Canvas() = default;
  Canvas(const Canvas& other);

  bool isRootCanvas() const;
  Canvas* rootCanvas();
  // Screen pixels per reference unit.
  float scaleFactor() const;
  // Screen pixels covered by the canvas (a root canvas: the whole screen).
  Rect pixelRect() const;
  RectTransform& rectTransform();

  // Drawn and touchable: enabled, active, and every canvas above enabled too.
  bool IsVisible() const;
  // Creation order among canvases, for stable sorting.
  long order() const { return order_; }

  // A root canvas sizes itself to the screen; called when the screen changed.
  void RefreshLayout();
  // Screen pixels / reference units of a given screen size.
  static float ScaleFactorFor(Vec2 screen, Vec2 reference, float match);

  void Awake() override;
  void OnDestroy() override;

 private:
  long order_ = 0;
  bool registered_ = false;
};

}  // namespace engine
