/*
 * Turns a 2D command list into vertices, indices and batches for one frame. Builder walks the
 * commands in order, keeps a stack of clips, drops what cannot be seen and describes each
 * remaining shape as a QuadShape, which Emit writes out as four vertices and six indices. Use must
 * come before Emit, because Emit adds its indices to the last batch. Shapes only ever join that
 * last batch, so the submission order is kept.
 */
#include "engine/render/Draw2DBatcher.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Clamping comes first so the value fits a byte; rounding then takes 0.5 (127.5) to 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

// The result's size is never negative, even when the rectangles are apart. Rectangles that only
// touch along an edge count as not intersecting.
bool Intersect(const Rect& a, const Rect& b, Rect& out) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  out = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  return x1 > x0 && y1 > y0;
}

// The quad is the area covered, while centre and half describe the shape inside it. They differ
// for shadows, for the margin around solid shapes and for cropped images.
struct QuadShape {
  Rect quad;    // the pixels covered
  Vec2 centre;  // of the shape the distance field describes
  Vec2 half;    // half size of that shape
  float radius = 0, softness = 0;
  Rect uv{0, 0, 1, 1};  // texture part for the quad corners (top-down texture space)
  Color colour;
  Vertex2D::Kind kind = Vertex2D::Solid;
  const ImageStyle* image = nullptr;  // fill settings
  // The turn of the quad's corners about `pivot` (screen pixels).
  float cosTurn = 1, sinTurn = 0;
  Vec2 pivot;
  bool additive = false;
};

// How a shape turns: about its pivot, or about `centre` when it has none.
struct Turn {
  float cosTurn = 1, sinTurn = 0;
  Vec2 pivot;
  bool turned() const { return sinTurn != 0 || cosTurn != 1; }
  Vec2 Apply(Vec2 p) const {
    Vec2 d = p - pivot;
    // With y up this turns anticlockwise: at a quarter turn (cos 0, sin 1) a point 1 to the right
    // of the pivot lands 1 above it.
    return {pivot.x + d.x * cosTurn - d.y * sinTurn, pivot.y + d.x * sinTurn + d.y * cosTurn};
  }
  // The upright rectangle around `r` once turned.
  Rect Bounds(const Rect& r) const {
    if (!turned()) return r;
    Vec2 c[4] = {Apply({r.x, r.y}), Apply({r.xMax(), r.y}), Apply({r.xMax(), r.yMax()}), Apply({r.x, r.yMax()})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }
  static Turn Of(float radians, const std::optional<Vec2>& pivot, Vec2 centre) {
    Turn t;
    // A zero angle keeps exactly 1 and 0, so turned() is false and Bounds returns the rectangle
    // unchanged.
    if (radians != 0) {
      t.cosTurn = std::cos(radians);
      t.sinTurn = std::sin(radians);
    }
    t.pivot = pivot.value_or(centre);
    return t;
  }
};

class Builder {
 public:
  Builder(float w, float h, Geometry2D& out) : screen_{0, 0, w, h}, out_(out) {}

  void Run(const Draw2D& list) {
    for (const Draw2D::Command& c : list.commands()) {
      switch (c.kind) {
        case Draw2D::Kind::PushClip:
          PushClip(c.rect);
          break;
        case Draw2D::Kind::PopClip:
          PopClip();
          break;
        case Draw2D::Kind::Rect:
          AddRect(c);
          break;
        case Draw2D::Kind::Image:
          AddImage(c);
          break;
        case Draw2D::Kind::Glyphs:
          AddGlyphs(c, list);
          break;
      }
    }
  }

 private:
  void PushClip(const Rect& r) {
    // Each entry is already cut to the one below, so the top alone is the effective clip: 20..80
    // followed by 50..120 gives 50..80.
    Rect base = clips_.empty() ? screen_ : clips_.back();
    Rect clipped;
    Intersect(base, r, clipped);
    // Pushed even when the intersection is empty, so that the matching PopClip removes this entry
    // and not an outer one. Until then Visible fails for everything.
    clips_.push_back(clipped);
  }
  void PopClip() {
    if (!clips_.empty()) clips_.pop_back();
  }
  static void SetTurn(QuadShape& s, const Turn& t, bool additive) {
    s.cosTurn = t.cosTurn;
    s.sinTurn = t.sinTurn;
    s.pivot = t.pivot;
    s.additive = additive;
  }
  Rect CurrentClip() const { return clips_.empty() ? screen_ : clips_.back(); }

  bool Visible(const Rect& area) const {
    Rect unused;
    return area.width > 0 && area.height > 0 && Intersect(CurrentClip(), area, unused);
  }

  // Opens a new batch when the texture or clip differs from the last one.
  void Use(const std::shared_ptr<const Texture>& texture) {
    bool clipped = !clips_.empty();
    Rect clip = CurrentClip();
    if (!out_.batches.empty()) {
      Batch2D& last = out_.batches.back();
      bool sameClip = last.clipped == clipped && (!clipped || last.clip == clip);
      // Untextured shapes fit any batch, so a rectangle, image A, another rectangle and image A
      // again share one under the same clip; a different texture B starts a new one.
      bool textureFits = !texture || !last.texture || last.texture == texture;
      if (sameClip && textureFits) {
        // A batch begun by untextured shapes takes on the first texture that arrives.
        if (texture && !last.texture) last.texture = texture;
        return;
      }
    }
    Batch2D b;
    b.texture = texture;
    b.clipped = clipped;
    b.clip = clip;
    b.firstIndex = static_cast<uint32_t>(out_.indices.size());
    out_.batches.push_back(b);
  }

  void Emit(const QuadShape& s) {
    uint32_t base = static_cast<uint32_t>(out_.vertices.size());
    // Corners bottom-left, bottom-right, top-right, top-left; texture v runs top-down.
    const float xs[4] = {s.quad.x, s.quad.xMax(), s.quad.xMax(), s.quad.x};
    const float ys[4] = {s.quad.y, s.quad.y, s.quad.yMax(), s.quad.yMax()};
    const float us[4] = {s.uv.x, s.uv.xMax(), s.uv.xMax(), s.uv.x};
    const float vs[4] = {s.uv.yMax(), s.uv.yMax(), s.uv.y, s.uv.y};
    const Turn turn{s.cosTurn, s.sinTurn, s.pivot};
    for (int i = 0; i < 4; ++i) {
      Vertex2D v;
      Vec2 corner = turn.Apply({xs[i], ys[i]});
      v.x = corner.x;
      v.y = corner.y;
      v.u = us[i];
      v.v = vs[i];
      v.r = ToByte(s.colour.r);
      v.g = ToByte(s.colour.g);
      v.b = ToByte(s.colour.b);
      v.a = ToByte(s.colour.a);
      // Measured from the corner before it is turned, so the distance field stays in the shape's
      // own axes and turns with the quad.
      v.localX = xs[i] - s.centre.x;
      v.localY = ys[i] - s.centre.y;
      v.halfWidth = s.half.x;
      v.halfHeight = s.half.y;
      v.radius = s.radius;
      v.softness = s.softness;
      v.kind = static_cast<float>(s.kind);
      v.additive = s.additive ? 1.0f : 0.0f;
      // Only the radial fill reaches the vertices; AddImage has already cropped the straight ones.
      // The mask keeps the origin within 0..3.
      if (s.image && s.image->fill == ImageFill::Radial360) {
        v.fillMethod = 3;
        v.fillAmount = Mathf::Clamp01(s.image->fillAmount);
        v.fillOrigin = static_cast<float>(s.image->fillOrigin & 3);
        v.fillClockwise = s.image->fillClockwise ? 1.0f : 0.0f;
      }
      out_.vertices.push_back(v);
    }
    // Two triangles sharing the diagonal from bottom-left to top-right; with 8 vertices already
    // stored the indices are 8, 9, 10, 8, 10, 11.
    out_.indices.insert(out_.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    out_.batches.back().indexCount += 6;
  }

  void AddRect(const Draw2D::Command& c) {
    const RectStyle& st = c.rectStyle;
    const Rect& r = c.rect;
    float radius = std::clamp(st.cornerRadius, 0.0f, std::min(r.width, r.height) * 0.5f);
    bool shadow = st.shadowColor.a > 0;
    float soft = std::max(st.shadowSoftness, 0.0f);
    // Grown by the blur radius on every side: a 100 by 50 shape with softness 12 gets a 124 by 74
    // shadow quad.
    Rect shadowRect{r.x + st.shadowOffset.x - soft, r.y + st.shadowOffset.y - soft, r.width + 2 * soft,
                    r.height + 2 * soft};
    const Turn turn = Turn::Of(st.rotation, st.pivot, r.center());
    // The shadow turns with the shape and keeps its offset on screen.
    const Turn shadowTurn{turn.cosTurn, turn.sinTurn, turn.pivot + st.shadowOffset};
    // Shape and shadow are tested separately, as a shadow can reach into the clip when its shape
    // does not; the command is culled only if both fail.
    bool shapeVisible = st.color.a > 0 && Visible(turn.Bounds(r));
    bool shadowVisible = shadow && Visible(shadowTurn.Bounds(shadowRect));
    if (!shapeVisible && !shadowVisible) {
      ++out_.culledCommands;
      return;
    }
    ++out_.drawnCommands;
    Use(nullptr);
    Vec2 half{r.width * 0.5f, r.height * 0.5f};
    // The shadow is emitted first so that the shape is drawn over it.
    if (shadowVisible) {
      QuadShape s;
      s.quad = shadowRect;
      // Centre and half size are those of the shape without the blur margin; the extra quad area
      // only leaves room for the soft edge.
      s.centre = r.center() + st.shadowOffset;
      s.half = half;
      s.radius = radius;
      s.softness = std::max(soft, 0.5f);
      s.colour = st.shadowColor;
      s.kind = Vertex2D::Shadow;
      SetTurn(s, shadowTurn, st.additive);
      Emit(s);
    }
    if (shapeVisible) {
      QuadShape s;
      // One pixel of margin so the anti-aliased edge is not cut by the quad.
      s.quad = {r.x - 1, r.y - 1, r.width + 2, r.height + 2};
      s.centre = r.center();
      s.half = half;
      s.radius = radius;
      s.colour = st.color;
      s.kind = Vertex2D::Solid;
      SetTurn(s, turn, st.additive);
      Emit(s);
    }
  }

  void AddImage(const Draw2D::Command& c) {
    const ImageStyle& st = c.imageStyle;
    Rect r = c.rect;
    Rect uv = st.uv;
    float amount = Mathf::Clamp01(st.fillAmount);
    // Straight fills crop the quad and its texture part; the radial one is cut per pixel.
    if (st.fill == ImageFill::Horizontal) {
      float w = r.width * amount, uw = uv.width * amount;
      if (st.fillOrigin == 1) {
        // Needs the full width, so it comes before r.width is reduced. With width 200 and amount
        // 0.25 the quad keeps the last 50 pixels, and a full uv range starts at 0.75.
        r.x = r.xMax() - w;
        uv.x = uv.xMax() - uw;
      }
      r.width = w;
      uv.width = uw;
    } else if (st.fill == ImageFill::Vertical) {
      float h = r.height * amount, vh = uv.height * amount;
      if (st.fillOrigin == 1) {
        r.y = r.yMax() - h;  // grows down from the top: keep the top of the image
      } else {
        uv.y = uv.yMax() - vh;  // grows up from the bottom: keep the bottom of the image
      }
      r.height = h;
      uv.height = vh;
    } else if (st.fill == ImageFill::Radial360 && amount <= 0) {
      // Zero width leaves the quad no area, so nothing of an empty radial fill shows.
      r.width = 0;
    }
    // Uses the uncropped rectangle, so a partly filled image turns about the same point as a full
    // one.
    const Turn turn = Turn::Of(st.rotation, st.pivot, c.rect.center());
    if (st.tint.a <= 0 || !Visible(turn.Bounds(r))) {
      ++out_.culledCommands;
      return;
    }
    ++out_.drawnCommands;
    Use(c.texture);
    QuadShape s;
    s.quad = r;
    // The distance field also describes the uncropped image, so rounded corners stay in place as
    // the fill changes and the cropped edge stays straight.
    s.centre = c.rect.center();
    s.half = {c.rect.width * 0.5f, c.rect.height * 0.5f};
    s.radius = std::clamp(st.cornerRadius, 0.0f, std::min(c.rect.width, c.rect.height) * 0.5f);
    s.uv = uv;
    s.colour = st.tint;
    s.kind = c.texture->format() == TextureFormat::R8 ? Vertex2D::Coverage : Vertex2D::Image;
    // Points into the command, which outlives the Emit call below.
    s.image = &st;
    SetTurn(s, turn, st.additive);
    Emit(s);
  }

  void AddGlyphs(const Draw2D::Command& c, const Draw2D& list) {
    bool any = false;
    for (uint32_t i = 0; i < c.glyphCount; ++i) {
      const GlyphQuad& g = list.glyphs()[c.firstGlyph + i];
      if (g.color.a <= 0 || !Visible(g.rect)) continue;
      // The batch is chosen at the first visible glyph, so a fully hidden run opens none. However
      // many glyphs are visible, the run counts as one command.
      if (!any) {
        Use(c.texture);
        any = true;
      }
      QuadShape s;
      s.quad = g.rect;
      s.centre = g.rect.center();
      s.half = {g.rect.width * 0.5f, g.rect.height * 0.5f};
      s.uv = g.uv;
      s.colour = g.color;
      s.kind = c.texture->format() == TextureFormat::R8 ? Vertex2D::Coverage : Vertex2D::Image;
      Emit(s);
    }
    ++(any ? out_.drawnCommands : out_.culledCommands);
  }

  Rect screen_;
  Geometry2D& out_;
  std::vector<Rect> clips_;
};

}  // namespace

void Draw2DBatcher::Build(const Draw2D& list, float screenWidth, float screenHeight, Geometry2D& out) {
  out.Clear();
  // A new Builder starts with no clips, so a PushClip left open in one list does not carry over
  // into the next build.
  Builder(screenWidth, screenHeight, out).Run(list);
  std::erase_if(out.batches, [](const Batch2D& b) { return b.indexCount == 0; });
}

}  // namespace engine
