/*
 * Draws an icon from its parts. Fit first measures the outlined parts by sampling and, if they
 * leave too little room, places all parts anew; DrawSticker then paints shadow, outline, parts and
 * gloss, each over the last. Fitting comes before the outline is grown, so a shrunk icon keeps the
 * full outline width.
 */
#include "tools/uiart/Sticker.h"

#include <algorithm>

namespace uiart {

namespace {

constexpr float EDGE_MARGIN = 2;

// Scales and moves the parts so that the silhouette, its outline and its shadow stay
// inside the picture.
std::vector<Part> Fit(const std::vector<Part>& parts, const StickerStyle& st, int w, int h) {
  std::vector<Sdf> shapes;
  for (auto& p : parts)
    if (p.outlined) shapes.push_back(p.shape);
  Sdf all = Union(shapes);
  // Bounds of the silhouette, sampled a little beyond the picture.
  float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
  for (int y = -64; y < h + 64; ++y)
    for (int x = -64; x < w + 64; ++x)
      if (all({x + 0.5f, y + 0.5f}) < 0) {
        x0 = std::min(x0, float(x));
        x1 = std::max(x1, float(x + 1));
        y0 = std::min(y0, float(y));
        y1 = std::max(y1, float(y + 1));
      }
  // No pixel was inside, so there is no box to fit.
  if (x1 < x0) return parts;
  float shadow = st.shadowAlpha > 0 ? st.shadowSoftness : 0;
  float left = st.outline + shadow + EDGE_MARGIN, right = left;
  // The shadow's drop takes room from the bottom and gives some back at the top: the default style
  // needs 11 above, 25 below and 18 at each side.
  float top = std::max(st.outline, st.outline + shadow - st.shadowOffset.y) + EDGE_MARGIN;
  float bottom = st.outline + shadow + std::max(0.0f, st.shadowOffset.y) + EDGE_MARGIN;
  float availW = w - left - right, availH = h - top - bottom;
  if (x0 >= left && x1 <= w - right && y0 >= top && y1 <= h - bottom) return parts;
  // Capped at 1: a small design near an edge is moved but not enlarged.
  float k = std::min({1.0f, availW / (x1 - x0), availH / (y1 - y0)});
  V2 boxCentre{(x0 + x1) / 2, (y0 + y1) / 2};
  V2 target{left + availW / 2, top + availH / 2};
  // Place scales about the origin, so the scaled centre is subtracted to land the box on the
  // target.
  V2 offset = target - boxCentre * k;
  std::vector<Part> out = parts;
  for (auto& p : out) p.shape = Place(p.shape, k, offset);
  return out;
}

}  // namespace

void DrawSticker(Raster& r, const std::vector<Part>& original, const StickerStyle& st) {
  std::vector<Part> parts = Fit(original, st, r.width(), r.height());
  std::vector<Sdf> silhouette;
  for (auto& p : parts)
    if (p.outlined) silhouette.push_back(p.shape);
  Sdf all = Union(silhouette);
  Sdf outlined = Grow(all, st.outline);
  if (st.shadowAlpha > 0)
    r.Shadow(outlined, st.shadowOffset, st.shadowSoftness, Rgba::Hex(0x000000, st.shadowAlpha));
  // This fills the whole grown silhouette, so it must come before the parts, which leave only the
  // rim visible.
  if (st.outline > 0) r.Fill(outlined, Paint::Solid(st.outlineColour));
  for (auto& p : parts) {
    if (!p.gradient) {
      r.Fill(p.shape, Paint::Solid(p.colour), p.opacity);
      continue;
    }
    float y0, y1;
    Raster::VerticalExtent(p.shape, r.width(), r.height(), y0, y1);
    r.Fill(p.shape, Paint::Vertical(p.colour.Shade(0.28f), p.colour.Shade(-0.06f), y0, y1),
           p.opacity);
  }
  if (st.gloss && !parts.empty()) {
    float y0, y1;
    Raster::VerticalExtent(parts[0].shape, r.width(), r.height(), y0, y1);
    float w = static_cast<float>(r.width());
    // Centred on the part's top row, so only its lower half matters: for rows 20 to 120 the gloss
    // ends at 62.
    Sdf top = Box({w / 2, y0}, {w, (y1 - y0) * 0.42f}, 0);
    Sdf gloss = Intersect(Grow(parts[0].shape, -st.outline * 0.9f), top);
    r.Fill(gloss, Paint::Vertical(Rgba::Hex(0xffffff, 0.38f), Rgba::Hex(0xffffff, 0.06f), y0,
                                  y0 + (y1 - y0) * 0.42f));
  }
}

}  // namespace uiart
