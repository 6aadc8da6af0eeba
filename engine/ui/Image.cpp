/*
 * Draws a colour box or a sprite, working in screen pixels with an upright rectangle and a
 * rotation. Emit sends elements without a sprite to EmitBox, which handles the shadow itself;
 * sprites become a nine-slice or a single picture, which may be partly filled.
 */
#include "engine/ui/Image.h"

#include "engine/render/Draw2D.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Image::SetFillAmount(float amount) { fillAmount_ = Mathf::Clamp01(amount); }

void Image::SetNativeSize() {
  if (!sprite) return;
  rectTransform().SetSizeDelta(sprite->size());
}

Rect Image::AspectRect(Rect r) const {
  // The height checks also prevent division by zero below.
  if (!preserveAspect || !sprite || sprite->pixelRect.height <= 0 || r.height <= 0) return r;
  float spriteAspect = sprite->pixelRect.width / sprite->pixelRect.height;
  float rectAspect = r.width / r.height;
  // A 200 x 100 sprite in a 100 x 100 rectangle has aspect 2 against 1, so it becomes 100 x 50,
  // moved by 25 to stay centred.
  if (spriteAspect > rectAspect) {
    float h = r.width / spriteAspect;
    return {r.x, r.y + (r.height - h) / 2, r.width, h};
  }
  float w = r.height * spriteAspect;
  return {r.x + (r.width - w) / 2, r.y, w, r.height};
}

void Image::EmitBox(Draw2D& draw, const UiDrawState& s, Color c, Rect screen) const {
  RectStyle style;
  style.color = c;
  style.cornerRadius = cornerRadius * s.scaleFactor;
  style.rotation = ScreenTurn(s.toScreen);
  // Taken before the fill cuts the rectangle, so a partly filled bar still turns about the centre
  // of the full one.
  style.pivot = screen.center();
  style.additive = additive && !s.shadowPass;
  auto* shadow = gameObject().GetComponent<Shadow>();
  if (shadow && shadow->isActiveAndEnabled()) {
    style.shadowColor = shadow->effectColor;
    if (shadow->useGraphicAlpha) style.shadowColor.a *= DrawColor(s.alpha).a;
    style.shadowOffset = s.toScreen.ApplyVector(shadow->effectDistance);
    style.shadowSoftness = shadow->softness * s.scaleFactor;
  }
  // A transparent box may still cast a shadow, so both alphas must be zero to skip it.
  if (style.color.a <= 0 && style.shadowColor.a <= 0) return;
  if (type == ImageType::Filled && fillAmount_ < 1 && fillMethod != FillMethod::Radial360) {
    // A plain bar: cut the rectangle itself.
    if (fillMethod == FillMethod::Horizontal) {
      float w = screen.width * fillAmount_;
      // xMax depends on the width, so x moves first. With x = 10, width 200 and amount 0.25, w is
      // 50 and x becomes 160.
      if (fillOrigin == 1) screen.x = screen.xMax() - w;
      screen.width = w;
    } else {
      float h = screen.height * fillAmount_;
      if (fillOrigin == 1) screen.y = screen.yMax() - h;
      screen.height = h;
    }
  }
  // An amount of 0 ends here, and the shadow disappears with the box.
  if (screen.width <= 0 || screen.height <= 0) return;
  draw.FillRect(screen, style);
}

void Image::Emit(Draw2D& draw, const UiDrawState& s, Color c) const {
  Rect local = LocalRect();
  if (local.width <= 0 || local.height <= 0) return;
  if (!sprite) {
    EmitBox(draw, s, c, ScreenRect(s.toScreen, local));
    return;
  }
  std::shared_ptr<const Texture> tex = sprite->texture();
  if (!tex) return;
  ImageStyle style;
  style.uv = sprite->uv();
  style.tint = c;
  style.cornerRadius = cornerRadius * s.scaleFactor;
  // The picture turns about its rectangle's centre, which is where the turned one lies.
  style.rotation = ScreenTurn(s.toScreen);
  style.pivot = ScreenRect(s.toScreen, local).center();
  style.additive = additive && !s.shadowPass;
  float screenPerUnit = std::sqrt(s.toScreen.a * s.toScreen.a + s.toScreen.b * s.toScreen.b);
  // A larger multiplier gives thinner borders: at 1.5 screen pixels per unit, pixelsPerUnit 1 and
  // multiplier 2 the scale is 0.75. The lower bound avoids dividing by zero.
  float borderScale =
      screenPerUnit / (sprite->pixelsPerUnit * std::max(pixelsPerUnitMultiplier, 1e-3f));
  if (type == ImageType::Sliced && sprite->hasBorder()) {
    // The corners come from the sprite's own slices, so none are cut.
    style.cornerRadius = 0;
    draw.DrawImageSliced(ScreenRect(s.toScreen, local), tex, sprite->border, style, borderScale);
    return;
  }
  if (type == ImageType::Filled && sprite->hasBorder() && fillMethod != FillMethod::Radial360) {
    // A stretchable bar grows instead of being cut: its rounded ends stay whole.
    if (fillAmount_ <= 0) return;
    // Only the rectangle shrinks; style.pivot stays at the full element's centre, keeping a turned
    // bar in line.
    Rect part = ScreenRect(s.toScreen, local);
    if (fillMethod == FillMethod::Horizontal) {
      float w = part.width * fillAmount_;
      if (fillOrigin == 1) part.x = part.xMax() - w;
      part.width = w;
    } else {
      float h = part.height * fillAmount_;
      if (fillOrigin == 1) part.y = part.yMax() - h;
      part.height = h;
    }
    style.cornerRadius = 0;
    draw.DrawImageSliced(part, tex, sprite->border, style, borderScale);
    return;
  }
  if (type == ImageType::Filled) {
    if (fillAmount_ <= 0) return;
    style.fillAmount = fillAmount_;
    style.fillOrigin = fillOrigin;
    style.fillClockwise = fillClockwise;
    style.fill = fillMethod == FillMethod::Horizontal ? ImageFill::Horizontal
                 : fillMethod == FillMethod::Vertical ? ImageFill::Vertical
                                                      : ImageFill::Radial360;
  }
  // Aspect fitting applies only on this path, and the fill is measured on the fitted picture.
  // Fitting keeps the centre, so the pivot set above still holds.
  draw.DrawImage(ScreenRect(s.toScreen, AspectRect(local)), tex, style);
}

}  // namespace engine
