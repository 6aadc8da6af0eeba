/*
 * Draws the chosen part of the texture over the element's screen rectangle, or a plain tinted fill
 * without a texture; empty rectangles draw nothing.
 */
#include "engine/ui/RawImage.h"

#include "engine/render/Draw2D.h"

namespace engine {

void RawImage::Emit(Draw2D& draw, const UiDrawState& state, Color tint) const {
  Rect r = LocalRect();
  if (r.width <= 0 || r.height <= 0) return;
  if (!texture) {
    draw.FillRect(ScreenRect(state.toScreen, r), tint);
    return;
  }
  ImageStyle style;
  style.uv = uvRect;
  style.tint = tint;
  draw.DrawImage(ScreenRect(state.toScreen, r), texture, style);
}

}  // namespace engine
