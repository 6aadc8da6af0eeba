#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A sprite (or a plain colour box, optionally rounded and with a soft shadow from a
// Shadow component) stretched over the element's rectangle. Sliced images keep the
// sprite's 9-slice borders at their size; filled images show `fillAmount` (0..1) of
// themselves, for progress bars and countdowns (a filled sprite with 9-slice borders
// grows as a bar, its ends whole, instead of being cut).
class Image : public Cloneable<Image, Graphic> {
 public:
  SpritePtr sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Where the fill starts: horizontal 0 left, 1 right; vertical 0 bottom, 1 top; radial
  // 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;
  // Scales the slice borders (1 = the sprite's own size).
  float pixelsPerUnitMultiplier = 1;
  // Rounded corners, UI units: of the plain box without a sprite, or cut from the
  // sprite's picture.
  float cornerRadius = 0;

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);

  // Sizes the element to the sprite's own size.
  void SetNativeSize();

 protected:
  void Emit(Draw2D& draw, const UiDrawState& state, Color tint) const override;
  // A plain box draws its shadow as a soft one, in the same command.
  bool DrawsOwnShadow() const override { return !sprite; }

 private:
  void EmitBox(Draw2D& draw, const UiDrawState& s, Color c, Rect screen) const;
  Rect AspectRect(Rect r) const;

  float fillAmount_ = 1;
};

}  // namespace engine
