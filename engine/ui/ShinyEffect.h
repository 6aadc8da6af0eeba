#pragma once

#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A slanted band of light that sweeps once across its element (a coin icon's glint):
// a soft glow with a bright core, added to the picture under it. `location` runs from 0
// (before the left edge) to 1 (past the right edge); Play sweeps it over `duration`
// seconds of real time. The band is cut to the element's rectangle inset by `clipInset`
// of its size on each side (0.15 keeps it inside a round icon). Put it after the
// element's picture so that it draws on top.
class ShinyEffect : public Cloneable<ShinyEffect, Graphic> {
 public:
  float location = 0;
  float width = 0.25f;      // of the element's width
  float brightness = 0.6f;  // alpha of the light
  float softness = 0.5f;    // of the band's width
  float clipInset = 0.15f;
  float slant = 22;         // degrees the band leans right of upright

  ShinyEffect() { raycastTarget = false; }
  ShinyEffect(const ShinyEffect& other);

  void Play(float duration);
  void Stop();
  bool isPlaying() const { return sweep_.IsPlaying(); }

 protected:
  void Emit(Draw2D& draw, const UiDrawState& state, Color tint) const override;

 private:
  Tween sweep_;
};

}  // namespace engine
