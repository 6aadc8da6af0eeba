// Light effects: the rays behind rewards, the sparkle that pops on the HUD, a soft glow.

#include "tools/uiart/Catalogue.h"
#include "tools/uiart/Palette.h"

#include <cmath>

namespace uiart {
namespace {

constexpr float PI = 3.14159265358979f;

// Twelve soft beams from the centre, fading outwards, 512 x 512.
void Rays(Raster& r) {
  V2 c{256, 256};
  std::vector<Sdf> beams;
  for (int k = 0; k < 12; ++k) {
    float a = (30.0f * k - 90) * PI / 180, h = 8 * PI / 180;
    V2 p1 = c + V2{std::cos(a - h), std::sin(a - h)} * 300,
       p2 = c + V2{std::cos(a + h), std::sin(a + h)} * 300;
    beams.push_back(Polygon({c, p1, p2}));
  }
  Sdf all = Union(beams);
  // Stacked discs of light: the centre gathers all of them, the tips one.
  for (int i = 1; i <= 20; ++i)
    r.Fill(Intersect(all, Circle(c, 252.0f * i / 20)), Paint::Solid(Rgba::Hex(0xfff3c4)), 0.05f);
  r.Glow(Circle(c, 30), 140, Rgba::Hex(0xffffff, 0.5f));
}

// A four-pointed twinkle with a halo, 128 x 128.
void Sparkle(Raster& r) {
  V2 c{64, 64};
  r.Glow(Circle(c, 8), 44, Rgba::Hex(0xfff6c8, 0.7f));
  std::vector<V2> pts;
  for (int i = 0; i < 8; ++i) {
    float a = (-90 + 45.0f * i) * PI / 180;
    float rad = i % 2 == 0 ? 58.0f : 11.0f;
    pts.push_back(c + V2{std::cos(a), std::sin(a)} * rad);
  }
  r.Fill(Grow(Polygon(pts), 1.5f), Paint::Solid(Palette::WHITE));
}

// A round soft light, 256 x 256.
void GlowDisc(Raster& r) { r.Glow(Circle({128, 128}, 18), 108, Rgba::Hex(0xffffff, 0.9f)); }

}  // namespace

void Catalogue::AddEffects(std::vector<SpriteRecipe>& out) {
  out.push_back({"rays", 512, 512, Rays});
  out.push_back({"sparkle", 128, 128, Sparkle});
  out.push_back({"glow", 256, 256, GlowDisc});
}

}  // namespace uiart
