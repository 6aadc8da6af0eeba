#pragma once

#include "tools/uiart/Raster.h"

#include <vector>

namespace uiart {

// One coloured part of an icon. Parts with `gradient` get the icon look (lighter at the
// top); the others are flat (eyes, keyholes, inner marks).
struct Part {
  Sdf shape;
  Rgba colour;
  bool gradient = true;
  float opacity = 1;
  bool outlined = true;  // part of the silhouette that gets the outline
};

struct StickerStyle {
  float outline = 7;
  Rgba outlineColour = Rgba::Hex(0x3b2a4a);
  V2 shadowOffset{0, 7};
  float shadowSoftness = 9;
  float shadowAlpha = 0.28f;
  bool gloss = true;
};

// The house style of every icon: a soft shadow below, one dark outline around the whole
// silhouette, the parts in order with a top-lit gradient, and a gloss on the first part.
// A design that would not fit the picture with its outline and shadow is shrunk (and
// centred) until it does, so that nothing is cut off at the edges.
void DrawSticker(Raster& r, const std::vector<Part>& parts, const StickerStyle& style = {});

}  // namespace uiart
