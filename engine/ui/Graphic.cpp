/*
 * Gives all graphics their colour, hit test and shadow handling, leaving the actual drawing to
 * Emit. Draw multiplies colour, transition tint and group alpha, then calls Emit up to twice: for
 * the shadow, then for the graphic itself. ScreenRect and ScreenTurn split a matrix into an
 * upright rectangle and a rotation about its centre, and belong together.
 */
#include "engine/ui/Graphic.h"

#include "engine/render/Draw2D.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The running fade is not copied: the copy keeps the tint reached so far and stays there.
Graphic::Graphic(const Graphic& o)
    : Component(o), color(o.color), raycastTarget(o.raycastTarget), additive(o.additive), tint_(o.tint_) {}

void Graphic::Awake() { gameObject().GetOrAddComponent<RectTransform>(); }

RectTransform& Graphic::rectTransform() { return *gameObject().GetOrAddComponent<RectTransform>(); }

const RectTransform& Graphic::rectTransform() const {
  return *gameObject().GetOrAddComponent<RectTransform>();
}

Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

Rect Graphic::LocalRect() const {
  auto* rt = gameObject().GetComponent<RectTransform>();
  return rt ? rt->rect() : Rect{};
}

void Graphic::SetTransitionTint(Color tint) {
  // A fade still running would overwrite the new tint at its next step.
  tintTween_.Kill();
  tint_ = tint;
}

void Graphic::CrossFadeColor(Color target, float duration, bool /*ignoreTimeScale*/,
                             bool useAlpha) {
  tintTween_.Kill();
  if (!useAlpha) target.a = tint_.a;
  if (duration <= 0) {
    tint_ = target;
    return;
  }
  // The tween can outlive the graphic, so both callbacks go through a checked reference instead of
  // a bare this.
  Ref<Graphic> self(this);
  tintTween_ = DOTween::To<Color>([self] { return self ? self->tint_ : Color::White(); },
                                  [self](const Color& c) {
                                    if (self) self->tint_ = c;
                                  },
                                  target, duration);
  tintTween_.SetEase(Ease::Linear).SetTarget(static_cast<const void*>(&tint_));
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  Color target = tint_;
  target.a = alpha;
  CrossFadeColor(target, duration, ignoreTimeScale, true);
}

bool Graphic::Raycast(Vec2 screen, const UiDrawState& state) const {
  // An element scaled to zero has no inverse and can't be hit.
  if (!state.toScreen.Invertible()) return false;
  return LocalRect().Contains(state.toScreen.Inverse().Apply(screen));
}

Color Graphic::DrawColor(float groupAlpha) const {
  return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * groupAlpha};
}

float Graphic::ScreenTurn(const Affine2D& m) {
  if (m.Determinant() <= 0) return 0;
  // With a positive determinant, a negative m.a means both axes are flipped, which is a half turn.
  if (m.AxisAligned()) return m.a < 0 ? PI : 0;  // half a turn keeps the axes
  return std::atan2(m.b, m.a);
}

Rect Graphic::ScreenRect(const Affine2D& m, Rect r) {
  if (m.AxisAligned()) {
    Vec2 a = m.Apply({r.x, r.y}), b = m.Apply({r.xMax(), r.yMax()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
  }
  // The lengths of the matrix columns are the scales: a 100 x 50 rectangle turned 30 degrees at
  // scale 2 gives 200 x 100 around the mapped centre.
  float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
  Vec2 c = m.Apply(r.center());
  float w = r.width * sx, h = r.height * sy;
  return {c.x - w / 2, c.y - h / 2, w, h};
}

void Graphic::Draw(Draw2D& draw, const UiDrawState& state) const {
  Color c = DrawColor(state.alpha);
  auto* shadow = gameObject().GetComponent<Shadow>();
  if (shadow && shadow->isActiveAndEnabled() && !DrawsOwnShadow()) {
    Color sc = shadow->effectColor;
    if (shadow->useGraphicAlpha) sc.a *= c.a;
    if (sc.a > 0) {
      UiDrawState moved = state;
      // ApplyVector already turns and scales the offset into screen pixels, so the translation
      // goes on the left, after the element's own transform.
      moved.toScreen = Affine2D::Translation(state.toScreen.ApplyVector(shadow->effectDistance)) *
                       state.toScreen;
      moved.shadowPass = true;
      Emit(draw, moved, sc);
    }
  }
  // A graphic drawing its own shadow is emitted even when transparent, as the shadow may still be
  // visible.
  if (c.a > 0 || DrawsOwnShadow()) Emit(draw, state, c);
}

}  // namespace engine
