#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class Canvas;
class Draw2D;
class RectTransform;

// What a graphic knows about its place while it is drawn or hit-tested.
struct UiDrawState {
  Affine2D toScreen;        // the element's own space (origin at its pivot) -> screen pixels
  float alpha = 1;          // product of the canvas groups above
  float scaleFactor = 1;    // screen pixels per UI unit of its canvas
  bool shadowPass = false;  // drawing the drop shadow: one colour for everything
};

// Base of every visible UI element (images, texts, the input shield). It has a
// colour, a touch-target flag, and appends its 2D draw commands when the UI system
// walks its canvas.
//
// Besides `color` a graphic has a transition tint, the colour that buttons fade
// between their normal, pressed and disabled looks; it multiplies `color` when drawn,
// so a button's colour changes and its press tint never overwrite each other.
class Graphic : public Component {
 public:
  Color color = Color::White();
  // Takes touches (when the canvas groups above let it).
  bool raycastTarget = true;
  // Adds its light to what is behind instead of covering it: light rays, glows, shines.
  bool additive = false;

  Graphic() = default;
  Graphic(const Graphic& other);

  RectTransform& rectTransform();
  const RectTransform& rectTransform() const;
  // The nearest canvas above (or on) this element; null outside any canvas.
  Canvas* canvas() const;

  Color transitionTint() const { return tint_; }
  void SetTransitionTint(Color tint);
  // Fades the transition tint (not `color`) to `target` over `duration` seconds of
  // real time; `useAlpha` false keeps the tint's alpha.
  void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
  void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

  // Is a screen point on this graphic? The default is its rectangle.
  virtual bool Raycast(Vec2 screen, const UiDrawState& state) const;
  // Draws with effects (a drop shadow on the same object first).
  void Draw(Draw2D& draw, const UiDrawState& state) const;
  // The colour this graphic is drawn with under a group alpha.
  Color DrawColor(float groupAlpha) const;

  void Awake() override;

 protected:
  // Draws the graphic in `tint` (already multiplied by the group alpha).
  virtual void Emit(Draw2D& draw, const UiDrawState& state, Color tint) const = 0;
  // Graphics that draw their shadow themselves (a box with a soft shadow) say so.
  virtual bool DrawsOwnShadow() const { return false; }
  Rect LocalRect() const;
  // The element-space rectangle `r` on the screen before its turn: its scaled size,
  // centred where the turned one is. Draw it turned by ScreenTurn about its centre.
  static Rect ScreenRect(const Affine2D& toScreen, Rect r);
  // How far the element is turned on screen, radians anticlockwise (0 for a mirrored
  // or degenerate matrix, which is drawn upright).
  static float ScreenTurn(const Affine2D& toScreen);

 private:
  Color tint_ = Color::White();
  Tween tintTween_;
};

}  // namespace engine
