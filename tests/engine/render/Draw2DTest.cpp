/*
 * Checks 2D drawing in two stages: Draw2D records commands in call order, and Draw2DBatcher turns
 * that list into vertices and batches. The batcher tests record a few shapes, call Build and
 * inspect the result. An image or plain rectangle becomes one quad of four vertices, with the
 * bottom-left corner first and the top-right third. The last test covers the texture's version and
 * dirty region.
 */
#include <gtest/gtest.h>

#include "engine/render/Draw2D.h"
#include "engine/render/Draw2DBatcher.h"
#include "engine/render/Texture.h"

#include <cmath>
#include <optional>
#include <vector>

using namespace engine;

namespace {

// The target size handed to the batcher; shapes wholly outside it are culled.
constexpr float W = 1080, H = 1920;

// Each call creates a separate texture, so images drawn with the results of two calls cannot share
// a batch.
std::shared_ptr<Texture> Tex(int w = 4, int h = 4, TextureFormat f = TextureFormat::RGBA8) {
  return Texture::Create(w, h, f);
}

Geometry2D Build(const Draw2D& d) {
  Geometry2D g;
  Draw2DBatcher::Build(d, W, H, g);
  return g;
}

TEST(Draw2D, KeepsCommandsInSubmissionOrder) {
  Draw2D d;
  auto atlas = Tex(8, 8, TextureFormat::R8);
  std::vector<GlyphQuad> glyphs = {{{0, 0, 8, 8}, {0, 0, 0.5f, 0.5f}}, {{8, 0, 8, 8}, {0.5f, 0, 0.5f, 0.5f}}};
  d.FillRect({0, 0, 100, 50}, Color::White(), 8);
  d.PushClip({0, 0, 50, 50});
  d.DrawImage({10, 10, 20, 20}, Tex());
  d.DrawGlyphs(atlas, glyphs);
  d.PopClip();
  d.PopClip();  // unmatched: ignored
  std::vector<Draw2D::Kind> kinds;
  for (const auto& c : d.commands()) kinds.push_back(c.kind);
  EXPECT_EQ(kinds, (std::vector<Draw2D::Kind>{Draw2D::Kind::Rect, Draw2D::Kind::PushClip, Draw2D::Kind::Image,
                                              Draw2D::Kind::Glyphs, Draw2D::Kind::PopClip}));
  // Both quads belong to the single Glyphs command; the quads themselves sit in a list beside the
  // commands.
  EXPECT_EQ(d.glyphs().size(), 2u);
  // The extra PopClip adds no command and does not take the depth below zero.
  EXPECT_EQ(d.clipDepth(), 0);
  d.DrawImage({0, 0, 1, 1}, nullptr);  // nothing to draw
  EXPECT_EQ(d.commands().size(), 5u);
  d.Clear();
  EXPECT_TRUE(d.empty());
  EXPECT_TRUE(d.glyphs().empty());
}

TEST(Draw2DBatcher, BatchesBreakOnTextureAndClipOnly) {
  auto a = Tex(), b = Tex();
  Draw2D d;
  d.FillRect({0, 0, 10, 10}, Color::White());  // solid: joins the next textured batch
  d.DrawImage({0, 0, 10, 10}, a);
  d.DrawImage({20, 0, 10, 10}, a);
  d.FillRect({0, 0, 10, 10}, Color::White());
  d.DrawImage({0, 0, 10, 10}, b);  // new texture
  d.PushClip({0, 0, 100, 100});    // new clip
  d.DrawImage({0, 0, 10, 10}, b);
  d.PopClip();
  d.DrawImage({0, 0, 10, 10}, b);  // clip gone again
  Geometry2D g = Build(d);
  // The first four shapes share texture a and make one batch of 4 quads with 6 indices each. The
  // three images with b make one batch each. The last cannot rejoin the batch before the clip,
  // although texture and clip state match, because that would draw it ahead of the clipped image.
  ASSERT_EQ(g.batches.size(), 4u);
  EXPECT_EQ(g.batches[0].texture, a);
  EXPECT_EQ(g.batches[0].indexCount, 4u * 6);
  EXPECT_EQ(g.batches[1].texture, b);
  EXPECT_TRUE(g.batches[2].clipped);
  EXPECT_EQ(g.batches[2].clip, (Rect{0, 0, 100, 100}));
  EXPECT_FALSE(g.batches[3].clipped);
  // Clip commands change state but are not counted as drawn.
  EXPECT_EQ(g.drawnCommands, 7);
  EXPECT_EQ(g.vertices.size(), 7u * 4);
}

TEST(Draw2DBatcher, NestedClipsIntersectAndCullWhatFallsOutside) {
  Draw2D d;
  d.PushClip({0, 0, 500, 500});
  d.PushClip({400, 400, 500, 500});
  d.FillRect({410, 410, 20, 20}, Color::White());  // inside both
  d.FillRect({10, 10, 20, 20}, Color::White());    // outside the inner clip
  d.PopClip();
  d.FillRect({10, 10, 20, 20}, Color::White());  // inside the outer clip again
  d.PopClip();
  d.FillRect({-50, -50, 20, 20}, Color::White());  // off screen
  d.FillRect({10, 10, 0, 20}, Color::White());     // no size
  Geometry2D g = Build(d);
  EXPECT_EQ(g.drawnCommands, 2);
  // Culled are the rectangle outside the inner clip, the one off screen and the one with zero
  // width.
  EXPECT_EQ(g.culledCommands, 3);
  ASSERT_EQ(g.batches.size(), 2u);
  // The inner clip spans 400 to 900 on both axes and the outer one 0 to 500, which leaves 400 to
  // 500: a square of side 100.
  EXPECT_EQ(g.batches[0].clip, (Rect{400, 400, 100, 100}));
  EXPECT_EQ(g.batches[1].clip, (Rect{0, 0, 500, 500}));
}

TEST(Draw2DBatcher, RoundedRectWithShadowIsTwoQuadsShadowFirst) {
  Draw2D d;
  RectStyle st;
  st.color = Color(1, 0, 0);
  st.cornerRadius = 400;  // more than half the height: clamped
  st.shadowColor = Color(0, 0, 0, 0.5f);
  st.shadowOffset = {0, -6};
  st.shadowSoftness = 10;
  d.FillRect({100, 100, 200, 80}, st);
  Geometry2D g = Build(d);
  ASSERT_EQ(g.vertices.size(), 8u);
  const Vertex2D& shadow = g.vertices[0];
  const Vertex2D& shape = g.vertices[4];
  EXPECT_EQ(shadow.kind, Vertex2D::Shadow);
  EXPECT_EQ(shape.kind, Vertex2D::Solid);
  // The radius is limited to half the shorter side: 80 / 2 = 40.
  EXPECT_FLOAT_EQ(shape.radius, 40);
  // The shadow quad is the rectangle moved by the offset and grown by the softness, so its left
  // edge is at 90 and its bottom at 100 - 6 - 10 = 84.
  EXPECT_FLOAT_EQ(shadow.x, 100 - 10);
  EXPECT_FLOAT_EQ(shadow.y, 100 - 6 - 10);
  // The half sizes describe the true 200 x 80 shape, while the quad reaches one unit further on
  // each side. The corner is therefore at local -101, -41 although the half sizes are 100 and 40.
  EXPECT_FLOAT_EQ(shape.halfWidth, 100);
  EXPECT_FLOAT_EQ(shape.halfHeight, 40);
  // Distances in the shader are measured from the shape's centre.
  EXPECT_FLOAT_EQ(shape.localX, -101);
  EXPECT_FLOAT_EQ(shape.localY, -41);
}

// One straight fill with its expected result. Origin 0 keeps the left or bottom part, origin 1 the
// right or top part, and amount is the fraction that stays.
struct FillCase {
  ImageFill fill;
  int origin;
  float amount;
  Rect rect;  // expected quad
  Rect uv;    // expected texture part
};

class Draw2DFills : public ::testing::TestWithParam<FillCase> {};

// A fill cuts the quad and the texture by the same fraction, so the image is cropped and not
// squeezed. A vertical fill of 0.5 from origin 0 keeps y from 200 to 250 and v from 0.5 to 1, the
// lower half of the image.
TEST_P(Draw2DFills, StraightFillsCropQuadAndTexture) {
  const FillCase& c = GetParam();
  Draw2D d;
  ImageStyle st;
  st.uv = {0, 0, 1, 1};
  st.fill = c.fill;
  st.fillOrigin = c.origin;
  st.fillAmount = c.amount;
  d.DrawImage({100, 200, 400, 100}, Tex(), st);
  Geometry2D g = Build(d);
  ASSERT_EQ(g.vertices.size(), 4u);
  const Vertex2D& bl = g.vertices[0];  // bottom-left corner
  const Vertex2D& tr = g.vertices[2];  // top-right corner
  EXPECT_FLOAT_EQ(bl.x, c.rect.x);
  EXPECT_FLOAT_EQ(bl.y, c.rect.y);
  EXPECT_FLOAT_EQ(tr.x, c.rect.xMax());
  EXPECT_FLOAT_EQ(tr.y, c.rect.yMax());
  // Texture space runs top-down: the bottom-left corner has the largest v.
  EXPECT_FLOAT_EQ(bl.u, c.uv.x);
  EXPECT_FLOAT_EQ(bl.v, c.uv.yMax());
  EXPECT_FLOAT_EQ(tr.u, c.uv.xMax());
  EXPECT_FLOAT_EQ(tr.v, c.uv.y);
}

// The first row shows that the amount is ignored without a fill, the last that an amount of 2 is
// clamped to 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, Draw2DFills,
    ::testing::Values(FillCase{ImageFill::None, 0, 0.3f, {100, 200, 400, 100}, {0, 0, 1, 1}},
                      FillCase{ImageFill::Horizontal, 0, 0.25f, {100, 200, 100, 100}, {0, 0, 0.25f, 1}},
                      FillCase{ImageFill::Horizontal, 1, 0.25f, {400, 200, 100, 100}, {0.75f, 0, 0.25f, 1}},
                      FillCase{ImageFill::Vertical, 0, 0.5f, {100, 200, 400, 50}, {0, 0.5f, 1, 0.5f}},
                      FillCase{ImageFill::Vertical, 1, 0.5f, {100, 250, 400, 50}, {0, 0, 1, 0.5f}},
                      FillCase{ImageFill::Horizontal, 0, 2.0f, {100, 200, 400, 100}, {0, 0, 1, 1}}));

TEST(Draw2DBatcher, RadialFillAndCoverageTexturesAreMarkedForTheShader) {
  Draw2D d;
  ImageStyle st;
  st.fill = ImageFill::Radial360;
  st.fillAmount = 0.3f;
  st.fillOrigin = 2;
  st.fillClockwise = false;
  d.DrawImage({0, 0, 50, 50}, Tex(), st);
  d.DrawImage({0, 0, 50, 50}, Tex(4, 4, TextureFormat::R8));
  st.fillAmount = 0;
  d.DrawImage({0, 0, 50, 50}, Tex(), st);  // nothing left to show
  Geometry2D g = Build(d);
  // Three images were submitted but only two quads exist, since an amount of 0 is culled. A radial
  // fill keeps its whole quad and passes its settings on in the vertices.
  ASSERT_EQ(g.vertices.size(), 8u);
  EXPECT_FLOAT_EQ(g.vertices[0].fillMethod, 3);
  EXPECT_FLOAT_EQ(g.vertices[0].fillAmount, 0.3f);
  EXPECT_FLOAT_EQ(g.vertices[0].fillOrigin, 2);
  EXPECT_FLOAT_EQ(g.vertices[0].fillClockwise, 0);
  EXPECT_EQ(g.vertices[0].kind, Vertex2D::Image);
  // A single-channel R8 texture is treated as coverage, not as a colour image.
  EXPECT_EQ(g.vertices[4].kind, Vertex2D::Coverage);
  EXPECT_EQ(g.culledCommands, 1);
}

TEST(Draw2D, SlicedImageKeepsItsBorders) {
  Draw2D d;
  auto t = Tex(64, 32);
  // Borders of 16 px left and right, 8 px top and bottom, on a 200 x 100 rectangle.
  d.DrawImageSliced({0, 0, 200, 100}, t, {16, 8, 16, 8});
  // The parts start at the bottom-left, and the centre is number 4.
  ASSERT_EQ(d.commands().size(), 9u);
  const auto& bottomLeft = d.commands()[0];
  EXPECT_EQ(bottomLeft.rect, (Rect{0, 0, 16, 8}));
  EXPECT_FLOAT_EQ(bottomLeft.imageStyle.uv.x, 0);
  EXPECT_FLOAT_EQ(bottomLeft.imageStyle.uv.yMax(), 1);  // the image's bottom rows
  // Border sizes are in texture pixels: 16 of 64 across and 8 of 32 down are both a quarter.
  EXPECT_FLOAT_EQ(bottomLeft.imageStyle.uv.width, 0.25f);
  EXPECT_FLOAT_EQ(bottomLeft.imageStyle.uv.height, 0.25f);
  const auto& middle = d.commands()[4];
  // The centre takes what the borders leave: 200 - 32 = 168 by 100 - 16 = 84.
  EXPECT_EQ(middle.rect, (Rect{16, 8, 168, 84}));
  // Too small for its borders: they shrink together.
  Draw2D small;
  small.DrawImageSliced({0, 0, 16, 100}, t, {16, 8, 16, 8});
  // Left and right borders want 32 units but only 16 are there, so both halve to 8. The vertical
  // borders fit into 100 and stay 8 high.
  EXPECT_EQ(small.commands()[0].rect, (Rect{0, 0, 8, 8}));
}

TEST(Draw2DBatcher, TurnedShapesTurnTheirCornersAboutThePivotAndKeepTheirDistanceField) {
  struct Case {
    const char* what;
    float degrees;
    // Without a pivot the shape turns about its centre. Positive angles turn counter-clockwise:
    // the corner at (-50, -20) from the centre goes to (20, -50) after 90 degrees, which is (320,
    // 250).
    std::optional<Vec2> pivot;
    Vec2 bottomLeft;  // where the first corner lands
  } cases[] = {
      // A 100 x 40 image centred on (300, 300).
      {"upright", 0, std::nullopt, {250, 280}},
      {"a quarter turn about its centre", 90, std::nullopt, {320, 250}},
      {"half a turn about its centre", 180, std::nullopt, {350, 320}},
      {"a quarter turn about its left edge", 90, Vec2{250, 300}, {270, 300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Draw2D d;
    ImageStyle st;
    st.rotation = c.degrees * DEG2RAD;
    st.pivot = c.pivot;
    st.cornerRadius = 10;
    d.DrawImage({250, 280, 100, 40}, Tex(), st);
    Geometry2D g = Build(d);
    ASSERT_EQ(g.vertices.size(), 4u);
    EXPECT_NEAR(g.vertices[0].x, c.bottomLeft.x, 1e-3f);
    EXPECT_NEAR(g.vertices[0].y, c.bottomLeft.y, 1e-3f);
    // The corners stay a rectangle of the same size.
    float side = std::hypot(g.vertices[1].x - g.vertices[0].x, g.vertices[1].y - g.vertices[0].y);
    // Vertices 0 and 1 are the two ends of the bottom edge.
    EXPECT_NEAR(side, 100, 1e-3f);
    // The shader measures the rounded shape in the image's own frame: unchanged by the turn.
    EXPECT_FLOAT_EQ(g.vertices[0].localX, -50);
    EXPECT_FLOAT_EQ(g.vertices[0].localY, -20);
    EXPECT_FLOAT_EQ(g.vertices[2].localX, 50);
    EXPECT_FLOAT_EQ(g.vertices[0].u, 0);
    EXPECT_FLOAT_EQ(g.vertices[0].v, 1);
  }
}

TEST(Draw2DBatcher, ATurnedShapeIsCulledByWhereItLandsAndASlicedOneTurnsWhole) {
  Draw2D d;
  d.PushClip({0, 0, 500, 500});
  // A long bar just right of the clip: upright it is outside; half a turn about its left
  // end brings it in.
  RectStyle bar;
  bar.color = Color::White();
  d.FillRect({510, 200, 200, 20}, bar);
  bar.rotation = 180 * DEG2RAD;
  bar.pivot = Vec2{510, 210};
  // The turn takes the bar from x 510 to 710 over to 310 to 510, which overlaps the clip.
  d.FillRect({510, 200, 200, 20}, bar);
  d.PopClip();
  // Nine parts of a sliced panel turn about the centre of the whole panel.
  ImageStyle st;
  st.rotation = 90 * DEG2RAD;
  d.DrawImageSliced({100, 100, 200, 100}, Tex(64, 32), {16, 8, 16, 8}, st);
  Geometry2D g = Build(d);
  EXPECT_EQ(g.culledCommands, 1);
  // One turned bar and nine panel parts; the culled command is the upright bar.
  EXPECT_EQ(g.drawnCommands, 10);
  // The panel's bottom-left part, turned about (200, 150), lands at its top-left.
  const Vertex2D& corner = g.vertices[4];
  EXPECT_NEAR(corner.x, 250, 1e-3f);
  EXPECT_NEAR(corner.y, 50, 1e-3f);
}

TEST(Draw2DBatcher, AddedLightSharesTheBatchOfWhatItCovers) {
  auto t = Tex();
  Draw2D d;
  ImageStyle plain;
  ImageStyle glow;
  glow.additive = true;
  RectStyle shine;
  // With a clear fill only the shadow is emitted, so this rectangle adds one quad and not two.
  shine.color = Color::Clear();
  shine.shadowColor = Color::White();
  shine.additive = true;
  d.DrawImage({0, 0, 10, 10}, t, plain);
  d.DrawImage({0, 0, 10, 10}, t, glow);
  d.FillRect({0, 0, 10, 10}, shine);
  d.DrawImage({0, 0, 10, 10}, t, plain);
  Geometry2D g = Build(d);
  ASSERT_EQ(g.batches.size(), 1u) << "the blend is per vertex: no extra draw call";
  ASSERT_EQ(g.vertices.size(), 16u);
  const float expected[] = {0, 1, 1, 0};
  for (size_t q = 0; q < 4; ++q)
    for (size_t v = 0; v < 4; ++v) EXPECT_FLOAT_EQ(g.vertices[q * 4 + v].additive, expected[q]) << q;
}

TEST(Texture, UpdatesTrackVersionAndDirtyRegion) {
  auto t = Texture::Create(8, 8, TextureFormat::R8);
  EXPECT_EQ(t->pixels().size(), 64u);
  // A new texture starts out wholly dirty, and taking the region resets it.
  Texture::Region all = t->TakeDirty();
  EXPECT_EQ(all.x1, 8);
  EXPECT_TRUE(t->dirty().empty());
  uint64_t v = t->version();
  uint8_t block[4] = {1, 2, 3, 4};
  t->UpdateRegion(6, 6, 2, 2, block, 2);
  // The last argument is the length of a source row in bytes. Only column 7 of this four-wide
  // block lies inside the texture, so just its first value is written.
  t->UpdateRegion(7, 1, 4, 1, block, 4);  // partly outside: cut off
  EXPECT_EQ(t->version(), v + 2);
  Texture::Region r = t->TakeDirty();
  // The region is the union of both updates, with x1 and y1 exclusive.
  EXPECT_EQ(r.x0, 6);
  EXPECT_EQ(r.y0, 1);
  EXPECT_EQ(r.x1, 8);
  EXPECT_EQ(r.y1, 8);
  EXPECT_EQ(t->pixels()[6 * 8 + 6], 1);
  EXPECT_EQ(t->pixels()[7 * 8 + 7], 4);
  EXPECT_EQ(t->pixels()[1 * 8 + 7], 1);
  // Pixel data of the wrong size is refused: 10 bytes instead of 64 here, 15 instead of 16 below.
  EXPECT_FALSE(t->SetPixels(std::vector<uint8_t>(10)));
  EXPECT_EQ(Texture::FromPixels(2, 2, TextureFormat::RGBA8, std::vector<uint8_t>(15)), nullptr);
}

}  // namespace
