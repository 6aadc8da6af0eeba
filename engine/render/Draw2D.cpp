/*
 * Records a frame's 2D drawing as an ordered command list, without drawing anything. Glyph quads
 * go into one shared array that commands refer to by range, and nine-slice images are broken down
 * into plain image commands.
 */
#include "engine/render/Draw2D.h"

#include <algorithm>

namespace engine {

void Draw2D::FillRect(Rect rect, Color colour, float cornerRadius) {
  RectStyle style;
  style.color = colour;
  style.cornerRadius = cornerRadius;
  FillRect(rect, style);
}

void Draw2D::FillRect(Rect rect, const RectStyle& style) {
  Command c;
  c.kind = Kind::Rect;
  c.rect = rect;
  c.rectStyle = style;
  commands_.push_back(std::move(c));
}

void Draw2D::DrawImage(Rect rect, std::shared_ptr<const Texture> texture, const ImageStyle& style) {
  if (!texture) return;
  Command c;
  c.kind = Kind::Image;
  c.rect = rect;
  c.imageStyle = style;
  c.texture = std::move(texture);
  commands_.push_back(std::move(c));
}

void Draw2D::DrawImageSliced(Rect rect, std::shared_ptr<const Texture> texture, Vec4 borders,
                             const ImageStyle& style, float borderScale) {
  if (!texture) return;
  const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
  // Screen sizes of the borders, shrunk together when the rectangle is too small for them.
  float l = borders.x * borderScale, b = borders.y * borderScale;
  float r = borders.z * borderScale, t = borders.w * borderScale;
  // Both borders shrink by one factor, keeping their proportions: two of 20 in a width of 20
  // become 10 each, leaving a middle of zero width that the loop skips.
  if (l + r > rect.width && l + r > 0) {
    float k = rect.width / (l + r);
    l *= k;
    r *= k;
  }
  if (b + t > rect.height && b + t > 0) {
    float k = rect.height / (b + t);
    b *= k;
    t *= k;
  }
  const Rect& uv = style.uv;
  ImageStyle part0 = style;
  // The pivot is fixed to the whole rectangle's centre here; left unset, each part would turn
  // about its own centre.
  if (style.rotation != 0 && !style.pivot) part0.pivot = rect.center();
  // Texture space runs top-down: the top border is at the start of the uv rectangle.
  float ul = borders.x / tw, ur = borders.z / tw, ut = borders.w / th, ub = borders.y / th;
  // Four cut lines per axis bound the nine parts; part (i, j) spans lines i to i + 1 and j to j +
  // 1.
  float xs[4] = {rect.x, rect.x + l, rect.xMax() - r, rect.xMax()};
  float ys[4] = {rect.y, rect.y + b, rect.yMax() - t, rect.yMax()};
  float us[4] = {uv.x, uv.x + ul, uv.xMax() - ur, uv.xMax()};
  float vs[4] = {uv.yMax(), uv.yMax() - ub, uv.y + ut, uv.y};  // matches ys, bottom to top
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      Rect part{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
      if (part.width <= 0 || part.height <= 0) continue;
      ImageStyle s = part0;
      // Fill and rounding would apply to every part separately, so they are switched off.
      s.fill = ImageFill::None;
      s.cornerRadius = 0;
      s.uv = {us[i], vs[j + 1], us[i + 1] - us[i], vs[j] - vs[j + 1]};
      DrawImage(part, texture, s);
    }
}

void Draw2D::DrawGlyphs(std::shared_ptr<const Texture> atlas, std::span<const GlyphQuad> glyphs) {
  if (!atlas || glyphs.empty()) return;
  Command c;
  c.kind = Kind::Glyphs;
  c.texture = std::move(atlas);
  // Must be read before the insert below: with 5 glyphs stored, a run of 3 gets firstGlyph 5 and
  // glyphCount 3.
  c.firstGlyph = static_cast<uint32_t>(glyphs_.size());
  c.glyphCount = static_cast<uint32_t>(glyphs.size());
  glyphs_.insert(glyphs_.end(), glyphs.begin(), glyphs.end());
  commands_.push_back(std::move(c));
}

void Draw2D::PushClip(Rect rect) {
  Command c;
  c.kind = Kind::PushClip;
  c.rect = rect;
  commands_.push_back(std::move(c));
  ++clipDepth_;
}

void Draw2D::PopClip() {
  // Keeps the depth from going negative and the recorded pushes and pops matched.
  if (clipDepth_ == 0) return;
  Command c;
  c.kind = Kind::PopClip;
  commands_.push_back(std::move(c));
  --clipDepth_;
}

void Draw2D::Clear() {
  commands_.clear();
  glyphs_.clear();
  clipDepth_ = 0;
}

}  // namespace engine
