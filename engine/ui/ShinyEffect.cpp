/*
 * Draws a slanted band of light at a place set by one number, `location`. Play starts a tween that
 * writes `location` from 0 to 1, Stop puts it back to 0, and Emit reads it to place the band. Both
 * end values draw nothing, so a finished sweep leaves no light behind.
 */
#include "engine/ui/ShinyEffect.h"

#include "engine/render/Draw2D.h"
#include "engine/tween/TweenManager.h"

#include <cmath>

namespace engine {

// The tween is left out because its two callbacks hold the `this` of the object that started it.
ShinyEffect::ShinyEffect(const ShinyEffect& o)
    : Cloneable<ShinyEffect, Graphic>(o),
      location(o.location),
      width(o.width),
      brightness(o.brightness),
      softness(o.softness),
      clipInset(o.clipInset),
      slant(o.slant) {}

void ShinyEffect::Play(float duration) {
  // A sweep still running is killed first, or two tweens would write `location` at once.
  sweep_.Kill();
  location = 0;
  sweep_ = DOTween::To<float>([this] { return location; }, [this](const float& v) { location = v; },
                              1.0f, duration);
  sweep_.SetEase(Ease::Linear).SetTarget(static_cast<const Object&>(*this));
}

void ShinyEffect::Stop() {
  sweep_.Kill();
  location = 0;
}

void ShinyEffect::Emit(Draw2D& draw, const UiDrawState& state, Color tint) const {
  if (location <= 0 || location >= 1 || brightness <= 0) return;
  Rect r = ScreenRect(state.toScreen, LocalRect());
  Rect clip{r.x + r.width * clipInset, r.y + r.height * clipInset, r.width * (1 - 2 * clipInset),
            r.height * (1 - 2 * clipInset)};
  if (clip.width <= 0 || clip.height <= 0) return;
  const float lean = Mathf::Clamp(slant, -60.0f, 60.0f) * DEG2RAD;
  const float bandWidth = clip.width * width;
  // Tall enough to cross the clip at its lean; it travels its whole slanted width, so it
  // enters and leaves the element completely.
  const float bandHeight = clip.height / std::cos(lean) + 2 * bandWidth;
  const float across = bandWidth * std::cos(lean) + bandHeight * std::fabs(std::sin(lean));
  // The centre starts half of `across` left of the clip and ends half of it past the right edge:
  // with a clip from 15 to 85 and an `across` of 58 it runs from -14 to 114.
  const float x = clip.x - across * 0.5f + location * (clip.width + across);
  const Rect band{x - bandWidth * 0.5f, clip.center().y - bandHeight * 0.5f, bandWidth, bandHeight};
  auto glow = [&](float widthShare, float soft, float alpha) {
    Rect part{band.center().x - band.width * widthShare * 0.5f, band.y, band.width * widthShare, band.height};
    RectStyle style;
    style.color = Color::Clear();
    style.shadowColor = {tint.r, tint.g, tint.b, tint.a * alpha};
    style.shadowOffset = {0, 0};
    style.shadowSoftness = soft;
    style.rotation = -lean;  // anticlockwise is positive: a right lean turns clockwise
    style.pivot = band.center();
    style.additive = true;
    draw.FillRect(part, style);
  };
  draw.PushClip(clip);
  glow(1.0f, bandWidth * softness, brightness * 0.55f);  // the soft light
  glow(0.3f, bandWidth * 0.08f, brightness);             // its bright core
  draw.PopClip();
}

}  // namespace engine
