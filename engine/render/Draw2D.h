#pragma once

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace engine {

// How much of an image shows (a progress bar, a radial cooldown).
enum class ImageFill {
  None,
  Horizontal,  // origin 0: grows from the left, 1: from the right
  Vertical,    // origin 0: grows from the bottom, 1: from the top
  Radial360,   // origin 0: from the bottom, 1: right, 2: top, 3: left; clockwise or not
};

// A filled rectangle with rounded corners and an optional soft drop shadow behind it.
struct RectStyle {
  Color color = Color::White();
  float cornerRadius = 0;              // pixels, clamped to half the shorter side
  Color shadowColor = Color::Clear();  // transparent: no shadow
  Vec2 shadowOffset{0, -6};            // pixels (y up)
  float shadowSoftness = 12;           // blur radius in pixels
  // Turned by `rotation` radians (anticlockwise on screen) about `pivot`, the
  // rectangle's centre when unset. The drop shadow keeps its offset on screen.
  float rotation = 0;
  std::optional<Vec2> pivot{};
  // Adds its light to what is behind instead of covering it (glows, shines).
  bool additive = false;
};

// An image: a part of a texture, tinted, optionally partly filled and with rounded corners.
struct ImageStyle {
  // The part of the texture shown, in 0..1 texture units, (0, 0) = the first pixel of
  // the texture's buffer (its top-left) and y growing down the image.
  Rect uv{0, 0, 1, 1};
  Color tint = Color::White();
  ImageFill fill = ImageFill::None;
  float fillAmount = 1;
  int fillOrigin = 0;
  bool fillClockwise = true;
  float cornerRadius = 0;
  // Turned by `rotation` radians (anticlockwise on screen) about `pivot`, the
  // rectangle's centre when unset; fills and rounded corners turn with the image.
  float rotation = 0;
  std::optional<Vec2> pivot{};
  // Adds its light to what is behind instead of covering it (light rays, glows).
  bool additive = false;
};

// One glyph of a text run: where it goes on screen and where it is in the atlas (uv as
// in ImageStyle::uv), in its colour.
struct GlyphQuad {
  Rect rect;
  Rect uv;
  Color color = Color::White();
};

// The 2D layer of one frame: commands in screen pixels (origin bottom-left, y up, the
// same pixels as input and Screen), drawn after the 3D scene in the order they were
// submitted. Clip rectangles nest: everything between PushClip and its PopClip is cut
// to the intersection of the open clips.
//
// The UI toolkit fills it during the frame (or from a RenderWorld overlay in the render
// phase); the renderer draws it and starts an empty list for the next frame.
class Draw2D {
 public:
  enum class Kind { Rect, Image, Glyphs, PushClip, PopClip };

  struct Command {
    Kind kind = Kind::Rect;
    Rect rect;  // the shape, the image or the clip; unused by glyphs and PopClip
    RectStyle rectStyle;
    ImageStyle imageStyle;
    std::shared_ptr<const Texture> texture;
    uint32_t firstGlyph = 0;
    uint32_t glyphCount = 0;
  };

  void FillRect(Rect rect, Color colour, float cornerRadius = 0);
  void FillRect(Rect rect, const RectStyle& style);
  void DrawImage(Rect rect, std::shared_ptr<const Texture> texture, const ImageStyle& style = {});
  // A nine-slice image: the borders (left, bottom, right, top, in texture pixels) keep
  // their size (times `borderScale`), the middle stretches. Adds up to nine image commands,
  // which turn together about the whole rectangle's pivot.
  void DrawImageSliced(Rect rect, std::shared_ptr<const Texture> texture, Vec4 borders,
                       const ImageStyle& style = {}, float borderScale = 1);
  // Glyph quads sharing one atlas texture (R8 coverage or RGBA8).
  void DrawGlyphs(std::shared_ptr<const Texture> atlas, std::span<const GlyphQuad> glyphs);
  void PushClip(Rect rect);
  // An unmatched PopClip is ignored.
  void PopClip();

  void Clear();
  bool empty() const { return commands_.empty(); }
  const std::vector<Command>& commands() const { return commands_; }
  const std::vector<GlyphQuad>& glyphs() const { return glyphs_; }
  int clipDepth() const { return clipDepth_; }

 private:
  std::vector<Command> commands_;
  std::vector<GlyphQuad> glyphs_;
  int clipDepth_ = 0;
};

}  // namespace engine
