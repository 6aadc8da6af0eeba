#include "engine/ui/ShinyEffect.h"

#include "engine/render/Draw2D.h"
#include "engine/tween/TweenManager.h"

namespace engine {

ShinyEffect::ShinyEffect(const ShinyEffect& o)
    : Cloneable<ShinyEffect, Graphic>(o),
      location(o.location),
      width(o.width),
      brightness(o.brightness),
      softness(o.softness),
      clipInset(o.clipInset) {}

void ShinyEffect::Play(float duration) {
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
  float bandWidth = clip.width * width;
  float x = clip.x - bandWidth + location * (clip.width + bandWidth);
  RectStyle style;
  style.color = Color::Clear();
  style.shadowColor = {tint.r, tint.g, tint.b, tint.a * brightness};
  style.shadowOffset = {0, 0};
  style.shadowSoftness = bandWidth * softness;
  draw.PushClip(clip);
  draw.FillRect({x, clip.y - bandWidth, bandWidth, clip.height + 2 * bandWidth}, style);
  draw.PopClip();
}

}  // namespace engine
